#include "lesson_video/wakelock.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace {

#ifndef Q_OS_WIN
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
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
    if (held == m_wanted)
        return;
    m_wanted = held;
    if (held)
        inhibit();
    else
        uninhibit();
}

#ifdef Q_OS_WIN

void WakeLock::inhibit()
{
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    m_cookie = 1;
    emit grantedChanged();
}

void WakeLock::uninhibit()
{
    if (!m_cookie)
        return;
    SetThreadExecutionState(ES_CONTINUOUS);
    m_cookie.reset();
    emit grantedChanged();
}

#else

void WakeLock::inhibit()
{
    if (m_asking || m_cookie)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << m_reason;
    m_asking = true;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answered) {
        answered->deleteLater();
        m_asking = false;
        const QDBusPendingReply<uint> reply = *answered;
        // No screen saver on this desktop: nothing to keep awake.
        if (reply.isError())
            return;
        m_cookie = reply.value();
        emit grantedChanged();
        // Released while the answer was on its way.
        if (!m_wanted)
            uninhibit();
    });
}

void WakeLock::uninhibit()
{
    if (!m_cookie)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << *m_cookie;
    m_cookie.reset();
    if (bus.isConnected())
        bus.call(call, QDBus::NoBlock);
    emit grantedChanged();
}

#endif
