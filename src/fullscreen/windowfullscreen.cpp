#include "fullscreen/windowfullscreen.h"

#include "platform/stacktrace.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

// Where the window stood before it went fullscreen, kept on the window.
constexpr char kStateBefore[] = "tarvelaStateBeforeFullscreen";

void platformRequest(QWindow *window, bool fullscreen)
{
    if (!window)
        throw std::runtime_error("there is no window to switch");
    if (fullscreen) {
        if (!(window->windowStates() & Qt::WindowFullScreen))
            window->setProperty(kStateBefore, int(window->windowStates()));
        window->showFullScreen();
        return;
    }
    // Nothing to come back from: a second exit (or one without an enter)
    // leaves a maximised window maximised.
    const QVariant stored = window->property(kStateBefore);
    if (!stored.isValid())
        return;
    const auto before = Qt::WindowStates(stored.toInt());
    window->setProperty(kStateBefore, QVariant());
    if (before & Qt::WindowMaximized)
        window->showMaximized();
    else
        window->showNormal();
}

WindowFullscreen::Request &request()
{
    static WindowFullscreen::Request current = platformRequest;
    return current;
}

// Straight to the console, as the start-up's line: a logging rule that
// silences debug output must not hide a failure.
void writeFailure(const char *text)
{
    std::fprintf(stderr, "Fullscreen request failed: %s\n", text);
    for (const std::string &frame : StackTrace::current())
        std::fprintf(stderr, "   %s\n", frame.c_str());
    std::fflush(stderr);
}

void run(QWindow *window, bool fullscreen, std::function<void()> done)
{
    try {
        request()(window, fullscreen);
    } catch (const std::exception &failure) {
        writeFailure(failure.what());
    } catch (...) {
        writeFailure("unknown error");
    }
    // Completes from the event loop, as the platform's answer would.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [done = std::move(done)] {
            if (done)
                done();
        },
        Qt::QueuedConnection);
}

} // namespace

void enterLessonFullscreen(QWindow *window, std::function<void()> done)
{
    run(window, true, std::move(done));
}

void exitLessonFullscreen(QWindow *window, std::function<void()> done)
{
    run(window, false, std::move(done));
}

namespace WindowFullscreen {

void setRequest(Request request)
{
    ::request() = std::move(request);
}

void restoreDefaultRequest()
{
    ::request() = platformRequest;
}

} // namespace WindowFullscreen
