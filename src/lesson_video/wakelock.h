#pragma once

#include <QObject>
#include <QString>

#include <optional>

// Keeps the display awake while held (a video playing). On Linux it asks
// the desktop's screen saver over the session bus (org.freedesktop
// .ScreenSaver Inhibit / UnInhibit); without a session bus or such a
// service it does nothing. On Windows it asks the system directly.
class WakeLock : public QObject
{
    Q_OBJECT
public:
    explicit WakeLock(QString reason, QObject *parent = nullptr);
    ~WakeLock() override; // releases

    void setHeld(bool held);
    bool isHeld() const { return m_wanted; }
    // The screen saver granted it (for tests and diagnostics).
    bool isGranted() const { return m_cookie.has_value(); }
    // A request is on its way to the screen saver, unanswered.
    bool isAsking() const { return m_asking; }

signals:
    void grantedChanged();

private:
    void inhibit();
    void uninhibit();

    QString m_reason;
    bool m_wanted = false;
    bool m_asking = false; // an Inhibit call has no answer yet
    std::optional<uint> m_cookie;
};
