#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The real program has its media engine checked by the helper beside it
// and loads libmpv only when a player needs it; what the helper answers
// decides whether the window shows at all.
class TestMediaApart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    struct Run
    {
        bool shown = false;    // the home's first frame came
        bool libmpvIn = false; // libmpv was mapped into the program then
        int exitCode = -1;     // when it ended by itself
        QString errors;
    };

    // Runs the program until its first frame (then ends it) or until it
    // ends by itself.
    Run run(const QString &program)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString home = m_dir.filePath(u"home-"_s + QString::number(++m_runs));
        QDir().mkpath(home + u"/run"_s);
        environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
        environment.insert(u"XDG_RUNTIME_DIR"_s, home + u"/run"_s);
        environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
        environment.insert(u"TARVELA_TRACE_FIRST_FRAME"_s, u"1"_s);
        process.setProcessEnvironment(environment);
        process.setReadChannel(QProcess::StandardError);
        process.start(program, {u"--bundle"_s, QStringLiteral(TARVELA_BUNDLE_DIR)});
        Run result;
        while (!result.shown && process.waitForReadyRead(60000)) {
            result.errors += QString::fromLocal8Bit(process.readAllStandardError());
            if (result.errors.contains(u"tarvela-first-frame"_s)) {
                result.shown = true;
                QFile maps(u"/proc/%1/maps"_s.arg(process.processId()));
                if (maps.open(QIODevice::ReadOnly))
                    result.libmpvIn = maps.readAll().contains("/libmpv.so");
            }
        }
        if (result.shown) {
            process.kill();
            process.waitForFinished();
        } else {
            process.waitForFinished(60000);
            result.errors += QString::fromLocal8Bit(process.readAllStandardError());
            if (process.exitStatus() == QProcess::NormalExit)
                result.exitCode = process.exitCode();
        }
        return result;
    }

    // A copy of the program in a folder of its own, with this helper beside
    // it (none when empty).
    QString programWith(const QByteArray &helperScript)
    {
        const QString folder = m_dir.filePath(u"program-"_s + QString::number(++m_runs));
        QDir().mkpath(folder);
        const QString program = folder + u"/tarvela"_s;
        if (!QFile::copy(QStringLiteral(TARVELA_BUNDLE_DIR "/tarvela"), program))
            return {};
        if (!helperScript.isEmpty()) {
            QFile helper(folder + u"/tarvela-mediacheck"_s);
            if (!helper.open(QIODevice::WriteOnly))
                return {};
            helper.write("#!/bin/sh\n" + helperScript + "\n");
            helper.close();
            helper.setPermissions(helper.permissions() | QFileDevice::ExeOwner);
        }
        return program;
    }

    int m_runs = 0;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The home comes up without libmpv's some 230 libraries in the
    // program: the helper loaded them in its own process.
    void libmpvStaysOutUntilAPlayerNeedsIt()
    {
        const Run result = run(QStringLiteral(TARVELA_BUNDLE_DIR "/tarvela"));
        QVERIFY2(result.shown, qPrintable(result.errors));
        QVERIFY2(!result.libmpvIn, "libmpv was loaded before anything needed it");
    }

    void helperDecides_data()
    {
        QTest::addColumn<QByteArray>("helper");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("line");

        QTest::newRow("passes") << QByteArray("exit 0") << true << QString();
        QTest::newRow("says why") << QByteArray("echo 'no audio output could be opened'; exit 1") << false
                                  << u"Tarvela cannot start its media engine: no audio output could be opened"_s;
        QTest::newRow("fails silently") << QByteArray("exit 3") << false
                                        << u"Tarvela cannot start its media engine: tarvela-mediacheck failed with status 3"_s;
        QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << false
                                 << u"Tarvela cannot start its media engine: tarvela-mediacheck stopped before it finished"_s;
        // Without the helper the program checks in its own process, and so
        // has libmpv loaded by its first frame.
        QTest::newRow("missing") << QByteArray() << true << QString();
    }

    void helperDecides()
    {
        QFETCH(QByteArray, helper);
        QFETCH(bool, shown);
        QFETCH(QString, line);
        const QString program = programWith(helper);
        QVERIFY(!program.isEmpty());
        const Run result = run(program);
        QCOMPARE(result.shown, shown);
        if (shown) {
            QCOMPARE(result.libmpvIn, helper.isEmpty());
            QVERIFY2(!result.errors.contains(u"cannot start its media engine"_s), qPrintable(result.errors));
        } else {
            QCOMPARE(result.exitCode, 1);
            QVERIFY2(result.errors.contains(line), qPrintable(result.errors));
        }
    }
};

QTEST_GUILESS_MAIN(TestMediaApart)
#include "tst_mediaapart.moc"
