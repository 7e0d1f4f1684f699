#include "homemodeltesting.h"
#include "widgets/linkopener.h"
#include "widgets/urllauncher.h"
#include "stderrcapture.h"

#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

enum class Answer { Open, Refuse, Throw, Later };

// What the fake launcher was asked, and how it answers; shared with the test
// because the launcher itself belongs to UrlLauncher once installed.
struct LaunchLog
{
    Answer answer = Answer::Open;
    QList<QUrl> urls;
    std::function<void(bool)> pending;
};

class FakeLauncher : public UrlLauncher
{
public:
    explicit FakeLauncher(std::shared_ptr<LaunchLog> log) : m_log(std::move(log)) {}
    void open(const QUrl &url, std::function<void(bool)> done) override
    {
        m_log->urls << url;
        switch (m_log->answer) {
        case Answer::Open:
            done(true);
            break;
        case Answer::Refuse:
            done(false);
            break;
        case Answer::Throw:
            throw std::runtime_error("no browser");
        case Answer::Later:
            m_log->pending = std::move(done);
            break;
        }
    }

private:
    std::shared_ptr<LaunchLog> m_log;
};

// An opener command of the test's: a shell script with that body.
bool writeOpener(const QString &program, const QString &body)
{
    QFile file(program);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(u"#!/bin/sh\n%1\n"_s.arg(body).toUtf8());
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The openers the launcher has running.
QList<QProcess *> openers()
{
    return QCoreApplication::instance()->findChildren<QProcess *>(Qt::FindDirectChildrenOnly);
}

} // namespace

Q_DECLARE_METATYPE(Answer)

class TestLinkOpener : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_log = std::make_shared<LaunchLog>();
        UrlLauncher::setCurrent(std::make_unique<FakeLauncher>(m_log));
    }
    void cleanup()
    {
        UrlLauncher::setCurrent(nullptr);
        m_log.reset();
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("handedOn"); // "" when the launcher must not be asked
        QTest::newRow("https") << u"https://ar.example/"_s << u"https://ar.example/"_s;
        QTest::newRow("http") << u"http://x.example/page?q=1"_s << u"http://x.example/page?q=1"_s;
        QTest::newRow("upper-case scheme") << u"HTTPS://x.example/"_s << u"https://x.example/"_s;
        QTest::newRow("mail address") << u"mailto:someone@x.example"_s << u""_s;
        QTest::newRow("bare host") << u"www.x.example"_s << u""_s;
        QTest::newRow("empty") << u""_s << u""_s;
        QTest::newRow("script") << u"javascript:alert(1)"_s << u""_s;
        QTest::newRow("local file") << u"file:///etc/passwd"_s << u""_s;
        QTest::newRow("ftp") << u"ftp://x.example"_s << u""_s;
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, handedOn);
        LinkOpener opener;
        QSignalSpy failed(&opener, &LinkOpener::failed);
        opener.open(address);
        if (handedOn.isEmpty()) {
            QVERIFY(m_log->urls.isEmpty());
            QCOMPARE(failed.size(), 1);
        } else {
            QCOMPARE(m_log->urls.size(), 1);
            QCOMPARE(m_log->urls.first().toString(), handedOn);
            QCOMPARE(failed.size(), 0);
        }
    }

    void launcherAnswers_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("failures");
        QTest::newRow("opened") << Answer::Open << 0;
        QTest::newRow("refused") << Answer::Refuse << 1;
        QTest::newRow("threw") << Answer::Throw << 1;
    }
    void launcherAnswers()
    {
        QFETCH(Answer, answer);
        m_log->answer = answer;
        LinkOpener opener;
        QSignalSpy failed(&opener, &LinkOpener::failed);
        opener.open(u"https://en.example/"_s);
        QCOMPARE(m_log->urls.size(), 1);
        QTEST(int(failed.size()), "failures");
    }

    void lateAnswer()
    {
        m_log->answer = Answer::Later;
        LinkOpener opener;
        QSignalSpy failed(&opener, &LinkOpener::failed);
        opener.open(u"https://en.example/"_s);
        QCOMPARE(failed.size(), 0);
        std::exchange(m_log->pending, nullptr)(false);
        QCOMPARE(failed.size(), 1);
    }

    void lateAnswerAfterTheOpenerIsGone()
    {
        m_log->answer = Answer::Later;
        auto opener = std::make_unique<LinkOpener>();
        QSignalSpy failed(opener.get(), &LinkOpener::failed);
        opener->open(u"https://en.example/"_s);
        QVERIFY(m_log->pending);
        opener.reset();
        std::exchange(m_log->pending, nullptr)(false);
        QCOMPARE(failed.size(), 0);
    }

private:
    std::shared_ptr<LaunchLog> m_log;
};

// The desktop launcher on Linux: runs the opener command with the address as
// its one argument and answers from its exit status, writing nothing to the
// console. The command is a script of the test's.
class TestDesktopLauncher : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { DesktopUrlLauncher::setOpenCommand({}); }

    void answersFromTheExitStatus_data()
    {
        QTest::addColumn<QString>("script"); // "" for a command that does not exist
        QTest::addColumn<bool>("opened");
        QTest::newRow("opener succeeds") << u"exit 0"_s << true;
        QTest::newRow("opener finds no browser") << u"echo 'no browser' >&2; exit 3"_s << false;
        QTest::newRow("no opener installed") << u""_s << false;
    }
    void answersFromTheExitStatus()
    {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
        QSKIP("the toolkit opens links on this platform");
#endif
        QFETCH(QString, script);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        const QString program = dir.filePath(u"opener"_s);
        const QString argumentFile = dir.filePath(u"argument"_s);
        if (!script.isEmpty())
            QVERIFY(writeOpener(program, u"printf '%s' \"$1\" > '%1'\n%2"_s.arg(argumentFile, script)));
        DesktopUrlLauncher::setOpenCommand(program);

        std::optional<bool> answer;
        QByteArray console;
        {
            StderrCapture capture;
            DesktopUrlLauncher launcher;
            launcher.open(QUrl(u"https://x.example/a b?q='1'"_s), [&answer](bool ok) { answer = ok; });
            QTRY_VERIFY(answer.has_value());
            console = capture.bytes();
        }
        QCOMPARE(*answer, opened);
        QCOMPARE(console, QByteArray());
        // Once it has answered, the opener is gone.
        QTRY_VERIFY(openers().isEmpty());
        if (!script.isEmpty()) {
            QFile argument(argumentFile);
            QVERIFY(argument.open(QIODevice::ReadOnly));
            // One argument, encoded: nothing of it reaches a shell unquoted.
            QCOMPARE(argument.readAll(), QByteArray("https://x.example/a%20b?q='1'"));
        }
    }

    void openerStillRunningIsLetGo()
    {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
        QSKIP("the toolkit opens links on this platform");
#endif
        // Neither a warning nor a kill when the owner lets go.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        QTemporaryDir dir;
        const QString started = dir.filePath(u"started"_s);
        const QString go = dir.filePath(u"go"_s);
        const QString done = dir.filePath(u"done"_s);
        // Runs on, as a browser started in the foreground would, until the
        // test says go (or half a minute has passed).
        QVERIFY(writeOpener(dir.filePath(u"opener"_s),
                            u": > '%1'\ni=0\nwhile [ ! -e '%2' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                            u": > '%3'"_s.arg(started, go, done)));
        DesktopUrlLauncher::setOpenCommand(dir.filePath(u"opener"_s));

        DesktopUrlLauncher launcher;
        launcher.open(QUrl(u"https://x.example/"_s), [](bool) {});
        // Owned by the application, which deletes it when it goes.
        QCOMPARE(openers().size(), 1);
        QPointer<QProcess> opener = openers().first();
        QTRY_VERIFY(QFile::exists(started));
        QTRY_COMPARE(opener->state(), QProcess::Running);

        // As the application going does: deleted at once, without waiting.
        delete opener.data();
        QVERIFY(openers().isEmpty());
        // The run it let go of goes on.
        QFile(go).open(QIODevice::WriteOnly);
        QTRY_VERIFY(QFile::exists(done));
    }
};


std::unique_ptr<QObject> HomeModelTesting::makeLinkOpenerTests()
{
    return std::make_unique<TestLinkOpener>();
}

std::unique_ptr<QObject> HomeModelTesting::makeDesktopLauncherTests()
{
    return std::make_unique<TestDesktopLauncher>();
}

#include "tst_linkopener.moc"
