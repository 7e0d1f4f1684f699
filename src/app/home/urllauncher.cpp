/*
 * Holds one replaceable launcher for the whole program, creating the desktop one on first use.
 * Setting another destroys the previous, so a reference from current() must not be kept across
 * setCurrent().
 */
#include "urllauncher.h"

#include <QDesktopServices>

namespace {
std::unique_ptr<UrlLauncher> &slot()
{
    static std::unique_ptr<UrlLauncher> launcher = std::make_unique<DesktopUrlLauncher>();
    return launcher;
}
} // namespace

UrlLauncher &UrlLauncher::current()
{
    return *slot();
}

void UrlLauncher::setCurrent(std::unique_ptr<UrlLauncher> launcher)
{
    // Null brings back the desktop launcher, so current() has an object to return.
    slot() = launcher ? std::move(launcher) : std::make_unique<DesktopUrlLauncher>();
}

void DesktopUrlLauncher::open(const QUrl &url, std::function<void(bool opened)> done)
{
    // The callback runs before open() returns.
    done(QDesktopServices::openUrl(url));
}
