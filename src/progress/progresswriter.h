#pragma once

#include "progress/progressrecord.h"

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Writes snapshots of the progress record on a thread of its own, one at a
// time and in order, so that the interface never waits for the disk. A
// snapshot that arrives while an older one still waits replaces it: each
// snapshot holds every change made before it.
class ProgressWriter : public QObject
{
    Q_OBJECT
public:
    // Stores one record text; returns whether the store accepted it. Runs on
    // the writer's thread.
    using Store = std::function<bool(const QByteArray &json)>;

    explicit ProgressWriter(Store store, QObject *parent = nullptr);
    // Finishes what is queued before it returns.
    ~ProgressWriter() override;

    // Cheap on the calling thread: the record's lists are shared, not copied,
    // and serialised on the writer's thread.
    void submit(ProgressRecord snapshot);
    // Blocks until every submitted snapshot is written or replaced.
    void finish();

signals:
    // After each write, on the thread that owns the writer.
    void written(bool ok);

private:
    void run();

    Store m_store;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<ProgressRecord> m_pending;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_thread;
};
