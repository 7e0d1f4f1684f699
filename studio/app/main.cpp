// tarvela-studio: turns a teacher's scanned or PDF book pages into the
// interactive pages Tarvela plays.

#include "app/applaunch.h"
#include "catalog/assetbundle.h"
#include "catalog/qmlassets.h"
#include "media/mediaengine.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Tarvela_StudioPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_InteractiveLessonPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_CatalogPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tarvela"));
    QGuiApplication::setApplicationName(QStringLiteral("Tarvela Studio"));

    QCommandLineParser options;
    options.addHelpOption();
    options.addPositionalArgument(QStringLiteral("bundle"), QStringLiteral("Bundle folder to open (an empty folder starts a new one)."));
    const QCommandLineOption languageOption(QStringLiteral("language"), QStringLiteral("Interface language: ar, fr or en."),
                                            QStringLiteral("code"), QStringLiteral("ar"));
    options.addOption(languageOption);
    options.process(app);

    // Loads libmpv while the window is built; the players wait for it.
    MediaEngine::start();
    // The application's fonts, style and scene graph: the preview is its viewer.
    AppLaunch::prepare(AssetBundle::defaultRoot());

    QQmlApplicationEngine engine;
    // The bundle's own comes with each bundle opened.
    QmlAssets::provide(engine, nullptr);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QVariantMap initial{{QStringLiteral("language"), options.value(languageOption)}};
    if (!options.positionalArguments().isEmpty())
        initial.insert(QStringLiteral("startBundle"), QUrl::fromLocalFile(options.positionalArguments().constFirst()));
    engine.setInitialProperties(initial);
    engine.load(QUrl(QStringLiteral("qrc:/Tarvela/Studio/StudioMain.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
