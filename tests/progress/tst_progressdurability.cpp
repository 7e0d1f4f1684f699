// What happens to the stored record when writes fail, when the application
// quits with a write queued, and when a writer dies mid-write.
#include "progress/learningprogress.h"
#include "storefixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

enum class Breakage { FolderIsAFile, RecordIsAFolder };
enum class StaleLock { OwnerKilled, Empty, EmptyRemovalLock, EmptyDeeperRemovalLock };

QString sequenceId(char kind, qsizetype k)
{
    return QLatin1Char(kind) + QString::number(k);
}

// The hammering worker's n-th operation adds favourite f<k>, score q<k> =
// (k % 7)/7, completed f<k> in turn, for k = n / 3. Returns how many of its
// operations the store holds, or -1 when it is not such a prefix.
qsizetype operationsHeld(const LearningProgress &progress)
{
    const qsizetype favorites = progress.favorites().size();
    const qsizetype scores = progress.quizResultList().size();
    const qsizetype completed = progress.completed().size();
    const qsizetype n = favorites + scores + completed;
    if (favorites != (n + 2) / 3 || scores != (n + 1) / 3 || completed != n / 3)
        return -1;
    for (qsizetype k = 0; k < favorites; ++k) {
        if (progress.favorites()[k] != sequenceId('f', k))
            return -1;
    }
    for (qsizetype k = 0; k < completed; ++k) {
        if (progress.completed()[k] != sequenceId('f', k))
            return -1;
    }
    for (qsizetype k = 0; k < scores; ++k) {
        if (progress.quizResultList()[k] != QuizResult{sequenceId('q', k), k % 7, 7})
            return -1;
    }
    if (progress.language() != u"ar" || progress.lastLessonIdOptional())
        return -1;
    return n;
}

} // namespace

class TestProgressDurability : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_cases = 0;

    QString freshFolder()
    {
        const QString folder = m_dir.filePath(QStringLiteral("case%1").arg(++m_cases));
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A failed write keeps the change in memory and tells nobody; the next
    // write that succeeds stores the whole state. Root ignores permissions,
    // so the store is broken by what stands at its path.
    void failedWrite_data()
    {
        QTest::addColumn<Breakage>("breakage");
        QTest::newRow("folder is a file") << Breakage::FolderIsAFile;
        QTest::newRow("record is a folder") << Breakage::RecordIsAFolder;
    }

    void failedWrite()
    {
        QFETCH(Breakage, breakage);
        const QString folder = freshFolder();
        QString path;
        if (breakage == Breakage::FolderIsAFile) {
            path = folder + QStringLiteral("/config/Tarvela.ini");
            QFile blocker(folder + QStringLiteral("/config"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            path = folder + QStringLiteral("/Tarvela.ini");
            storeValue(path, QStringLiteral(R"({"language":"fr"})"));
        }
        const auto progress = LearningProgress::load(path);
        if (breakage == Breakage::RecordIsAFolder) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkpath(path));
        }

        QSignalSpy changes(progress.get(), &LearningProgress::changed);
        QSignalSpy writes(progress.get(), &LearningProgress::writeFinished);
        progress->toggleFavorite(QStringLiteral("a"));
        QCOMPARE(changes.count(), 1);
        QVERIFY(writes.wait());
        QCOMPARE(writes.takeFirst().first().toBool(), false);
        QCOMPARE(progress->favorites(), QStringList{QStringLiteral("a")});

        if (breakage == Breakage::FolderIsAFile)
            QVERIFY(QFile::remove(folder + QStringLiteral("/config")));
        else
            QVERIFY(QDir(path).removeRecursively());
        progress->setCompleted(QStringLiteral("b"), true);
        QVERIFY(writes.wait());
        QCOMPARE(writes.takeFirst().first().toBool(), true);
        const QByteArray language = breakage == Breakage::FolderIsAFile ? "ar" : "fr";
        QCOMPARE(storedRecord(path),
                 R"({"language":")" + language
                     + R"(","lastLessonId":null,"completed":["b"],"favorites":["a"],"quizResults":{}})");
    }

    void destructionWritesQueuedRecord()
    {
        const QString path = freshFolder() + QStringLiteral("/Tarvela.ini");
        auto progress = LearningProgress::load(path);
        progress->toggleFavorite(QStringLiteral("a"));
        progress->remember(QStringLiteral("l1"));
        progress->recordQuiz(QStringLiteral("p"), 2, 3);
        const QByteArray expected = progress->record();
        progress.reset();
        QCOMPARE(storedRecord(path), expected);
        QCOMPARE(expected,
                 QByteArray(R"({"language":"ar","lastLessonId":"l1","completed":[],"favorites":["a"],)"
                            R"("quizResults":{"p":{"correct":2,"total":3}}})"));
        // The completions queued for the event loop died with the store and
        // write nothing more.
        QCoreApplication::processEvents();
        QCOMPARE(storedRecord(path), expected);
    }

    // flush() returns once the newest record is on disk (as at quit).
    void flushWritesNow()
    {
        const QString path = freshFolder() + QStringLiteral("/Tarvela.ini");
        const auto progress = LearningProgress::load(path);
        QSignalSpy writes(progress.get(), &LearningProgress::writeFinished);
        progress->setLanguage(QStringLiteral("en"));
        progress->toggleFavorite(QStringLiteral("a"));
        progress->flush();
        QCOMPARE(storedRecord(path), progress->record());
        QTRY_VERIFY(!writes.isEmpty());
        QVERIFY(writes.count() <= 2);
        QCOMPARE(writes.last().first().toBool(), true);
    }

    // A file that does not parse whole loads what it can, and is kept as a
    // dated copy before the first write replaces it with a sound one that
    // still holds the other entries.
    void damagedFileIsKeptBeforeTheFirstWrite()
    {
        const QString folder = freshFolder();
        const QString path = folder + QStringLiteral("/Tarvela.ini");
        const QByteArray damaged = "[General\n"
                                   "tarvela.learning.v1=\"{\\\"language\\\":\\\"fr\\\",\\\"favorites\\\":[\\\"a\\\"]}\"\n"
                                   "this line has no value\n"
                                   "[Other]\nkept=yes\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        const auto progress = LearningProgress::load(path);
        QVERIFY(progress->storeWasDamaged());
        QCOMPARE(progress->language(), QStringLiteral("fr"));
        QCOMPARE(progress->favorites(), QStringList{QStringLiteral("a")});
        // Loading alone leaves the file as it is.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Tarvela.ini")});

        QSignalSpy writes(progress.get(), &LearningProgress::writeFinished);
        progress->toggleFavorite(QStringLiteral("b"));
        QVERIFY(writes.wait());
        QCOMPARE(writes.first().first().toBool(), true);

        const QStringList copies = QDir(folder).entryList({QStringLiteral("Tarvela.ini.damaged-*")}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^Tarvela\\.ini\\.damaged-\\d{8}-\\d{6}$")).match(copies.first()).hasMatch(),
                 qPrintable(copies.first()));
        QFile copy(folder + u'/' + copies.first());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), damaged);

        QCOMPARE(storedRecord(path), progress->record());
        QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("Other/kept")).toString(), QStringLiteral("yes"));
        const auto reloaded = LearningProgress::load(path);
        QVERIFY(!reloaded->storeWasDamaged());

        // A sound file is never copied again.
        progress->toggleFavorite(QStringLiteral("c"));
        QVERIFY(writes.wait());
        QCOMPARE(QDir(folder).entryList({QStringLiteral("Tarvela.ini.damaged-*")}, QDir::Files).size(), 1);
    }

    // Files the store cannot open fail the load, every time; garbage only
    // loads the defaults.
    void unopenableAndGarbageFiles()
    {
        const QString folder = freshFolder();
        const QString asFolder = folder + QStringLiteral("/folder.ini");
        QVERIFY(QDir().mkpath(asFolder));
        for (int attempt = 0; attempt < 2; ++attempt)
            QVERIFY_THROWS_EXCEPTION(PreferencesError, LearningProgress::load(asFolder));

        const QString garbage = folder + QStringLiteral("/garbage.ini");
        {
            QFile file(garbage);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray bytes;
            for (int i = 0; i < 4096; ++i)
                bytes += char((i * 7919 + 13) % 256);
            file.write(bytes);
        }
        const auto progress = LearningProgress::load(garbage);
        QCOMPARE(progress->record(),
                 QByteArray(R"({"language":"ar","lastLessonId":null,"completed":[],"favorites":[],"quizResults":{}})"));
        // The first write still succeeds, whatever the garbage held.
        QSignalSpy writes(progress.get(), &LearningProgress::writeFinished);
        progress->setLanguage(QStringLiteral("en"));
        QVERIFY(writes.wait());
        QCOMPARE(writes.first().first().toBool(), true);
        QCOMPARE(storedRecord(garbage), progress->record());
    }

    // A lock file left by a writer that was killed must not stall the next
    // write until the lock ages out (30 s): neither one naming its dead
    // owner, nor an empty one, left by a writer killed before it could fill
    // it in, nor an empty one beside it that guards removing a stale lock.
    void staleLockIsTakenOver_data()
    {
        QTest::addColumn<StaleLock>("stale");
        QTest::newRow("owner killed") << StaleLock::OwnerKilled;
        QTest::newRow("empty lock file") << StaleLock::Empty;
        QTest::newRow("owner killed, empty removal lock") << StaleLock::EmptyRemovalLock;
        // A remover killed in turn leaves its own lock, and the one below it
        // (that guards removing it) empty.
        QTest::newRow("owner and remover killed, empty lock below") << StaleLock::EmptyDeeperRemovalLock;
    }

    void staleLockIsTakenOver()
    {
        QFETCH(StaleLock, stale);
        const QString path = freshFolder() + QStringLiteral("/Tarvela.ini");
        const QString lockPath = path + QStringLiteral(".lock");
        storeValue(path, QStringLiteral(R"({"language":"en"})"));
        if (stale == StaleLock::Empty) {
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly));
        } else {
            QProcess holder;
            holder.start(QStringLiteral(PROGRESS_WORKER), {QStringLiteral("hold-lock"), path});
            QVERIFY(holder.waitForReadyRead(30000));
            QCOMPARE(holder.readAllStandardOutput(), QByteArray("locked\n"));
            holder.kill();
            QVERIFY(holder.waitForFinished());
            QVERIFY(QFileInfo(lockPath).size() > 0);
        }
        if (stale == StaleLock::EmptyRemovalLock) {
            QFile removalLock(lockPath + QStringLiteral(".rmlock"));
            QVERIFY(removalLock.open(QIODevice::WriteOnly));
        }
        if (stale == StaleLock::EmptyDeeperRemovalLock) {
            QVERIFY(QFile::copy(lockPath, lockPath + QStringLiteral(".rmlock")));
            QFile below(lockPath + QStringLiteral(".rmlock.rmlock"));
            QVERIFY(below.open(QIODevice::WriteOnly));
        }

        QElapsedTimer clock;
        clock.start();
        const auto progress = LearningProgress::load(path);
        QCOMPARE(progress->language(), QStringLiteral("en"));
        QSignalSpy writes(progress.get(), &LearningProgress::writeFinished);
        progress->toggleFavorite(QStringLiteral("a"));
        QVERIFY(writes.wait(40000));
        QCOMPARE(writes.first().first().toBool(), true);
        QVERIFY2(clock.elapsed() < 5000, "the write waited for the stale lock to age out");
        QCOMPARE(storedRecord(path), progress->record());
        const QStringList locks = QFileInfo(path).dir().entryList({QStringLiteral("Tarvela.ini.lock*")}, QDir::Files);
        QVERIFY2(locks.isEmpty(), qPrintable(locks.join(u' ')));
    }

    // A worker writes in a tight loop and is killed with SIGKILL at a random
    // moment, again and again. Every time, the next run finds a whole record
    // holding a prefix of the worker's operations, never fewer than before.
    void killedWriterLeavesWholeRecord()
    {
        const QString path = freshFolder() + QStringLiteral("/Tarvela.ini");
        qsizetype held = 0;
        int staleLocks = 0;
        for (int round = 0; round < 30; ++round) {
            QProcess worker;
            worker.start(QStringLiteral(PROGRESS_WORKER), {QStringLiteral("hammer"), path});
            // Kill at a random moment after the first finished write, so
            // that every round adds to the record.
            QByteArray output;
            while (!output.contains('.') && worker.waitForReadyRead(30000))
                output += worker.readAllStandardOutput();
            QVERIFY2(output.startsWith("ready\n.") && !output.contains('!'), output.constData());
            QTest::qSleep(int(QRandomGenerator::global()->bounded(0, 30)));
            worker.kill();
            QVERIFY(worker.waitForFinished());
            QCOMPARE(worker.exitStatus(), QProcess::CrashExit);
            if (QFile::exists(path + QStringLiteral(".lock")))
                ++staleLocks;

            const QByteArray stored = storedRecord(path);
            if (stored == "<missing>") {
                QVERIFY2(held == 0, qPrintable(QStringLiteral("round %1: the record vanished").arg(round)));
                continue;
            }
            const auto progress = LearningProgress::load(path);
            // Read back to the same text: valid JSON, every member applied.
            QCOMPARE(progress->record(), stored);
            const qsizetype now = operationsHeld(*progress);
            QVERIFY2(now >= held, qPrintable(QStringLiteral("round %1: %2 operations after %3")
                                                 .arg(round).arg(now).arg(held)));
            held = now;
        }
        qInfo("%lld operations stored over 30 kills, %d stale locks left behind", qint64(held), staleLocks);
        // Every round kept at least its first write, and some workers were
        // killed holding the lock.
        QVERIFY(held >= 30);
        QVERIFY(staleLocks > 0);
    }
};

QTEST_GUILESS_MAIN(TestProgressDurability)
#include "tst_progressdurability.moc"
