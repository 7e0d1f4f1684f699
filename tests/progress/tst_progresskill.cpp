// A learner killed with SIGKILL at random moments, hundreds of times, while
// the real store and its writer thread keep changing and writing the record.
// After every kill the record must load whole and be a state the learner
// really had. The changes and the moments of the kills come from one seed,
// printed first; set TARVELA_KILL_SEED to replay a failure (the scheduler's
// timing aside), and TARVELA_KILL_ROUNDS to kill more (or fewer) than 500.
#include "progress/learningprogress.h"
#include "progress/preferencesstore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

constexpr int defaultKills = 500;

int killCount()
{
    bool given = false;
    const int rounds = qEnvironmentVariableIntValue("TARVELA_KILL_ROUNDS", &given);
    return given && rounds > 0 ? rounds : defaultKills;
}

// A learner reports its first state and says "ready" before its first
// change, and is killed up to this long after; one in four lives longer,
// long enough to take over the empty lock file a kill leaves now and then
// (it must stand 100 ms first) and write again.
constexpr quint32 shortLifeUs = 40000;
constexpr quint32 longLifeUs = 200000;

// On a tmpfs when there is one: there a write is not mostly a wait for the
// disk, so the kills spread over all its steps, and the rounds are short.
// TARVELA_KILL_FOLDER names another place (a disk) to run on.
QString scratchTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    QString folder = qEnvironmentVariable("TARVELA_KILL_FOLDER");
    if (folder.isEmpty())
        folder = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return folder + QStringLiteral("/tst_progresskill-XXXXXX");
}

// What a learner reported: every state it had, in order, the loaded one
// first, and how its writes ended.
struct Reported
{
    QList<QByteArray> states;
    int writesAccepted = 0;
    int writesRefused = 0;
};

Reported readReported(const QString &path)
{
    QFile file(path);
    Reported reported;
    if (!file.open(QIODevice::ReadOnly))
        return reported;
    const QByteArray bytes = file.readAll();
    // A line the kill cut short has no line break and is dropped.
    const QList<QByteArray> lines = bytes.left(bytes.lastIndexOf('\n') + 1).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("S "))
            reported.states.append(line.sliced(2));
        else if (line == "W")
            ++reported.writesAccepted;
        else if (line == "F")
            ++reported.writesRefused;
    }
    return reported;
}

// The next line the learners' parent process says, without its line break;
// empty if it says nothing for long.
QByteArray nextLine(QProcess &process)
{
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(20000))
            return QByteArray();
    }
    return process.readLine().trimmed();
}

// The record as the store's own loader reads it; nullopt when there is none.
// Fills problem when what is on disk is not a sound record.
std::optional<QByteArray> loadRecord(const QString &path, QString &problem)
{
    try {
        const PreferencesStore store = PreferencesStore::open(path);
        if (store.isDamaged())
            problem = QStringLiteral("the settings file does not parse whole");
        const QVariant value = store.value(LearningProgress::recordKey);
        if (!value.isValid())
            return std::nullopt;
        if (value.typeId() != QMetaType::QString) {
            problem = QStringLiteral("the record is not a text");
            return QByteArray();
        }
        const QByteArray text = value.toString().toUtf8();
        QJsonParseError error;
        if (!QJsonDocument::fromJson(text, &error).isObject())
            problem = QStringLiteral("the record is not a JSON object: ") + error.errorString();
        else if (const auto loaded = LearningProgress::load(path); loaded->record() != text || loaded->storeWasDamaged())
            problem = QStringLiteral("the store loads %1").arg(QString::fromUtf8(loaded->record()));
        return text;
    } catch (const PreferencesError &error) {
        problem = QString::fromUtf8(error.what());
        return QByteArray();
    }
}

} // namespace

class TestProgressKill : public QObject
{
    Q_OBJECT

private slots:
    void killedLearnerLeavesAStateItHad()
    {
        const QTemporaryDir dir(scratchTemplate());
        QVERIFY(dir.isValid());
        const QString settings = dir.filePath(QStringLiteral("config/Tarvela.ini"));
        const QString statesPath = dir.filePath(QStringLiteral("states"));

        const QByteArray replay = qgetenv("TARVELA_KILL_SEED");
        const quint32 seed = replay.isEmpty() ? QRandomGenerator::global()->generate() : replay.toUInt();
        const int kills = killCount();
        qInfo("seed %u (replay with TARVELA_KILL_SEED=%u), %d kills", seed, seed, kills);
        QRandomGenerator moments(seed);

        QProcess zygote;
        zygote.start(QStringLiteral(PROGRESS_KILL_CHILD), {settings, statesPath});
        QVERIFY(zygote.waitForStarted());

        // The record on disk before each round; none before the first.
        std::optional<QByteArray> onDisk;
        const QByteArray defaults = LearningProgress::load(dir.filePath(QStringLiteral("none.ini")))->record();
        int pendingAtKill = 0;
        int advanced = 0;
        qsizetype statesSeen = 0;
        qint64 startingMs = 0;
        QElapsedTimer clock;
        clock.start();

        for (int round = 0; round < kills; ++round) {
            const quint32 learnerSeed = moments.generate();
            const quint32 lifeUs = moments.bounded((moments.bounded(4) == 0 ? longLifeUs : shortLifeUs) + 1);
            const QString where = QStringLiteral("round %1, learner seed %2, killed %3 us after ready: ")
                                      .arg(round).arg(learnerSeed).arg(lifeUs);

            QElapsedTimer starting;
            starting.start();
            zygote.write(QByteArray::number(learnerSeed) + '\n');
            const QByteArray ready = nextLine(zygote);
            startingMs += starting.elapsed();
            QVERIFY2(ready.startsWith("ready "), qPrintable(where + ready + zygote.readAllStandardError()));
            // The moment of the kill is the test's input, not a wait for
            // anything: the learner keeps changing and writing meanwhile.
            std::this_thread::sleep_for(std::chrono::microseconds(lifeUs));
            QCOMPARE(::kill(pid_t(ready.sliced(6).toInt()), SIGKILL), 0);
            const QByteArray ended = nextLine(zygote);
            QVERIFY2(ended == "ended signal 9", qPrintable(where + ended + zygote.readAllStandardError()));

            const Reported reported = readReported(statesPath);
            QVERIFY2(!reported.states.isEmpty(), qPrintable(where + QStringLiteral("no state reported")));
            QVERIFY2(reported.states.first() == onDisk.value_or(defaults),
                     qPrintable(where + QStringLiteral("the learner loaded ") + reported.states.first()));
            QVERIFY2(reported.writesRefused == 0, qPrintable(where + QStringLiteral("the store refused a write")));

            QString problem;
            const std::optional<QByteArray> record = loadRecord(settings, problem);
            QVERIFY2(problem.isEmpty(), qPrintable(where + problem));
            const QList<QByteArray> changed = reported.states.sliced(1);
            if (!record) {
                QVERIFY2(!onDisk && reported.writesAccepted == 0,
                         qPrintable(where + QStringLiteral("the record is gone")));
                continue;
            }
            // Once a write was accepted the record holds a changed state;
            // before that it may still be the one loaded.
            const bool known = changed.contains(*record) || (reported.writesAccepted == 0 && record == onDisk);
            QVERIFY2(known, qPrintable(where + QStringLiteral("the record is a state the learner never had: ") + *record));

            if (*record != reported.states.last())
                ++pendingAtKill;
            if (record != onDisk)
                ++advanced;
            statesSeen += changed.size();
            onDisk = *record;
        }

        zygote.closeWriteChannel();
        QVERIFY(zygote.waitForFinished(20000));
        QCOMPARE(zygote.exitCode(), 0);

        const QStringList left = QDir(QFileInfo(settings).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        qInfo("%d kills in %lld ms (learners took %lld ms to start); %lld states reported, the record moved on in %d rounds, "
              "%d kills left newer changes unwritten; files left: %s",
              kills, qint64(clock.elapsed()), startingMs, qint64(statesSeen), advanced, pendingAtKill,
              qPrintable(left.join(u' ')));
        // A damaged copy would mean some run found a torn settings file.
        QVERIFY2(left.filter(QStringLiteral(".damaged-")).isEmpty(), qPrintable(left.join(u' ')));
        // The kills landed while the learners were changing and writing: a
        // fair share of rounds stored something, and a fair share were cut
        // off with changes still on their way to the disk.
        QVERIFY2(advanced > kills / 10, qPrintable(QString::number(advanced)));
        QVERIFY2(pendingAtKill > kills / 10, qPrintable(QString::number(pendingAtKill)));
    }
};

QTEST_GUILESS_MAIN(TestProgressKill)
#include "tst_progresskill.moc"
