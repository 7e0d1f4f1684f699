// The store on a settings folder that turns hostile: read-only, out of
// space, its file replaced by garbage or by a folder. Whatever happens the
// learner's earlier record stays whole on disk or in a kept copy, nothing
// crashes, and a write that did not happen is reported as failed.
#include "progress/learningprogress.h"
#include "scratchmount.h"
#include "storefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

enum class Breakage {
    ReadOnlyFolder,
    FullDisk,
    // Room for the lock file, not for the new record beside the old one.
    NoRoomForRecord,
    // As above, with a settings file that did not parse whole: no room for
    // its kept copy either.
    NoRoomForDamagedCopy,
    GarbageFile,
    RecordIsAFolder,
};
enum class Moment { BeforeLoad, WhileRunning };

constexpr qint64 tmpfsBytes = 256 * 1024;
constexpr qint64 page = 4096;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Bytes that are no settings file: binary noise around lines without '='.
QByteArray garbage()
{
    QByteArray bytes = "\xff\xfe garbage without an equals sign\n";
    for (int i = 0; i < 3000; ++i)
        bytes += char((i * 7919 + 13) % 251);
    return bytes + "\n[unclosed section\n";
}

// Fills the file system under dir with page-sized files until it is full.
void fill(const QString &dir)
{
    QDir().mkpath(dir);
    for (int n = 0;; ++n) {
        QFile filler(dir + QStringLiteral("/%1").arg(n));
        if (filler.open(QIODevice::WriteOnly) && filler.write(QByteArray(page, 'x')) == page && filler.flush())
            continue;
        filler.close();
        filler.remove();
        return;
    }
}

qint64 bytesFree(const QString &dir)
{
    return QStorageInfo(dir).bytesAvailable();
}

} // namespace

class TestProgressFailures : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_cases = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (const QString why = scratchmount::enterOwnNamespace(); !why.isEmpty())
            qInfo("no mounts of our own (%s): the full-disk cases skip", qPrintable(why));
    }

    void failingStore_data()
    {
        QTest::addColumn<Breakage>("breakage");
        QTest::addColumn<Moment>("moment");
        // Whether the store loads, and whether a write succeeds, while broken.
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("writeSucceeds");

        QTest::newRow("read-only folder, before load") << Breakage::ReadOnlyFolder << Moment::BeforeLoad << true << false;
        QTest::newRow("read-only folder, while running") << Breakage::ReadOnlyFolder << Moment::WhileRunning << true << false;
        QTest::newRow("full disk") << Breakage::FullDisk << Moment::WhileRunning << true << false;
        QTest::newRow("no room for the record") << Breakage::NoRoomForRecord << Moment::WhileRunning << true << false;
        QTest::newRow("no room for the damaged copy") << Breakage::NoRoomForDamagedCopy << Moment::WhileRunning << true << false;
        QTest::newRow("garbage file, before load") << Breakage::GarbageFile << Moment::BeforeLoad << true << true;
        QTest::newRow("garbage file, while running") << Breakage::GarbageFile << Moment::WhileRunning << true << true;
        QTest::newRow("record is a folder, before load") << Breakage::RecordIsAFolder << Moment::BeforeLoad << false << false;
        QTest::newRow("record is a folder, while running") << Breakage::RecordIsAFolder << Moment::WhileRunning << true << false;
    }

    void failingStore()
    {
        QFETCH(Breakage, breakage);
        QFETCH(Moment, moment);
        QFETCH(bool, loads);
        QFETCH(bool, writeSucceeds);

        const QString folder = m_dir.filePath(QStringLiteral("case%1").arg(++m_cases));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Tarvela.ini");
        const QString filler = folder + QStringLiteral("/filler");
        const bool onTmpfs = breakage == Breakage::FullDisk || breakage == Breakage::NoRoomForRecord
            || breakage == Breakage::NoRoomForDamagedCopy || breakage == Breakage::ReadOnlyFolder;
        // A read-only folder without mounts: permissions, which bind all
        // but root.
        const bool byPermissions = breakage == Breakage::ReadOnlyFolder
            && !scratchmount::enterOwnNamespace().isEmpty() && geteuid() != 0;
        if (onTmpfs && !byPermissions) {
            if (const QString why = scratchmount::mountTmpfs(folder, tmpfsBytes); !why.isEmpty())
                QSKIP(qPrintable(QStringLiteral("needs a tmpfs of its own: ") + why));
        }
        const auto unmount = qScopeGuard([&] {
            if (onTmpfs && !byPermissions)
                scratchmount::unmount(folder);
            else if (byPermissions)
                chmod(QFile::encodeName(folder).constData(), 0755);
        });

        // The learner's earlier record: more than a page, so that the
        // room left for a lock file cannot hold it.
        {
            const auto earlier = LearningProgress::load(path);
            earlier->setLanguage(QStringLiteral("fr"));
            for (int n = 0; n < 700; ++n)
                earlier->toggleFavorite(QStringLiteral("درس-%1").arg(n));
            earlier->setCompleted(QStringLiteral("درس-1"), true);
            earlier->recordQuiz(QStringLiteral("page-1"), 3, 4);
            earlier->remember(QStringLiteral("درس-2"));
        }
        if (breakage == Breakage::NoRoomForDamagedCopy) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write("a line that is no entry\n");
        }
        const QByteArray earlierBytes = fileBytes(path);
        QVERIFY(earlierBytes.size() > 2 * page);
        const QByteArray earlierRecord = LearningProgress::load(path)->record();
        QVERIFY(earlierRecord.contains("درس-699"));

        const auto breakIt = [&] {
            switch (breakage) {
            case Breakage::ReadOnlyFolder:
                if (byPermissions)
                    QVERIFY(chmod(QFile::encodeName(folder).constData(), 0555) == 0);
                else
                    QVERIFY(scratchmount::setReadOnly(folder, true));
                break;
            case Breakage::FullDisk:
                fill(filler);
                QCOMPARE(bytesFree(folder), 0);
                break;
            case Breakage::NoRoomForRecord:
            case Breakage::NoRoomForDamagedCopy:
                fill(filler);
                QVERIFY(QFile::remove(filler + QStringLiteral("/0")));
                QCOMPARE(bytesFree(folder), page);
                break;
            case Breakage::GarbageFile:
                QVERIFY(writeBytes(path, garbage()));
                break;
            case Breakage::RecordIsAFolder:
                QVERIFY(QFile::remove(path));
                QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
                break;
            }
        };
        const auto repair = [&] {
            switch (breakage) {
            case Breakage::ReadOnlyFolder:
                if (byPermissions)
                    QVERIFY(chmod(QFile::encodeName(folder).constData(), 0755) == 0);
                else
                    QVERIFY(scratchmount::setReadOnly(folder, false));
                break;
            case Breakage::FullDisk:
            case Breakage::NoRoomForRecord:
            case Breakage::NoRoomForDamagedCopy:
                QVERIFY(QDir(filler).removeRecursively());
                break;
            case Breakage::GarbageFile:
                break;
            case Breakage::RecordIsAFolder:
                QVERIFY(QDir(path).removeRecursively());
                break;
            }
        };
        // What stands at the path while the store is broken.
        const auto expectUntouched = [&] {
            if (breakage == Breakage::RecordIsAFolder) {
                QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
                return;
            }
            QCOMPARE(fileBytes(path), earlierBytes);
            const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            QCOMPARE(left, QStringList{QStringLiteral("Tarvela.ini")});
        };

        if (moment == Moment::BeforeLoad)
            breakIt();
        if (QTest::currentTestFailed())
            return;
        if (!loads) {
            // The start-up error screen; every retry reads the path again.
            for (int attempt = 0; attempt < 2; ++attempt)
                QVERIFY_THROWS_EXCEPTION(PreferencesError, LearningProgress::load(path));
            expectUntouched();
            return;
        }
        const auto progress = LearningProgress::load(path);
        const bool garbageLoaded = breakage == Breakage::GarbageFile && moment == Moment::BeforeLoad;
        QCOMPARE(progress->storeWasDamaged(), garbageLoaded || breakage == Breakage::NoRoomForDamagedCopy);
        if (!garbageLoaded)
            QCOMPARE(progress->record(), earlierRecord);
        if (moment == Moment::WhileRunning)
            breakIt();
        if (QTest::currentTestFailed())
            return;

        QSignalSpy writes(progress.get(), &LearningProgress::writeFinished);
        progress->toggleFavorite(QStringLiteral("new"));
        QVERIFY(writes.wait());
        QCOMPARE(writes.takeFirst().first().toBool(), writeSucceeds);
        QVERIFY(progress->isFavorite(QStringLiteral("new")));

        if (writeSucceeds) {
            // Garbage is kept as it was, and the whole state replaces it.
            const QStringList copies = QDir(folder).entryList({QStringLiteral("Tarvela.ini.damaged-*")}, QDir::Files);
            QCOMPARE(copies.size(), 1);
            QCOMPARE(fileBytes(folder + u'/' + copies.first()), garbage());
            QCOMPARE(storedRecord(path), progress->record());
            return;
        }

        expectUntouched();
        // Once the folder works again the next write stores every change,
        // the refused one too.
        repair();
        if (QTest::currentTestFailed())
            return;
        progress->setCompleted(QStringLiteral("new"), true);
        QVERIFY(writes.wait());
        QCOMPARE(writes.takeFirst().first().toBool(), true);
        const QByteArray record = progress->record();
        QVERIFY(record.contains(R"("favorites":["درس-0")") && record.contains(R"(,"new"],)"));
        QCOMPARE(storedRecord(path), record);
        QCOMPARE(LearningProgress::load(path)->record(), record);
        if (breakage == Breakage::NoRoomForDamagedCopy) {
            const QStringList copies = QDir(folder).entryList({QStringLiteral("Tarvela.ini.damaged-*")}, QDir::Files);
            QCOMPARE(copies.size(), 1);
            QCOMPARE(fileBytes(folder + u'/' + copies.first()), earlierBytes);
        }
    }

    // A record that does not load whole (garbage, cut short, a member of the
    // wrong type, not even a text) loads what it can; the file holding it is
    // kept as a dated copy before the first write replaces it, once.
    void damagedRecordIsKept_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("loaded");
        QTest::addColumn<bool>("damaged");

        // Settings lines as QSettings writes them: the record's quotes escaped.
        const auto entry = [](const char *json) {
            return "tarvela.learning.v1=\"" + QByteArray(json).replace('"', "\\\"") + '"';
        };
        const QByteArray nothing = R"({"language":"ar","lastLessonId":null,"completed":[],"favorites":[],"quizResults":{}})";
        QTest::newRow("garbage") << QByteArray("tarvela.learning.v1=\\x1\\xff}{not json") << nothing << true;
        const QByteArray whole = entry(R"({"language":"fr","completed":["a","b"],"favorites":["c"]})");
        QTest::newRow("cut short") << whole.left(whole.indexOf("favorites")) << nothing << true;
        QTest::newRow("wrong type stops the rest")
            << entry(R"({"language":"fr","completed":"a","favorites":["c"]})")
            << QByteArray(R"({"language":"fr","lastLessonId":null,"completed":[],"favorites":[],"quizResults":{}})") << true;
        QTest::newRow("not a text") << QByteArray("tarvela.learning.v1=a, b") << nothing << true;
        QTest::newRow("unknown language, whole otherwise")
            << entry(R"({"language":"de","favorites":["c"]})")
            << QByteArray(R"({"language":"ar","lastLessonId":null,"completed":[],"favorites":["c"],"quizResults":{}})") << false;
    }

    void damagedRecordIsKept()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, loaded);
        QFETCH(bool, damaged);
        const QString folder = m_dir.filePath(QStringLiteral("case%1").arg(++m_cases));
        const QString path = folder + QStringLiteral("/Tarvela.ini");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray earlierBytes = "[General]\n" + line + "\n";
        QVERIFY(writeBytes(path, earlierBytes));

        const auto progress = LearningProgress::load(path);
        QCOMPARE(progress->record(), loaded);
        QCOMPARE(progress->storeWasDamaged(), damaged);
        QSignalSpy writes(progress.get(), &LearningProgress::writeFinished);
        for (const QString &lesson : {QStringLiteral("x"), QStringLiteral("y")}) {
            progress->toggleFavorite(lesson);
            QVERIFY(writes.wait());
            QCOMPARE(writes.takeFirst().first().toBool(), true);
        }
        QCOMPARE(storedRecord(path), progress->record());
        const QStringList copies = QDir(folder).entryList({QStringLiteral("Tarvela.ini.damaged-*")}, QDir::Files);
        QCOMPARE(copies.size(), damaged ? 1 : 0);
        if (damaged)
            QCOMPARE(fileBytes(folder + u'/' + copies.first()), earlierBytes);
    }
};

int main(int argc, char *argv[])
{
    // A new user namespace takes a process of one thread: enter it before
    // QtTest starts its watchdog, and before the store starts a writer.
    scratchmount::enterOwnNamespace();
    QCoreApplication app(argc, argv);
    TestProgressFailures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_progressfailures.moc"
