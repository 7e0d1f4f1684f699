#include "media/mediaengine.h"

#include "media/mpvcore.h"
#include "media/mpvlibrary.h"
#include "threads/ownedthreadpool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPromise>
#include <QTimer>
#include <QtGlobal>

#ifdef Q_OS_LINUX
// alsa/error.h alone does not compile (it needs va_list from here).
#include <alsa/asoundlib.h>
#endif

#include <clocale>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace MediaEngine {

namespace {

#ifdef Q_OS_LINUX
// ALSA writes a missing card or device to stderr besides telling mpv, which
// then tries its next output.
void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}
#endif

// FFmpeg's messages go to the oldest mpv core still alive, and to stderr
// when the core that took them is destroyed while others run. This one lives
// for the whole run and takes them all (into mpv's log, which is off).
QString makeLogOwner()
{
    if (QString problem = MpvLibrary::load(); !problem.isEmpty())
        return problem;
    QString problem;
    if (!MpvCore::createNow(nullptr, {{"vo", "null"}, {"ao", "null"}}, &problem))
        return problem;
    return {};
}

OwnedThreadPool &checkThread()
{
    static OwnedThreadPool pool(1);
    return pool;
}

void prepareProcess()
{
    // libmpv refuses to run under a numeric locale other than "C"; the
    // application object has just set the user's.
    std::setlocale(LC_NUMERIC, "C");
    static std::once_flag prepared;
    std::call_once(prepared, [] {
#ifdef Q_OS_LINUX
        snd_lib_error_set_handler(ignoreAlsaError);
        // PipeWire's client library logs to stderr (no configuration, no
        // server); a level the user set keeps its effect.
        setenv("PIPEWIRE_DEBUG", "0", 0);
#endif
    });
}

#ifdef Q_OS_WIN
const QString helperName = QStringLiteral("tarvela-mediacheck.exe");
#else
const QString helperName = QStringLiteral("tarvela-mediacheck");
#endif

// Long enough for a cold disk; a helper stuck in a sound server's library
// must not keep the window away for ever.
constexpr int helperLimitMs = 60000;

QString helperOutcome(QProcess &helper)
{
    if (helper.error() == QProcess::FailedToStart)
        return QStringLiteral("cannot run %1: %2").arg(helper.program(), helper.errorString());
    if (helper.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("%1 stopped before it finished").arg(helperName);
    if (helper.exitCode() == 0)
        return {};
    const QString said = QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed();
    return said.isEmpty() ? QStringLiteral("%1 failed with status %2").arg(helperName).arg(helper.exitCode()) : said;
}

QFuture<QString> runHelper(const QString &program)
{
    auto promise = std::make_shared<QPromise<QString>>();
    promise->start();
    auto *helper = new QProcess(QCoreApplication::instance());
    // Only its verdict on standard output counts; what libmpv may print
    // on the way stays out of the console.
    helper->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(helper, &QProcess::finished, helper, [helper, promise] {
        promise->addResult(helperOutcome(*helper));
        promise->finish();
        helper->deleteLater();
    });
    QObject::connect(helper, &QProcess::errorOccurred, helper, [helper, promise](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        promise->addResult(helperOutcome(*helper));
        promise->finish();
        helper->deleteLater();
    });
    QTimer::singleShot(helperLimitMs, helper, [helper] { helper->kill(); });
    // Quitting first ends it too, without the toolkit's complaint about a
    // process destroyed while running.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, helper, [helper] {
        helper->kill();
        helper->waitForFinished(1000);
    });
    helper->start(program, {});
    return promise->future();
}

} // namespace

QFuture<QString> start()
{
    prepareProcess();
    static std::once_flag started;
    static QFuture<QString> outcome;
    std::call_once(started, [] {
        auto promise = std::make_shared<QPromise<QString>>();
        outcome = promise->future();
        promise->start();
        // Loading libmpv and its codecs takes a while: the window is built
        // meanwhile.
        checkThread().start([promise] {
            promise->addResult(makeLogOwner());
            promise->finish();
        });
    });
    return outcome;
}

QString helperProgram()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    for (const QString &dir : {programDir, QDir(programDir).filePath(QStringLiteral(TARVELA_HELPER_FROM_PROGRAM))}) {
        const QFileInfo helper(QDir(dir).filePath(helperName));
        if (helper.isFile() && helper.isExecutable())
            return QDir::cleanPath(helper.absoluteFilePath());
    }
    return {};
}

QFuture<QString> checkApart()
{
    prepareProcess();
    static std::once_flag begun;
    static QFuture<QString> outcome;
    std::call_once(begun, [] {
        const QString program = helperProgram();
        outcome = program.isEmpty() ? start() : runHelper(program);
    });
    return outcome;
}

QString initialize()
{
    QFuture<QString> outcome = start();
    outcome.waitForFinished();
    return outcome.result();
}

} // namespace MediaEngine
