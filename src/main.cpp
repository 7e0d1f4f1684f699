#include "app/applaunch.h"
#include "catalog/assetbundle.h"
#include "media/mediaengine.h"
#include "app/qmlplugins.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tarvela"));
    QGuiApplication::setApplicationName(QStringLiteral("Tarvela"));

    // Started first: libmpv loads on a worker thread while the rest starts.
    MediaEngine::start();

    QCommandLineParser options;
    options.addHelpOption();
    // For curriculum authors and tests: run on another bundle.
    const QCommandLineOption bundleOption(QStringLiteral("bundle"),
                                          QStringLiteral("Folder that holds assets/ (default: the installed bundle)."),
                                          QStringLiteral("dir"));
    options.addOption(bundleOption);
    options.process(app);

    const QString bundleRoot = options.isSet(bundleOption) ? options.value(bundleOption) : AssetBundle::defaultRoot();
    AppLaunch::prepare(bundleRoot);
    QQmlApplicationEngine engine;
    if (!AppLaunch::loadMainWindow(engine, bundleRoot))
        return 1;
    return app.exec();
}
