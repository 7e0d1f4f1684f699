/*
 * Hands record snapshots from the owner's thread to a writer thread through the single slot
 * m_pending, with m_lock guarding the slot and both flags.
 */
#include "progress/progresswriter.h"

// The thread starts here and uses the other members at once, so m_thread must stay the last one
// declared.
ProgressWriter::ProgressWriter(Store store, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_thread([this] { run(); })
{
}

ProgressWriter::~ProgressWriter()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void ProgressWriter::submit(ProgressRecord snapshot)
{
    {
        std::lock_guard lock(m_lock);
        m_pending = std::move(snapshot);
    }
    m_wake.notify_one();
}

void ProgressWriter::finish()
{
    std::unique_lock lock(m_lock);
    m_idle.wait(lock, [this] { return !m_pending && !m_writing; });
}

void ProgressWriter::run()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_pending || m_stopping; });
        // Stopping still writes what waits: nothing is lost at quit.
        if (!m_pending)
            return;
        const ProgressRecord snapshot = std::move(*m_pending);
        m_pending.reset();
        // Marks the write before the lock is released: m_pending is already empty, and without
        // this flag finish could return during the write.
        m_writing = true;
        lock.unlock();
        const bool ok = m_store(snapshot.toJson());
        // Queued to the owner's thread; dropped if the owner is gone.
        QMetaObject::invokeMethod(this, [this, ok] { emit written(ok); }, Qt::QueuedConnection);
        lock.lock();
        m_writing = false;
        m_idle.notify_all();
    }
}
