#include "catalog/catalog.h"
#include "catalog/qmlcatalog.h"
#include "progress/learningprogress.h"
#include "app/startup/startuplog.h"
#include "app/startup/tarvelaappstate.h"

#include "json/jsonerror.h"
#include "stderrcapture.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <atomic>

using namespace Qt::StringLiterals;


// The start-up attempt: two phases side by side, the outcome only once both
// have ended, and retries.
class TestStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // The catalog loader runs on a worker thread.
    std::atomic<int> m_catalogCalls = 0;
    std::atomic<int> m_catalogFailsUpTo = 0; // calls 1..n throw
    std::atomic<int> m_catalogWaitsFrom = 0; // calls from n on wait for m_gate; 0: none
    QSemaphore m_gate;
    std::atomic<int> m_catalogRunning = 0;
    std::atomic<int> m_catalogMostAtOnce = 0;
    std::atomic<int> m_catalogStopped = 0;
    int m_progressCalls = 0;
    bool m_progressFails = false;
    std::unique_ptr<StderrCapture> m_stderr;

    QStringList startupLines() { return m_stderr->startupLines(); }

    // Once no loader runs, the outcomes they queued for this thread are
    // delivered before a mark queued after them.
    static void runQueuedOutcomes()
    {
        bool delivered = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&delivered] { delivered = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(delivered);
    }

    void install()
    {
        TarvelaAppState::setDefaultLoaders(
            [this](std::stop_token stop) {
                const int call = ++m_catalogCalls;
                const int running = ++m_catalogRunning;
                m_catalogMostAtOnce = std::max(m_catalogMostAtOnce.load(), running);
                const auto leave = qScopeGuard([this] { --m_catalogRunning; });
                // Waits as a long parse does: checking its stop now and then.
                if (m_catalogWaitsFrom > 0 && call >= m_catalogWaitsFrom) {
                    while (!m_gate.tryAcquire(1, 5)) {
                        if (stop.stop_requested()) {
                            ++m_catalogStopped;
                            throw JsonReadStopped();
                        }
                    }
                }
                if (call <= m_catalogFailsUpTo)
                    throw CatalogError(CatalogError::Kind::Format, "Invalid hit-path command",
                                       "sections[0].lessons[0].pages[0].hotspots[0].hitPaths[0].commands[0]");
                return std::make_shared<const Catalog>(Catalog::fromJsonText(R"({"sections":[]})", stop));
            },
            [this] {
                ++m_progressCalls;
                if (m_progressFails)
                    throw PreferencesError("cannot open the store");
                return LearningProgress::load(m_config.filePath(u"Tarvela.ini"_s));
            });
    }

private slots:
    void init()
    {
        m_catalogCalls = 0;
        m_catalogFailsUpTo = 0;
        m_catalogWaitsFrom = 0;
        m_catalogRunning = 0;
        m_catalogMostAtOnce = 0;
        m_catalogStopped = 0;
        m_progressCalls = 0;
        m_progressFails = false;
        m_stderr = std::make_unique<StderrCapture>();
        install();
    }
    void cleanup()
    {
        // No loader may still wait when the next test starts.
        m_catalogWaitsFrom = 0;
        m_gate.release(8);
        TarvelaAppState::waitForCatalogLoads();
        m_gate.acquire(m_gate.available());
        m_stderr.reset();
    }

    void outcome_data()
    {
        QTest::addColumn<bool>("catalogFails");
        QTest::addColumn<bool>("progressFails");
        QTest::addColumn<QStringList>("failedPhases");
        QTest::newRow("both succeed") << false << false << QStringList{};
        QTest::newRow("catalog fails") << true << false << QStringList{u"catalog"_s};
        QTest::newRow("preferences fail") << false << true << QStringList{u"preferences"_s};
        QTest::newRow("both fail") << true << true << QStringList{u"catalog"_s, u"preferences"_s};
    }
    void outcome()
    {
        QFETCH(bool, catalogFails);
        QFETCH(bool, progressFails);
        QFETCH(QStringList, failedPhases);
        m_catalogFailsUpTo = catalogFails ? 1 : 0;
        m_progressFails = progressFails;
        TarvelaAppState state;
        QSignalSpy changes(&state, &TarvelaAppState::statusChanged);
        state.componentComplete();
        // No outcome before the event loop runs.
        QCOMPARE(state.status(), TarvelaAppState::Status::Loading);
        QCOMPARE(m_progressCalls, 0);
        QTRY_VERIFY(state.status() != TarvelaAppState::Status::Loading);
        // A quick failure of one phase never cuts the other short.
        QCOMPARE(m_catalogCalls, 1);
        QCOMPARE(m_progressCalls, 1);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(state.status(), failedPhases.isEmpty() ? TarvelaAppState::Status::Ready : TarvelaAppState::Status::Failed);
        QCOMPARE(state.catalog() != nullptr, failedPhases.isEmpty());
        QCOMPARE(state.progress() != nullptr, failedPhases.isEmpty());
        // One line per failed phase, in whichever order the phases ended.
        QStringList phases;
        for (const QString &line : startupLines())
            phases << line.section(u' ', 2, 2);
        phases.sort();
        QCOMPARE(phases, failedPhases);
        for (const QString &line : startupLines())
            QVERIFY(line.contains(u" failed: "_s));
    }

    void logLineCarriesErrorTextAndTrace()
    {
        m_catalogFailsUpTo = 1;
        TarvelaAppState state;
        state.componentComplete();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Failed);
        QCOMPARE(startupLines().size(), 1);
        QCOMPARE(startupLines().first(),
                 u"[Tarvela startup] catalog failed: Invalid hit-path command\n"
                 "#0 assets/catalog.json at sections[0].lessons[0].pages[0].hotspots[0].hitPaths[0].commands[0]"_s);
    }

    void retryRunsBothPhasesAgainAndKeepsTheErrorMeanwhile()
    {
        m_progressFails = true;
        TarvelaAppState state;
        state.componentComplete();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Failed);
        QList<TarvelaAppState::Status> seen;
        connect(&state, &TarvelaAppState::statusChanged, this, [&] { seen.append(state.status()); });

        // Still failing: retrying, then failed again, with a new line.
        m_stderr->clear();
        state.retry();
        QCOMPARE(state.status(), TarvelaAppState::Status::Retrying);
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Failed);
        QCOMPARE(startupLines().size(), 1);
        QCOMPARE(m_catalogCalls, 2);
        QCOMPARE(m_progressCalls, 2);

        // The cause is gone: the next retry reaches the home.
        m_progressFails = false;
        state.retry();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Ready);
        QCOMPARE(seen, (QList<TarvelaAppState::Status>{TarvelaAppState::Status::Retrying, TarvelaAppState::Status::Failed,
                                                       TarvelaAppState::Status::Retrying, TarvelaAppState::Status::Ready}));
        QCOMPARE(state.attempts(), 3);
    }

    // The catalog is read off the UI thread: the event loop keeps running
    // (the loading screen keeps drawing) until it is in, and only then does
    // the attempt end, even though the store was ready long before.
    void uiThreadStaysFreeWhileTheCatalogLoads()
    {
        m_catalogWaitsFrom = 1;
        TarvelaAppState state;
        state.componentComplete();
        QTRY_COMPARE(m_progressCalls, 1);
        bool ticked = false;
        QTimer::singleShot(10, this, [&] { ticked = true; });
        QTRY_VERIFY(ticked);
        QCOMPARE(state.status(), TarvelaAppState::Status::Loading);
        m_gate.release();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Ready);
    }

    // Pressed again while a retry runs, retry starts afresh: the older
    // attempt's parse is stopped before the newer one begins (never two at
    // once, so retries never pile up in memory), and its end changes nothing
    // and logs nothing.
    void retryWhileRetryingSupersedesTheOlderAttempt()
    {
        m_catalogFailsUpTo = 1;
        TarvelaAppState state;
        state.componentComplete();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Failed);
        QList<TarvelaAppState::Status> seen;
        connect(&state, &TarvelaAppState::statusChanged, this, [&] { seen.append(state.status()); });
        m_stderr->clear();

        m_catalogWaitsFrom = 2;
        state.retry();
        QTRY_COMPARE(m_catalogCalls, 2);
        for (int i = 0; i < 4; ++i)
            state.retry();
        QCOMPARE(state.attempts(), 6);
        QCOMPARE(state.status(), TarvelaAppState::Status::Retrying);
        // The parse that had begun stops at its next check; the attempts
        // superseded before their turn never parse at all.
        QTRY_COMPARE(m_catalogCalls, 3);
        QCOMPARE(m_catalogStopped, 1);

        m_gate.release();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Ready);
        TarvelaAppState::waitForCatalogLoads();
        runQueuedOutcomes();
        QCOMPARE(state.status(), TarvelaAppState::Status::Ready);
        QCOMPARE(seen, (QList<TarvelaAppState::Status>{TarvelaAppState::Status::Retrying,
                                                       TarvelaAppState::Status::Ready}));
        QVERIFY(state.catalog());
        QCOMPARE(m_catalogMostAtOnce, 1);
        QCOMPARE(startupLines(), QStringList());
    }

    // The real store: a file that cannot be opened fails the phase on every
    // retry while it stays so, and the retry after it is fixed succeeds; a
    // file that is only damaged never shows the error screen.
    void preferencesFailureRepeatsUntilFixed()
    {
        const QString path = m_config.filePath(u"retry/Tarvela.ini"_s);
        QVERIFY(QDir().mkpath(path));
        TarvelaAppState::setDefaultLoaders(
            [](std::stop_token) { return std::make_shared<const Catalog>(); },
            [path] { return LearningProgress::load(path); });
        TarvelaAppState state;
        state.componentComplete();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Failed);
        for (int i = 0; i < 2; ++i) {
            m_stderr->clear();
            state.retry();
            QTRY_COMPARE(state.status(), TarvelaAppState::Status::Failed);
            QCOMPARE(startupLines().size(), 1);
            QVERIFY(startupLines().first().startsWith(u"[Tarvela startup] preferences failed: "_s));
        }
        QVERIFY(QDir(path).removeRecursively());
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("[General\ntarvela.learning.v1=\"{\\\"language\\\":\\\"fr\\\"}\"\n");
        damaged.close();
        state.retry();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Ready);
        QCOMPARE(state.progress()->language(), u"fr"_s);
        QVERIFY(state.progress()->storeWasDamaged());
    }

    void retryIsIgnoredWhileLoadingAndOnceReady()
    {
        TarvelaAppState state;
        state.componentComplete();
        state.retry();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Ready);
        state.retry();
        QCOMPARE(state.status(), TarvelaAppState::Status::Ready);
        QCOMPARE(state.attempts(), 1);
        QCOMPARE(m_catalogCalls, 1);
    }

    // Destroyed while the catalog is still being read (the window closed
    // during start-up): the late outcome reaches nothing.
    void destroyedWhileLoading()
    {
        m_catalogWaitsFrom = 1;
        {
            TarvelaAppState state;
            state.componentComplete();
            QTRY_COMPARE(m_catalogCalls, 1);
        }
        m_gate.release();
        TarvelaAppState::waitForCatalogLoads();
        runQueuedOutcomes();
        QCOMPARE(startupLines().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
