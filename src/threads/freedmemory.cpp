#include "threads/freedmemory.h"

#include "platform/allocator.h"
#include "threads/ownedthreadpool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace FreedMemory {

namespace {

// Long enough for the screen's items, images and players to be gone.
constexpr int settleMs = 1000;

OwnedThreadPool &worker()
{
    static OwnedThreadPool pool(1);
    return pool;
}

} // namespace

void returnSoon()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(application);
        timer->setSingleShot(true);
        timer->setInterval(settleMs);
        QObject::connect(timer, &QTimer::timeout, [] { worker().start([] { Allocator::returnFreeMemory(); }); });
    }
    timer->start();
}

} // namespace FreedMemory
