#include "threads/ownedthreadpool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

// A child of the application object: deleted by its destructor, which then
// waits here for the running tasks.
class OwnedThreadPool::Pool : public QThreadPool
{
public:
    Pool(OwnedThreadPool *owner, QObject *application) : QThreadPool(application), m_owner(owner) {}
    ~Pool() override
    {
        {
            // Tasks that start others while this one drains run them inline.
            const std::lock_guard guard(m_owner->m_lock);
            m_owner->m_pool = nullptr;
        }
        waitForDone();
    }

private:
    OwnedThreadPool *m_owner;
};

OwnedThreadPool::OwnedThreadPool(int maxThreads) : m_maxThreads(maxThreads) {}

void OwnedThreadPool::start(std::function<void()> task)
{
    {
        const std::lock_guard guard(m_lock);
        if (QThreadPool *threads = pool()) {
            threads->start(std::move(task));
            return;
        }
    }
    task();
}

void OwnedThreadPool::waitForDone()
{
    QPointer<QThreadPool> threads;
    {
        const std::lock_guard guard(m_lock);
        threads = m_pool;
    }
    // Only the application's thread deletes the pool, and tests wait there.
    if (threads)
        threads->waitForDone();
}

QThreadPool *OwnedThreadPool::pool()
{
    if (m_pool)
        return m_pool;
    QCoreApplication *application = QCoreApplication::instance();
    // Pools are made on the application's thread or later from its
    // workers; QObject parents must share the thread.
    if (!application || application->thread() != QThread::currentThread())
        return nullptr;
    m_pool = new Pool(this, application);
    if (m_maxThreads > 0)
        m_pool->setMaxThreadCount(m_maxThreads);
    return m_pool;
}
