#include "widgets/urllauncher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QTimer>

namespace {
std::unique_ptr<UrlLauncher> &slot()
{
    static std::unique_ptr<UrlLauncher> launcher = std::make_unique<DesktopUrlLauncher>();
    return launcher;
}

QString &openCommand()
{
    static QString program = QStringLiteral("xdg-open");
    return program;
}

// A browser that xdg-open starts in the foreground keeps it running; past
// this much time the launch counts as made.
constexpr int patienceMs = 5000;

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The opener run for one address, owned by the application: gone once it
// ends, or with the application. Then, unlike a plain QProcess, it lets go
// of a run that goes on instead of killing it and waiting, so that quitting
// neither closes a browser started in the foreground nor blocks.
class OpenerProcess : public QProcess
{
public:
    using QProcess::QProcess;
    ~OpenerProcess() override
    {
        if (state() == NotRunning)
            return;
        blockSignals(true);
        setProcessState(NotRunning);
    }
};
#endif
} // namespace

UrlLauncher &UrlLauncher::current()
{
    return *slot();
}

void UrlLauncher::setCurrent(std::unique_ptr<UrlLauncher> launcher)
{
    slot() = launcher ? std::move(launcher) : std::make_unique<DesktopUrlLauncher>();
}

void DesktopUrlLauncher::setOpenCommand(const QString &program)
{
    openCommand() = program.isEmpty() ? QStringLiteral("xdg-open") : program;
}

void DesktopUrlLauncher::open(const QUrl &url, std::function<void(bool opened)> done)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    auto *process = new OpenerProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto reply = [answer](bool opened) {
        if (*answer)
            std::exchange(*answer, nullptr)(opened);
    };
    QObject::connect(process, &QProcess::finished, process, [process, reply](int code, QProcess::ExitStatus status) {
        reply(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, reply](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        reply(false);
        process->deleteLater();
    });
    QTimer::singleShot(patienceMs, process, [reply] { reply(true); });
    // The address is one argument: no shell ever reads it.
    process->start(openCommand(), {url.toString(QUrl::FullyEncoded)});
#else
    done(QDesktopServices::openUrl(url));
#endif
}
