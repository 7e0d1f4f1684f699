#include "app/applaunch.h"

#include "app/appfonts.h"
#include "catalog/assetbundle.h"
#include "catalog/qmlassets.h"

#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace AppLaunch {

void prepare(const QString &bundleRoot)
{
    // The fonts ship with the application's bundle, whatever curriculum runs.
    AppFonts::install(QFileInfo::exists(bundleRoot + QStringLiteral("/fonts")) ? bundleRoot : AssetBundle::defaultRoot());
    static bool sceneReady = false;
    if (sceneReady)
        return;
    sceneReady = true;
    // Video frames are rendered through OpenGL; headless runs that ask for
    // the software scene graph keep it.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

bool loadMainWindow(QQmlApplicationEngine &engine, const QString &bundleRoot)
{
    QmlAssets::provide(engine, std::make_shared<AssetBundle>(bundleRoot));
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Tarvela/App/Main.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace AppLaunch
