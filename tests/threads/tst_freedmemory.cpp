#include "threads/freedmemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

// Leaving screens one after another returns freed memory once, a moment
// after the last; what keeps memory above the allocator lets go first, on
// the application's thread.
class TestFreedMemory : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { FreedMemory::setReleaseFirst({}); }

    void aBurstOfDeparturesReleasesOnceAfterTheLast()
    {
        QElapsedTimer clock;
        clock.start();
        int releases = 0;
        qint64 releasedAt = -1;
        bool onApplicationThread = false;
        FreedMemory::setReleaseFirst([&] {
            ++releases;
            releasedAt = clock.elapsed();
            onApplicationThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        qint64 lastDeparture = 0;
        for (int departure = 0; departure < 3; ++departure) {
            lastDeparture = clock.elapsed();
            FreedMemory::returnSoon();
            // Not within the call, nor at once: the screen's items are
            // still going.
            QCoreApplication::processEvents();
            QCOMPARE(releases, 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(releases, 1, 5000);
        QVERIFY(releasedAt > lastDeparture);
        QVERIFY(onApplicationThread);
        // The next departure releases again.
        FreedMemory::returnSoon();
        QTRY_COMPARE_WITH_TIMEOUT(releases, 2, 5000);
    }
};

QTEST_GUILESS_MAIN(TestFreedMemory)
#include "tst_freedmemory.moc"
