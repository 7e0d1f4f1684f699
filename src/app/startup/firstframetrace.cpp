#include "app/startup/firstframetrace.h"

#include <QFile>
#include <QQuickWindow>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

namespace FirstFrameTrace {

namespace {

long residentKb()
{
    // statm: sizes in pages; the second is what is resident.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : -1;
}

struct Watch
{
    std::atomic<bool> homeSynced{false}; // a frame with the home is on its way
    std::atomic<bool> reported{false};
};

} // namespace

void watch(QQuickWindow *window)
{
    if (!window || qEnvironmentVariableIsEmpty("TARVELA_TRACE_FIRST_FRAME"))
        return;
    auto state = std::make_shared<Watch>();
    // On the render thread with the UI thread blocked, so the window's
    // properties can be read: the frame synchronised next shows the home.
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [window, state] {
        if (!state->homeSynced && window->property("ready").toBool())
            state->homeSynced = true;
    }, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [state] {
        if (!state->homeSynced || state->reported.exchange(true))
            return;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::fprintf(stderr, "tarvela-first-frame monotonic_ns=%lld rss_kb=%ld\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                     residentKb());
        std::fflush(stderr);
    }, Qt::DirectConnection);
}

} // namespace FirstFrameTrace
