#include "widgets/urllauncher.h"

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
    // Never parented: it may outlive this call and the application, so
    // that quitting does not kill a browser started in the foreground.
    auto *process = new QProcess;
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
