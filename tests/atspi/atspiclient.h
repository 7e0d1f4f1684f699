#pragma once

// Drives another process's window as a screen reader does: through the
// accessibility bus (AT-SPI over D-Bus). Needs a session bus on which the
// accessibility bus is running (see startAccessibilityBus).

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct AtspiNode
{
    QString service;
    QDBusObjectPath path;
    bool isNull() const { return service.isEmpty(); }
    bool operator==(const AtspiNode &other) const { return service == other.service && path == other.path; }
};

// Bits of an AT-SPI state set.
namespace AtspiState {
inline constexpr int checked = 4;
inline constexpr int enabled = 8;
inline constexpr int focusable = 11;
inline constexpr int focused = 12;
inline constexpr int selected = 23;
inline constexpr int showing = 25;
}

// X keysyms of the keys a keyboard user presses.
namespace AtspiKey {
inline constexpr quint32 tab = 0xff09;
inline constexpr quint32 enter = 0xff0d;
inline constexpr quint32 escape = 0xff1b;
inline constexpr quint32 space = 0x20;
inline constexpr quint32 left = 0xff51;
inline constexpr quint32 up = 0xff52;
inline constexpr quint32 right = 0xff53;
inline constexpr quint32 down = 0xff54;
}

class AtspiClient : public QObject
{
    Q_OBJECT
public:
    // Starts the accessibility bus launcher on the session bus; false if it
    // never came up.
    static std::unique_ptr<QProcess> startAccessibilityBus();

    AtspiClient();
    ~AtspiClient() override;

    bool isConnected() const { return m_bus.isConnected(); }
    // The root of the application with that process id, once it is on the bus.
    bool attach(qint64 pid);

    QString role(const AtspiNode &node) const;
    QString name(const AtspiNode &node) const;
    QString description(const AtspiNode &node) const;
    // The node's state set as one mask of AtspiState bits; 0 when it did not answer.
    quint64 states(const AtspiNode &node) const;
    bool has(const AtspiNode &node, int state) const { return states(node) & (quint64(1) << state); }
    // On the screen, in pixels.
    QRect extents(const AtspiNode &node) const;
    QList<AtspiNode> children(const AtspiNode &node) const;
    // The first node, breadth first, that matches; nodes refused by descend
    // are matched but not entered.
    std::optional<AtspiNode> find(const std::function<bool(const QString &role, const QString &name)> &match,
                                  const std::function<bool(const QString &role)> &descend = {}) const;
    // The same among the nodes shown: the tree holds hidden items too, and a
    // screen reader reads what is shown.
    std::optional<AtspiNode> findShown(const std::function<bool(const QString &role, const QString &name)> &match) const;
    // The node that holds the keyboard focus, as a screen reader asks for
    // it: the focused one among the nodes shown.
    std::optional<AtspiNode> focused() const;
    // The accessible press action, as a screen reader's "activate".
    bool press(const AtspiNode &node) const;
    bool setText(const AtspiNode &node, const QString &text) const;

    // Input through the registry's device event controller, which makes it
    // on the display as a keyboard and a mouse would. A key is an X keysym;
    // modifiers are held down around it.
    bool key(quint32 keysym, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    bool click(const QPoint &screen) const;

    // What screen readers hear of alerts: from now on, every alert node of
    // the application that is shown or renamed is read and kept, in order.
    bool listenToAnnouncements();
    const QStringList &announcements() const { return m_announcements; }
    void clearAnnouncements() { m_announcements.clear(); }

    // A round trip answered by the application's UI thread, in milliseconds;
    // negative when it did not answer at all.
    double ping() const;
    double worstPing() const { return m_worstPing; }

private slots:
    void objectEvent(const QDBusMessage &message);

private:
    bool generate(const QString &method, const QVariantList &arguments) const;

    QDBusConnection m_bus;
    AtspiNode m_root;
    QStringList m_announcements;
    mutable double m_worstPing = 0;
};
