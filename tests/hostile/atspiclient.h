#pragma once

// Drives another process's window as a screen reader does: through the
// accessibility bus (AT-SPI over D-Bus). Needs a session bus on which the
// accessibility bus is running (see startAccessibilityBus).

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct AtspiNode
{
    QString service;
    QDBusObjectPath path;
    bool isNull() const { return service.isEmpty(); }
};

class AtspiClient
{
public:
    // Starts the accessibility bus launcher on the session bus; false if it
    // never came up.
    static std::unique_ptr<QProcess> startAccessibilityBus();

    AtspiClient();
    ~AtspiClient();

    bool isConnected() const { return m_bus.isConnected(); }
    // The root of the application with that process id, once it is on the bus.
    bool attach(qint64 pid);

    QString role(const AtspiNode &node) const;
    QString name(const AtspiNode &node) const;
    QList<AtspiNode> children(const AtspiNode &node) const;
    // The first node, breadth first, that matches; nodes refused by descend
    // are matched but not entered.
    std::optional<AtspiNode> find(const std::function<bool(const QString &role, const QString &name)> &match,
                                  const std::function<bool(const QString &role)> &descend = {}) const;
    // The accessible press action, as a screen reader's "activate".
    bool press(const AtspiNode &node) const;
    bool setText(const AtspiNode &node, const QString &text) const;

    // A round trip answered by the application's UI thread, in milliseconds;
    // negative when it did not answer at all.
    double ping() const;
    double worstPing() const { return m_worstPing; }

private:
    QDBusConnection m_bus;
    AtspiNode m_root;
    mutable double m_worstPing = 0;
};
