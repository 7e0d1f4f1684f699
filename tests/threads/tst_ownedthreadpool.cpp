#include "threads/ownedthreadpool.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

// Each case makes and destroys its own application object: what matters is
// what happens to the pools' tasks when it goes.
class TestOwnedThreadPool : public QObject
{
    Q_OBJECT

    static std::unique_ptr<QCoreApplication> makeApplication()
    {
        static int argc = 1;
        static char name[] = "tst_ownedthreadpool";
        static char *argv[] = {name, nullptr};
        return std::make_unique<QCoreApplication>(argc, argv);
    }

private slots:
    void runsTasksOffTheCallingThread()
    {
        auto application = makeApplication();
        OwnedThreadPool pool;
        std::atomic<bool> elsewhere{false};
        const auto caller = std::this_thread::get_id();
        pool.start([&] { elsewhere = std::this_thread::get_id() != caller; });
        pool.waitForDone();
        QVERIFY(elsewhere);
    }

    void applicationWaitsForRunningTasks()
    {
        // A task still busy when the application object goes (a core being
        // destroyed) finishes before its destructor returns, not during
        // static destruction.
        static OwnedThreadPool pool;
        auto application = makeApplication();
        std::atomic<bool> started{false};
        std::atomic<bool> finished{false};
        pool.start([&] {
            started = true;
            std::this_thread::sleep_for(200ms); // a slow task, not a wait for an outcome
            finished = true;
        });
        QTRY_VERIFY(started);
        application.reset();
        QVERIFY(finished);
    }

    void tasksStartedWhileDrainingStillRun()
    {
        // A creation that ends after the application has begun to go hands
        // its core to a destruction task: that one runs too, inline.
        static OwnedThreadPool pool;
        auto application = makeApplication();
        std::atomic<bool> started{false};
        std::atomic<bool> followUp{false};
        pool.start([&] {
            started = true;
            std::this_thread::sleep_for(100ms);
            pool.start([&] { followUp = true; });
        });
        QTRY_VERIFY(started);
        application.reset();
        QVERIFY(followUp);
    }

    void withoutApplicationRunsInline()
    {
        static OwnedThreadPool pool;
        makeApplication().reset();
        const auto caller = std::this_thread::get_id();
        std::thread::id ranOn;
        pool.start([&] { ranOn = std::this_thread::get_id(); });
        QCOMPARE(ranOn, caller);
    }

    void poolComesBackWithANewApplication()
    {
        static OwnedThreadPool pool(1);
        makeApplication().reset();
        auto application = makeApplication();
        const auto caller = std::this_thread::get_id();
        std::atomic<bool> elsewhere{false};
        pool.start([&] { elsewhere = std::this_thread::get_id() != caller; });
        pool.waitForDone();
        QVERIFY(elsewhere);
    }
};

QTEST_APPLESS_MAIN(TestOwnedThreadPool)
#include "tst_ownedthreadpool.moc"
