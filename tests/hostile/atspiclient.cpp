/*
 * Reads and operates another process's widgets through blocking D-Bus calls, one round trip per
 * question. The constructor asks the session bus for the address of the accessibility bus and
 * opens a second connection to it, which all later calls use. attach() has to succeed before
 * find() or ping() are of use, since both begin at the root it stores. A node is just a service
 * name and an object path, so the widget behind it may be gone by the next call. Failures come
 * back as an empty string or list, false, or a negative time.
 */
#include "atspiclient.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace {

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
constexpr int callTimeoutMs = 10000;

} // namespace

Q_DECLARE_METATYPE(AtspiNode)

QDBusArgument &operator<<(QDBusArgument &argument, const AtspiNode &node)
{
    // On the wire this is the signature (so), a string and an object path. The order of the fields
    // here is that signature, so it has to stay the same as in the reading operator.
    argument.beginStructure();
    argument << node.service << node.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, AtspiNode &node)
{
    argument.beginStructure();
    argument >> node.service >> node.path;
    argument.endStructure();
    return argument;
}

// The caller owns the process and must keep it for as long as the bus is needed, because
// destroying a QProcess kills its child. The early returns after a successful start end the
// launcher in the same way.
std::unique_ptr<QProcess> AtspiClient::startAccessibilityBus()
{
    auto launcher = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No desktop settings daemon here.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    launcher->setProcessEnvironment(environment);
    launcher->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launcher->start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    if (!launcher->waitForStarted())
        return nullptr;
    // The application asks for the bus once, when it starts: wait until it is there.
    QDBusConnectionInterface *session = QDBusConnection::sessionBus().interface();
    // With a look every 20 ms, this allows about 500 looks before giving up.
    const QDeadlineTimer deadline(10000);
    while (!session || !session->isServiceRegistered(QStringLiteral("org.a11y.Bus"))) {
        if (deadline.hasExpired() || launcher->state() != QProcess::Running)
            return nullptr;
        QThread::msleep(20);
    }
    return launcher;
}

// m_bus begins unconnected and stays so when the address can't be fetched. Nothing is thrown, so
// callers have to check isConnected().
AtspiClient::AtspiClient() : m_bus(QString())
{
    // Needed before the first GetChildren reply is decoded. The element goes first, because the
    // list's signature, a(so), is built from it.
    qDBusRegisterMetaType<AtspiNode>();
    qDBusRegisterMetaType<QList<AtspiNode>>();
    const QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(ask, QDBus::Block, callTimeoutMs);
    if (address.isValid())
        m_bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("hostile-atspi"));
}

// Connection names are shared by the whole process, so this closes the connection for whoever else
// uses the name. Keep to one client at a time.
AtspiClient::~AtspiClient()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("hostile-atspi"));
}

// Searches the bus for a connection that belongs to the process and serves an application root. On
// failure m_root is left as it was, so the call can be repeated while the application is still
// starting.
bool AtspiClient::attach(qint64 pid)
{
    if (!m_bus.isConnected())
        return false;
    const QStringList names = m_bus.interface()->registeredServiceNames().value();
    for (const QString &service : names) {
        // Each connection has one unique name, which starts with a colon. Skipping the well-known
        // names avoids asking the same connection twice.
        if (!service.startsWith(u':'))
            continue;
        // A connection that closed since the listing yields 0 here, which matches no real process
        // id.
        if (m_bus.interface()->servicePid(service).value() != uint(pid))
            continue;
        const AtspiNode candidate{service, QDBusObjectPath(rootPath)};
        // One process can hold several connections to the bus; the role tells which of them
        // answers for the application.
        if (role(candidate) == u"application") {
            m_root = candidate;
            return true;
        }
    }
    return false;
}

QString AtspiClient::role(const AtspiNode &node) const
{
    const QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(), accessibleInterface,
                                                            QStringLiteral("GetRoleName"));
    const QDBusReply<QString> reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    return reply.isValid() ? reply.value() : QString();
}

// Name is a property rather than a method, so it is read through the standard Properties interface
// and arrives wrapped in a variant that has to be opened first.
QString AtspiClient::name(const AtspiNode &node) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    call << accessibleInterface << QStringLiteral("Name");
    const QDBusReply<QDBusVariant> reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    return reply.isValid() ? reply.value().variant().toString() : QString();
}

QList<AtspiNode> AtspiClient::children(const AtspiNode &node) const
{
    const QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(), accessibleInterface,
                                                            QStringLiteral("GetChildren"));
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    // An error reply can carry arguments too, namely its message text, so the type is checked
    // before the first argument is decoded as a list.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QList<AtspiNode>>(reply.arguments().first());
}

std::optional<AtspiNode> AtspiClient::find(const std::function<bool(const QString &, const QString &)> &match,
                                           const std::function<bool(const QString &)> &descend) const
{
    if (m_root.isNull())
        return std::nullopt;
    QList<AtspiNode> queue{m_root};
    // The list serves as the queue: next moves forward and nothing is removed, while children are
    // appended behind it. That gives the breadth-first order.
    for (qsizetype next = 0; next < queue.size(); ++next) {
        // A copy rather than a reference, because the append below may move the list's storage.
        const AtspiNode node = queue.at(next);
        const QString nodeRole = role(node);
        if (match(nodeRole, name(node)))
            return node;
        if (!descend || descend(nodeRole))
            queue.append(children(node));
    }
    return std::nullopt;
}

// Actions are addressed by index but recognised by name, so the indexes are tried in turn. If 0 is
// called "SetFocus" and 1 "Press", action 1 is performed. An error or an empty name is taken as
// the end of the list.
bool AtspiClient::press(const AtspiNode &node) const
{
    const QString actionInterface = QStringLiteral("org.a11y.atspi.Action");
    for (int index = 0; index < 8; ++index) {
        QDBusMessage ask = QDBusMessage::createMethodCall(node.service, node.path.path(), actionInterface,
                                                         QStringLiteral("GetName"));
        ask << index;
        const QDBusReply<QString> actionName = m_bus.call(ask, QDBus::Block, callTimeoutMs);
        if (!actionName.isValid() || actionName.value().isEmpty())
            return false;
        if (actionName.value() != u"Press")
            continue;
        QDBusMessage act = QDBusMessage::createMethodCall(node.service, node.path.path(), actionInterface,
                                                         QStringLiteral("DoAction"));
        act << index;
        const QDBusReply<bool> done = m_bus.call(act, QDBus::Block, callTimeoutMs);
        return done.isValid() && done.value();
    }
    return false;
}

// False stands both for a call that failed and for a widget that declined the text.
bool AtspiClient::setText(const AtspiNode &node, const QString &text) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(),
                                                      QStringLiteral("org.a11y.atspi.EditableText"),
                                                      QStringLiteral("SetTextContents"));
    call << text;
    const QDBusReply<bool> reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    return reply.isValid() && reply.value();
}

double AtspiClient::ping() const
{
    QElapsedTimer timer;
    timer.start();
    const QDBusMessage call = QDBusMessage::createMethodCall(m_root.service, m_root.path.path(), accessibleInterface,
                                                            QStringLiteral("GetRoleName"));
    const QDBusReply<QString> reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    if (!reply.isValid())
        return -1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Reached by answered pings alone, so a timeout shows in the return value of ping() and not in
    // worstPing().
    m_worstPing = std::max(m_worstPing, ms);
    return ms;
}
