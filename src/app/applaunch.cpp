#include "app/applaunch.h"

#include "app/appfonts.h"
#include "app/startup/firstframetrace.h"
#include "app/startup/singleinstance.h"
#include "app/startup/tarvelaappstate.h"
#include "app/startup/windowmemory.h"
#include "catalog/assetbundle.h"
#include "catalog/qmlassets.h"
#include "media/mediaengine.h"
#include "threads/freedmemory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>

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
    // Each window's renderer keeps the pipelines and shaders that closed
    // screens drew with, and the image cache their pictures: let go once a
    // lesson is left (made again, from the disk caches, when next drawn).
    // In bench_soak the idle home then held some 5-6 MB less heap.
    FreedMemory::setReleaseFirst([] {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (auto *quick = qobject_cast<QQuickWindow *>(window))
                quick->releaseResources();
        }
    });
}

namespace {

void showWindow(QWindow *window, WindowMemory *memory)
{
    if (memory)
        memory->show();
    else
        window->setVisible(true);
}

// Shows the window once the first load has ended (home or error screen) or
// the loading screen is due, whichever comes first.
void showWhenSettled(QQuickWindow *window, WindowMemory *memory)
{
    auto *state = qobject_cast<TarvelaAppState *>(window->property("appState").value<QObject *>());
    if (!state || state->status() != TarvelaAppState::Status::Loading || state->loadingScreenDue())
        return showWindow(window, memory);
    // Holds both ways of being woken; the first to come ends it.
    auto *waiting = new QObject(window);
    const auto showOnce = [window, memory = QPointer<WindowMemory>(memory), waiting] {
        if (waiting->property("done").toBool())
            return;
        waiting->setProperty("done", true);
        waiting->deleteLater();
        showWindow(window, memory);
    };
    QObject::connect(state, &TarvelaAppState::statusChanged, waiting, showOnce);
    QObject::connect(state, &TarvelaAppState::loadingScreenDueChanged, waiting, showOnce);
}

void showWhenMediaReady(QQuickWindow *window, WindowMemory *memory, const QFuture<QString> &mediaCheck)
{
    const auto decide = [window = QPointer<QQuickWindow>(window), memory = QPointer<WindowMemory>(memory)](const QString &problem) {
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "Tarvela cannot start its media engine: %s\n", qPrintable(problem));
            // Queued: the event loop may not be running yet.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(1); },
                                      Qt::QueuedConnection);
            return;
        }
        if (window)
            showWhenSettled(window, memory);
    };
    if (mediaCheck.isFinished())
        return decide(mediaCheck.result());
    auto *watcher = new QFutureWatcher<QString>(window);
    QObject::connect(watcher, &QFutureWatcherBase::finished, window, [watcher, decide] {
        watcher->deleteLater();
        decide(watcher->result());
    });
    watcher->setFuture(mediaCheck);
}

// Brought forward when the learner starts the application again.
void bringForward(QWindow *window)
{
    // Hidden until the media engine is ready: it shows by itself then.
    if (!window->isVisible())
        return;
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->raise();
    window->requestActivate();
}

} // namespace

bool loadMainWindow(QQmlApplicationEngine &engine, const QString &bundleRoot, const Desktop &desktop)
{
    // The check runs beside the building of the first screen; the window
    // shows only once the media engine is known to work.
    const QFuture<QString> mediaCheck = MediaEngine::checkApart();
    QmlAssets::provide(engine, std::make_shared<AssetBundle>(bundleRoot));
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("visible"), false}});
    engine.load(QUrl(QStringLiteral("qrc:/Tarvela/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return false;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return false;
    FirstFrameTrace::watch(window);
    WindowMemory *memory = nullptr;
    if (!desktop.windowMemoryPath.isEmpty()) {
        memory = new WindowMemory(window, desktop.windowMemoryPath, window);
        memory->restore();
    }
    if (desktop.instance) {
        QObject::connect(desktop.instance, &SingleInstance::activationRequested, window,
                         [window] { bringForward(window); });
    }
    showWhenMediaReady(window, memory, mediaCheck);
    return true;
}

} // namespace AppLaunch
