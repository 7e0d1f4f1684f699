/*
 * Runs the QML test cases through Qt Quick Test, after giving the engine the fonts, assets and
 * Fixture singleton they use.
 */
#include "catalog/assetbundle.h"
#include "catalog/qmlassets.h"
#include "app/qmlplugins.h"
#include "testfixture.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QQmlEngine>
#include <QtQuickTest>

#include "app/appfonts.h"

// Real home components, found by objectName, on catalogs the tests write.
class Setup : public QObject
{
    Q_OBJECT
public slots:
    // Qt Quick Test calls this once the application object exists, before it creates a QML engine.
    void applicationAvailable()
    {
        AppFonts::install(qEnvironmentVariable("TARVELA_BUNDLE"));
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        QmlAssets::provide(*engine, std::make_shared<AssetBundle>(qEnvironmentVariable("TARVELA_BUNDLE")));
        qmlRegisterSingletonInstance("Tarvela.Testing", 1, 0, "Fixture", new TestFixture(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(homequick, Setup)
#include "tst_homequick.moc"
