#include "lesson_video/wakelock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QScopeGuard>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A screen saver on the test's own session bus, counting what it is asked.
class ScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;
    uint nextCookie = 41;

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        Q_UNUSED(application)
        calls.append(u"Inhibit "_s + reason);
        return ++nextCookie;
    }
    void UnInhibit(uint cookie) { calls.append(u"UnInhibit %1"_s.arg(cookie)); }
};

} // namespace

// The display stays awake while a video plays: requests to the desktop's
// screen saver, and nothing at all without a session bus.
class TestWakeLock : public QObject
{
    Q_OBJECT
private slots:
    void heldThenReleased()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("needs a session bus (run under dbus-run-session)");
        ScreenSaver saver;
        QVERIFY(bus.registerObject(u"/org/freedesktop/ScreenSaver"_s, &saver, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(u"org.freedesktop.ScreenSaver"_s));

        WakeLock lock(u"Playing a lesson video"_s);
        lock.setHeld(true);
        QTRY_VERIFY(lock.isGranted());
        QCOMPARE(saver.calls, QStringList{u"Inhibit Playing a lesson video"_s});
        lock.setHeld(false);
        QVERIFY(!lock.isGranted());
        QTRY_COMPARE(saver.calls.size(), 2);
        QCOMPARE(saver.calls.last(), u"UnInhibit 42"_s);

        // Released before the answer came: released as soon as it comes.
        lock.setHeld(true);
        lock.setHeld(false);
        QTRY_COMPARE(saver.calls.size(), 4);
        QCOMPARE(saver.calls.last(), u"UnInhibit 43"_s);
        QVERIFY(!lock.isGranted());

        // Going away releases too.
        {
            WakeLock playing(u"again"_s);
            playing.setHeld(true);
            QTRY_VERIFY(playing.isGranted());
        }
        QTRY_COMPARE(saver.calls.last(), u"UnInhibit 44"_s);
        bus.unregisterService(u"org.freedesktop.ScreenSaver"_s);
        bus.unregisterObject(u"/org/freedesktop/ScreenSaver"_s);
    }

    void goneBeforeTheAnswerStillReleases()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("needs a session bus (run under dbus-run-session)");
        ScreenSaver saver;
        QVERIFY(bus.registerObject(u"/org/freedesktop/ScreenSaver"_s, &saver, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(u"org.freedesktop.ScreenSaver"_s));
        const auto unregister = qScopeGuard([&bus] {
            bus.unregisterService(u"org.freedesktop.ScreenSaver"_s);
            bus.unregisterObject(u"/org/freedesktop/ScreenSaver"_s);
        });

        // The view closes while the request is on its way: the cookie the
        // screen saver grants afterwards is handed back all the same.
        {
            WakeLock lock(u"closed at once"_s);
            lock.setHeld(true);
            QVERIFY(lock.isAsking());
        }
        QTRY_COMPARE(saver.calls, (QStringList{u"Inhibit closed at once"_s, u"UnInhibit 42"_s}));
    }

    void noScreenSaverNoGrant()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus (run under dbus-run-session)");
        WakeLock lock(u"nobody listens"_s);
        lock.setHeld(true);
        QVERIFY(lock.isAsking());
        // The bus answers for the missing service.
        QTRY_VERIFY(!lock.isAsking());
        QVERIFY(!lock.isGranted());
        QVERIFY(lock.isHeld());
    }

    void noBusDoesNothing()
    {
        if (QDBusConnection::sessionBus().isConnected())
            QSKIP("a session bus is there (the no-bus run sets a dead address)");
        WakeLock lock(u"no bus"_s);
        lock.setHeld(true);
        // Nothing was asked, so no answer can come.
        QVERIFY(!lock.isAsking());
        QVERIFY(!lock.isGranted());
        lock.setHeld(false);
    }
};

QTEST_MAIN(TestWakeLock)
#include "tst_wakelock.moc"
