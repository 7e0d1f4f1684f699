#pragma once

#include <QPointer>

#include <functional>
#include <mutex>

class QThreadPool;

// A thread pool that belongs to the application object: the application's
// destructor waits for its tasks, so none of them (destroying an mpv core,
// finishing a parse) runs on into static destruction. Kept in a function
// static by its users; the pool itself is made on first use.
class OwnedThreadPool
{
public:
    // maxThreads 0: the pool's default.
    explicit OwnedThreadPool(int maxThreads = 0);
    OwnedThreadPool(const OwnedThreadPool &) = delete;
    OwnedThreadPool &operator=(const OwnedThreadPool &) = delete;

    // Runs the task on the pool; with no application object, or once its
    // destruction has begun, runs it at once on the calling thread.
    void start(std::function<void()> task);
    // Waits for the tasks started so far (tests and measurements).
    void waitForDone();

private:
    class Pool;
    QThreadPool *pool();

    const int m_maxThreads;
    std::mutex m_lock;
    Pool *m_pool = nullptr;
};
