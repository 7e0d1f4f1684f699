/*
 * Delays and merges requests to return memory: a request restarts a single-shot timer, and when it
 * fires the release hook runs first, then the allocator call goes to a one-thread pool.
 */
#include "threads/freedmemory.h"

#include "platform/allocator.h"
#include "threads/ownedthreadpool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace FreedMemory {

namespace {

// Long enough for the screen's items, images and players to be gone.
constexpr int settleMs = 1000;

OwnedThreadPool &worker()
{
    static OwnedThreadPool pool(1);
    return pool;
}

int returnCount = 0;

std::function<void()> &releaseFirst()
{
    static std::function<void()> release;
    return release;
}

} // namespace

void returnSoon()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    // The timer belongs to the application and dies with it; the QPointer then reads null, so a
    // later application object gets a new timer.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(application);
        timer->setSingleShot(true);
        timer->setInterval(settleMs);
        QObject::connect(timer, &QTimer::timeout, [] {
            // Copied before the call, so a hook that replaces or clears itself doesn't destroy the
            // function being run.
            if (const std::function<void()> release = releaseFirst())
                release();
            worker().start([] { Allocator::returnFreeMemory(); });
            // Counts returns handed to the worker, which may not have finished yet.
            ++returnCount;
        });
    }
    // Restarts a running timer: calls at 0 and 600 ms lead to one return at about 1600 ms.
    timer->start();
}

void setReleaseFirst(std::function<void()> release)
{
    releaseFirst() = std::move(release);
}

int returns()
{
    return returnCount;
}

} // namespace FreedMemory
