#include "app/startup/singleinstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

// Each case runs this program a second time as another start of the
// application: `--claim RECORD [hold|hang]` prints the claim's outcome and
// then, as the first instance, serves for a while (hold) or stops serving
// at all (hang: it keeps its lock and socket but never answers).
namespace {

int childMain(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString record = QString::fromLocal8Bit(argv[2]);
    const QString mode = argc > 3 ? QString::fromLatin1(argv[3]) : QString();
    SingleInstance instance(record);
    const SingleInstance::Claim claim = instance.claim();
    const char *said = claim == SingleInstance::Claim::First        ? "first"
                       : claim == SingleInstance::Claim::HandedOver ? "handed-over"
                                                                    : "unreachable";
    std::printf("%s\n", said);
    std::fflush(stdout);
    if (claim != SingleInstance::Claim::First)
        return 0;
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        std::printf("activated\n");
        std::fflush(stdout);
    });
    if (mode == u"hang") {
        for (;;)
            QThread::sleep(1);
    }
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        // The sockets go to the runtime folder; keep them in the test's.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    // Two processes on one record: the later one hands over and leaves, the
    // first one is asked to come forward.
    void aSecondStartHandsOverToTheFirst()
    {
        QTemporaryDir config;
        const QString record = config.filePath(u"Tarvela/Tarvela.ini"_s);
        SingleInstance first(record);
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);

        QProcess second;
        second.start(QCoreApplication::applicationFilePath(), {u"--claim"_s, record});
        QVERIFY(second.waitForStarted());
        // The first one answers from its event loop.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput().trimmed(), "handed-over");
        QCOMPARE(asked.size(), 1);

        // Another record is another learner: it runs beside.
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {u"--claim"_s, config.filePath(u"Other/Tarvela.ini"_s)});
        QVERIFY(other.waitForStarted());
        QTRY_VERIFY(other.canReadLine());
        QCOMPARE(other.readLine().trimmed(), "first");
        other.kill();
        other.waitForFinished();
        QCOMPARE(asked.size(), 1);
    }

    // A run that was killed leaves its lock and its socket behind; the next
    // start takes both over and is itself reachable.
    void aKilledRunIsTakenOver()
    {
        QTemporaryDir config;
        const QString record = config.filePath(u"Tarvela/Tarvela.ini"_s);
        QProcess crashed;
        crashed.start(QCoreApplication::applicationFilePath(), {u"--claim"_s, record});
        QVERIFY(crashed.waitForStarted());
        QTRY_VERIFY(crashed.canReadLine());
        QCOMPARE(crashed.readLine().trimmed(), "first");
        crashed.kill();
        QVERIFY(crashed.waitForFinished());
        QVERIFY2(QFile::exists(record + u".running"_s), "the killed run's lock is left behind");
        QVERIFY2(QFile::exists(SingleInstance::serverName(record)), "the killed run's socket is left behind");

        SingleInstance next(record);
        QCOMPARE(next.claim(), SingleInstance::Claim::First);
        QSignalSpy asked(&next, &SingleInstance::activationRequested);
        QProcess later;
        later.start(QCoreApplication::applicationFilePath(), {u"--claim"_s, record});
        QVERIFY(later.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 10000);
        QCOMPARE(later.readAllStandardOutput().trimmed(), "handed-over");
        QCOMPARE(asked.size(), 1);
    }

    // A first instance that is alive but does not answer: the later start
    // must neither run beside it nor wait for ever.
    void aRunThatDoesNotAnswerKeepsTheSecondOut()
    {
        QTemporaryDir config;
        const QString record = config.filePath(u"Tarvela/Tarvela.ini"_s);
        QProcess hung;
        hung.start(QCoreApplication::applicationFilePath(), {u"--claim"_s, record, u"hang"_s});
        QVERIFY(hung.waitForStarted());
        QTRY_VERIFY(hung.canReadLine());
        QCOMPARE(hung.readLine().trimmed(), "first");

        SingleInstance second(record);
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(second.claim(), SingleInstance::Claim::Unreachable);
        QVERIFY2(waited.elapsed() < 15000, "it gives up in a few seconds");
        hung.kill();
        hung.waitForFinished();
    }

    // Many starts at once on one record: exactly one runs.
    void simultaneousStartsGiveOneFirst()
    {
        QTemporaryDir config;
        const QString record = config.filePath(u"Tarvela/Tarvela.ini"_s);
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < 4; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->start(QCoreApplication::applicationFilePath(), {u"--claim"_s, record});
        }
        int first = 0, handedOver = 0;
        for (auto &start : starts) {
            // A start that handed over may be gone already; its line stays.
            QTRY_VERIFY_WITH_TIMEOUT(start->canReadLine(), 15000);
            const QByteArray said = start->readLine().trimmed();
            first += said == "first";
            handedOver += said == "handed-over";
        }
        QCOMPARE(first, 1);
        QCOMPARE(handedOver, 3);
        for (auto &start : starts) {
            start->kill();
            start->waitForFinished();
        }
    }

private:
    QTemporaryDir m_runtime;
};

int main(int argc, char *argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--claim") == 0)
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
