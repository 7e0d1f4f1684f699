#include "app/applaunch.h"
#include "app/qmlplugins.h"
#include "app/startup/singleinstance.h"
#include "app/startup/windowmemory.h"
#include "catalog/assetbundle.h"
#include "media/mediaengine.h"
#include "platform/allocator.h"
#include "progress/preferencesstore.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Before any thread: a long session with many recordings and videos
    // otherwise keeps a growing pool of freed memory per decoder thread.
    Allocator::limitArenas();
    Allocator::mapLargeBlocksApart();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tarvela"));
    QGuiApplication::setApplicationName(QStringLiteral("Tarvela"));
    // Ties the window to its menu entry (icon, name, the dock's grouping).
    QGuiApplication::setDesktopFileName(QStringLiteral(TARVELA_APP_ID));

    QCommandLineParser options;
    options.addHelpOption();
    // For curriculum authors and tests: run on another bundle.
    const QCommandLineOption bundleOption(QStringLiteral("bundle"),
                                          QStringLiteral("Folder that holds assets/ (default: the installed bundle)."),
                                          QStringLiteral("dir"));
    options.addOption(bundleOption);
    options.process(app);

    // One window per learner's record: a second start brings the first
    // window forward and leaves before loading anything.
    const QString recordPath = PreferencesStore::defaultPath();
    SingleInstance instance(recordPath);
    switch (instance.claim()) {
    case SingleInstance::Claim::First:
        break;
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::Unreachable:
        std::fprintf(stderr, "Tarvela is already running but does not answer; close it and start again.\n");
        return 1;
    }

    // Started early: the media engine is checked in a helper process while
    // the rest starts.
    MediaEngine::checkApart();

    const QString bundleRoot = options.isSet(bundleOption) ? options.value(bundleOption) : AssetBundle::defaultRoot();
    AppLaunch::prepare(bundleRoot);
    QQmlApplicationEngine engine;
    if (!AppLaunch::loadMainWindow(engine, bundleRoot, {WindowMemory::defaultPath(recordPath), &instance}))
        return 1;
    return app.exec();
}
