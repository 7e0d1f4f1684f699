#pragma once

#include <QUrl>

#include <functional>
#include <memory>

// Hands an address to the system browser. Answers through done(true/false),
// now or later; may also throw.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    virtual void open(const QUrl &url, std::function<void(bool opened)> done) = 0;

    // The launcher in use: the desktop's unless replaced (tests).
    static UrlLauncher &current();
    static void setCurrent(std::unique_ptr<UrlLauncher> launcher);
};

// The desktop's browser. On Linux and the BSDs it runs xdg-open itself
// (the toolkit's own route writes a console line whenever no browser is
// found) and answers from its exit status; elsewhere it asks the toolkit.
class DesktopUrlLauncher : public UrlLauncher
{
public:
    void open(const QUrl &url, std::function<void(bool opened)> done) override;

    // The command run for an address; tests point it at a script of theirs.
    static void setOpenCommand(const QString &program);
};
