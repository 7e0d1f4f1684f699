/*
 * Turns a wish to keep the display on into one request and one matching release. setHeld() records
 * the wish in m_wanted and calls inhibit() or uninhibit(); m_cookie holds a value exactly while a
 * grant is in hand. Over the session bus the grant arrives later, so the reply handler compares it
 * with the wish as it stands by then and hands it back if the lock was released or destroyed
 * meanwhile.
 */
#include "lesson_video/wakelock.h"

#include "platform/displayawake.h"

#include <QCoreApplication>

#include <utility>

#ifndef Q_OS_WIN
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#endif

namespace {

#ifndef Q_OS_WIN
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

// Sends without waiting for an answer and uses no WakeLock member, so the reply handler can call
// it after the lock is destroyed.
void releaseCookie(uint cookie)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << cookie;
    bus.call(call, QDBus::NoBlock);
}
#endif

} // namespace

WakeLock::WakeLock(QString reason, QObject *parent) : QObject(parent), m_reason(std::move(reason)) {}

WakeLock::~WakeLock()
{
    m_wanted = false;
    uninhibit();
}

void WakeLock::setHeld(bool held)
{
    // A request that failed leaves m_wanted true, so another try takes setHeld(false) followed by
    // setHeld(true).
    if (held == m_wanted)
        return;
    m_wanted = held;
    if (held)
        inhibit();
    else
        uninhibit();
}

void WakeLock::inhibit()
{
    // Hold, release and hold again before the answer sends one Inhibit: the second hold stops
    // here, and the cookie is kept because m_wanted is true again when it arrives. The optional is
    // tested for presence, so a cookie of 0 still counts as granted.
    if (m_asking || m_cookie)
        return;
    // Windows takes the request from the process itself.
    if (DisplayAwake::available()) {
        if (DisplayAwake::hold(true)) {
            // There is no cookie on this path; the 1 merely marks the grant for isGranted() and
            // uninhibit().
            m_cookie = 1;
            emit grantedChanged();
        }
        return;
    }
#ifndef Q_OS_WIN
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << m_reason;
    m_asking = true;
    // The answer may come after the lock is gone: the watcher is the
    // application's, so that a cookie granted then is still handed back.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    // The watcher is also the context object: with the lock as context, its destruction would
    // disconnect the handler and the cookie would never be returned.
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
            [self = QPointer<WakeLock>(this)](QDBusPendingCallWatcher *answered) {
        answered->deleteLater();
        const QDBusPendingReply<uint> reply = *answered;
        if (self)
            self->m_asking = false;
        // No screen saver on this desktop: nothing to keep awake.
        if (reply.isError())
            return;
        if (!self) {
            releaseCookie(reply.value());
            return;
        }
        self->m_cookie = reply.value();
        // A listener may delete the lock during this signal, which is why self is tested again
        // below.
        emit self->grantedChanged();
        // Released while the answer was on its way.
        if (self && !self->m_wanted)
            self->uninhibit();
    });
#endif
}

void WakeLock::uninhibit()
{
    if (!m_cookie)
        return;
    // Emptied before the release and the signal, so listeners already see isGranted() as false and
    // a nested call returns early.
    const uint cookie = *std::exchange(m_cookie, std::nullopt);
    if (DisplayAwake::available())
        DisplayAwake::hold(false);
#ifndef Q_OS_WIN
    else
        releaseCookie(cookie);
#else
    Q_UNUSED(cookie);
#endif
    emit grantedChanged();
}
