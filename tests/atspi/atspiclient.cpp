/*
 * Reads and operates another process's accessible tree with blocking D-Bus calls, each addressed
 * to a node by its service name and object path. The constructor asks the session bus for the
 * address of the separate accessibility bus and connects to it, so that bus must be up before a
 * client is made. attach then finds the application's root node, from which the searches, the
 * announcement filter and the ping work. Queries turn a failed call into an empty value, and
 * actions turn it into false. Keys and clicks go to the registry instead of the application.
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
const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString objectEvents = QStringLiteral("org.a11y.atspi.Event.Object");
// The limit holds for each call, so a search that visits many nodes can take far longer in all.
constexpr int callTimeoutMs = 10000;

// How the device event controller makes a key (its KeySynthType).
constexpr uint synthKeysym = 3;
// With this type and the next, the first argument of the event is a mask of modifiers, not a
// keysym.
constexpr uint lockModifiers = 5;
constexpr uint unlockModifiers = 6;

// Made from the object's address, so clients that exist at the same time have separate
// connections. The constructor and the destructor must arrive at the same name.
QString connectionName(const void *client)
{
    return QStringLiteral("atspi-client-%1").arg(quintptr(client));
}

} // namespace

// Qt D-Bus needs the metatype and both stream operators below before it can turn a reply into
// nodes.
Q_DECLARE_METATYPE(AtspiNode)

QDBusArgument &operator<<(QDBusArgument &argument, const AtspiNode &node)
{
    argument.beginStructure();
    argument << node.service << node.path;
    argument.endStructure();
    return argument;
}

// Reads the fields in the order they travel, name first and then path. Without beginStructure the
// two values could not be reached, as they lie inside a structure.
const QDBusArgument &operator>>(const QDBusArgument &argument, AtspiNode &node)
{
    argument.beginStructure();
    argument >> node.service >> node.path;
    argument.endStructure();
    return argument;
}

// The caller owns the launcher and must keep it as long as the bus is needed: destroying a
// QProcess kills its program. The same happens on the early returns below, which give null.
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
    // Allows ten seconds, asking about every 20 ms. Without a session bus the interface is null,
    // and the loop runs to the deadline.
    const QDeadlineTimer deadline(10000);
    while (!session || !session->isServiceRegistered(QStringLiteral("org.a11y.Bus"))) {
        if (deadline.hasExpired() || launcher->state() != QProcess::Running)
            return nullptr;
        QThread::msleep(20);
    }
    return launcher;
}

// m_bus starts as a connection that does not exist and stays that way when no address is given, so
// isConnected tells whether construction worked.
AtspiClient::AtspiClient() : m_bus(QString())
{
    // Both types are registered before any reply is decoded; children needs the list type.
    qDBusRegisterMetaType<AtspiNode>();
    qDBusRegisterMetaType<QList<AtspiNode>>();
    const QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(ask, QDBus::Block, callTimeoutMs);
    if (address.isValid())
        m_bus = QDBusConnection::connectToBus(address.value(), connectionName(this));
}

// Qt keeps named connections in a table of its own, so the name has to be removed there
// explicitly.
AtspiClient::~AtspiClient()
{
    QDBusConnection::disconnectFromBus(connectionName(this));
}

// Makes a single attempt without waiting, so a caller may repeat it until the application has
// joined the bus. On failure m_root is left as it was.
bool AtspiClient::attach(qint64 pid)
{
    if (!m_bus.isConnected())
        return false;
    const QStringList names = m_bus.interface()->registeredServiceNames().value();
    // Each connection has one unique name, beginning with a colon, and may have well-known names
    // too. Taking the unique ones looks at each connection once, and gives the form in which
    // signals name their sender.
    for (const QString &service : names) {
        if (!service.startsWith(u':'))
            continue;
        // If the connection has gone since the list was read, the reply is invalid and its value
        // is 0, which is not the process looked for.
        if (m_bus.interface()->servicePid(service).value() != uint(pid))
            continue;
        const AtspiNode candidate{service, QDBusObjectPath(rootPath)};
        // One process may hold several connections to the bus. The one wanted answers at the root
        // path with the application role; for others role gives an empty string.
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

// The name is a D-Bus property, not a method, so it is fetched through the standard Properties
// interface and arrives wrapped in a variant.
QString AtspiClient::name(const AtspiNode &node) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    call << accessibleInterface << QStringLiteral("Name");
    const QDBusReply<QDBusVariant> reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    return reply.isValid() ? reply.value().variant().toString() : QString();
}

QString AtspiClient::description(const AtspiNode &node) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    call << accessibleInterface << QStringLiteral("Description");
    const QDBusReply<QDBusVariant> reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    return reply.isValid() ? reply.value().variant().toString() : QString();
}

quint64 AtspiClient::states(const AtspiNode &node) const
{
    const QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(), accessibleInterface,
                                                            QStringLiteral("GetState"));
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    // The type has to be tested as well: an error reply can carry arguments too, namely its
    // message.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    const QList<uint> words = qdbus_cast<QList<uint>>(reply.arguments().first());
    quint64 mask = 0;
    // The states arrive as 32-bit words, lowest first: bit 0 of the second word becomes bit 32.
    // The words 0x02001000 and 0 give bits 25 and 12, showing and focused. Each word is widened
    // before the shift, and more than two are ignored, because shifting past the type's width is
    // undefined.
    for (qsizetype i = 0; i < std::min<qsizetype>(words.size(), 2); ++i)
        mask |= quint64(words.at(i)) << (32 * i);
    return mask;
}

QRect AtspiClient::extents(const AtspiNode &node) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(),
                                                      QStringLiteral("org.a11y.atspi.Component"),
                                                      QStringLiteral("GetExtents"));
    call << uint(0); // screen coordinates
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // The four numbers come as one structure, which Qt leaves undecoded, so they are taken out by
    // hand in the order sent.
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return QRect(x, y, width, height);
}

// An empty list means either a node without children or a call that failed.
QList<AtspiNode> AtspiClient::children(const AtspiNode &node) const
{
    const QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(), accessibleInterface,
                                                            QStringLiteral("GetChildren"));
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QList<AtspiNode>>(reply.arguments().first());
}

// Costs two calls for each node visited, and a third for its children if it is entered. Refusing
// large subtrees through descend is what keeps a search short.
std::optional<AtspiNode> AtspiClient::find(const std::function<bool(const QString &, const QString &)> &match,
                                           const std::function<bool(const QString &)> &descend) const
{
    if (m_root.isNull())
        return std::nullopt;
    QList<AtspiNode> queue{m_root};
    // The list grows while it is walked, so the size is read again on each turn. Nodes already
    // visited stay in front of the index, which gives breadth-first order without removing
    // anything.
    for (qsizetype next = 0; next < queue.size(); ++next) {
        // A copy, not a reference: appending the children may move the list's storage.
        const AtspiNode node = queue.at(next);
        const QString nodeRole = role(node);
        if (match(nodeRole, name(node)))
            return node;
        if (!descend || descend(nodeRole))
            queue.append(children(node));
    }
    return std::nullopt;
}

std::optional<AtspiNode> AtspiClient::findShown(
    const std::function<bool(const QString &, const QString &)> &match) const
{
    if (m_root.isNull())
        return std::nullopt;
    // Starts below the root, so the application node is neither matched nor required to be
    // showing.
    QList<AtspiNode> queue = children(m_root);
    for (qsizetype next = 0; next < queue.size(); ++next) {
        const AtspiNode node = queue.at(next);
        // What is hidden hides what it holds.
        if (!has(node, AtspiState::showing))
            continue;
        if (match(role(node), name(node)))
            return node;
        queue.append(children(node));
    }
    return std::nullopt;
}

std::optional<AtspiNode> AtspiClient::focused() const
{
    if (m_root.isNull())
        return std::nullopt;
    // Every focus scope around the focused control says it is focused too:
    // look for a focused node inside the last one found until there is none.
    std::optional<AtspiNode> found;
    QList<AtspiNode> queue = children(m_root);
    for (qsizetype next = 0; next < queue.size(); ++next) {
        const AtspiNode node = queue.at(next);
        // Read once and used for both tests below, which saves a call and judges the node by a
        // single answer.
        const quint64 state = states(node);
        if (state & (quint64(1) << AtspiState::focused)) {
            // The search narrows to this node: its children replace the queue, dropping the
            // siblings still waiting, and -1 becomes 0 at the loop's increment. If a focused scope
            // holds a focused button without children, found is first the scope, then the button,
            // and the emptied queue ends the loop.
            found = node;
            queue = children(node);
            next = -1;
            continue;
        }
        if (state & (quint64(1) << AtspiState::showing))
            queue.append(children(node));
    }
    return found;
}

// Looks the action up by name, since its index can differ from node to node. The result is the
// application's own answer to DoAction.
bool AtspiClient::press(const AtspiNode &node) const
{
    const QString actionInterface = QStringLiteral("org.a11y.atspi.Action");
    for (int index = 0; index < 8; ++index) {
        QDBusMessage ask = QDBusMessage::createMethodCall(node.service, node.path.path(), actionInterface,
                                                         QStringLiteral("GetName"));
        ask << index;
        const QDBusReply<QString> actionName = m_bus.call(ask, QDBus::Block, callTimeoutMs);
        // An empty name or an error is taken as the end of the node's actions. The bound of 8 ends
        // the loop even if names keep coming.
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

// Replaces the whole text of the node. A node that does not offer the editable text interface
// answers with an error, which gives false.
bool AtspiClient::setText(const AtspiNode &node, const QString &text) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(),
                                                      QStringLiteral("org.a11y.atspi.EditableText"),
                                                      QStringLiteral("SetTextContents"));
    call << text;
    const QDBusReply<bool> reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    return reply.isValid() && reply.value();
}

// Any normal reply counts as success, whatever it holds. On failure the bus's message is logged,
// because callers see only false.
bool AtspiClient::generate(const QString &method, const QVariantList &arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(registryService,
                                                      QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
                                                      QStringLiteral("org.a11y.atspi.DeviceEventController"), method);
    // The D-Bus signature follows from the C++ types in the list, int, string and unsigned, so
    // callers must pass exactly those. This is why key converts the keysym to int.
    call.setArguments(arguments);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qWarning("%s: %s", qPrintable(method), qPrintable(reply.errorMessage()));
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Sends up to three events: modifiers down, the key, modifiers up. Shift with Tab sends mask 1,
// then keysym 65289 (0xff09), then mask 1 again. Control and Shift together make 4 + 1 = 5.
// Modifiers other than Shift, Control and Alt are ignored.
bool AtspiClient::key(quint32 keysym, Qt::KeyboardModifiers modifiers) const
{
    // X modifier masks.
    int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= 1;
    if (modifiers & Qt::ControlModifier)
        mask |= 4;
    if (modifiers & Qt::AltModifier)
        mask |= 8;
    if (mask && !generate(QStringLiteral("GenerateKeyboardEvent"), {mask, QString(), lockModifiers}))
        return false;
    // The result is kept instead of returned at once, so that the modifiers are released even when
    // the key failed. Otherwise they would stay down for later input.
    const bool typed = generate(QStringLiteral("GenerateKeyboardEvent"), {int(keysym), QString(), synthKeysym});
    if (mask && !generate(QStringLiteral("GenerateKeyboardEvent"), {mask, QString(), unlockModifiers}))
        return false;
    return typed;
}

bool AtspiClient::click(const QPoint &screen) const
{
    // "b1c" is a click of button 1, press and release together. The point is in screen pixels, as
    // extents returns them.
    return generate(QStringLiteral("GenerateMouseEvent"), {screen.x(), screen.y(), QStringLiteral("b1c")});
}

// Two steps are needed: registering the events with the registry, then subscribing to the D-Bus
// signals that carry them. The signals arrive through Qt's event loop, so the caller must let it
// run to hear anything.
bool AtspiClient::listenToAnnouncements()
{
    // The application reports these only once a listener has asked the
    // registry for them.
    for (const QString &event : {QStringLiteral("object:state-changed:showing"),
                                 QStringLiteral("object:property-change:accessible-name")}) {
        QDBusMessage call = QDBusMessage::createMethodCall(registryService, QStringLiteral("/org/a11y/atspi/registry"),
                                                          QStringLiteral("org.a11y.atspi.Registry"),
                                                          QStringLiteral("RegisterEvent"));
        call << event;
        if (m_bus.call(call, QDBus::Block, callTimeoutMs).type() != QDBusMessage::ReplyMessage)
            return false;
    }
    for (const QString &member : {QStringLiteral("StateChanged"), QStringLiteral("PropertyChange")}) {
        // The empty service and path match every sender and object; objectEvent does the
        // filtering.
        if (!m_bus.connect(QString(), QString(), objectEvents, member, this, SLOT(objectEvent(QDBusMessage))))
            return false;
    }
    return true;
}

// The tests that need only the message come first, since role and name each cost a blocking call
// to the application.
void AtspiClient::objectEvent(const QDBusMessage &message)
{
    // Both names are unique bus names, as attach accepts no other kind, so they can be compared
    // directly. Two arguments are required because both are read below.
    if (m_root.isNull() || message.service() != m_root.service || message.arguments().size() < 2)
        return;
    const QString detail = message.arguments().at(0).toString();
    // The second argument is 1 when the state is switched on, so an alert being hidden is passed
    // over.
    const bool shown = message.member() == u"StateChanged" && detail == u"showing"
                       && message.arguments().at(1).toInt() == 1;
    const bool renamed = message.member() == u"PropertyChange" && detail == u"accessible-name";
    if (!shown && !renamed)
        return;
    const AtspiNode node{message.service(), QDBusObjectPath(message.path())};
    // Qt names the role "alert message".
    if (const QString nodeRole = role(node); nodeRole != u"alert" && nodeRole != u"alert message")
        return;
    // The text is what the node is called now, not what the event carried. Only the last entry is
    // compared: A, A is kept as A, while A, B, A is kept in full. After clearAnnouncements the
    // same text is heard again.
    const QString text = name(node);
    // A shown alert is often renamed at once: heard once.
    if (!text.isEmpty() && (m_announcements.isEmpty() || m_announcements.constLast() != text))
        m_announcements.append(text);
}

// Makes the call itself instead of using role, whose empty string would not tell a missing answer
// from an empty one.
double AtspiClient::ping() const
{
    QElapsedTimer timer;
    timer.start();
    const QDBusMessage call = QDBusMessage::createMethodCall(m_root.service, m_root.path.path(), accessibleInterface,
                                                            QStringLiteral("GetRoleName"));
    const QDBusReply<QString> reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    if (!reply.isValid())
        return -1;
    // Nanoseconds to milliseconds: 2500000 becomes 2.5. A ping without an answer has returned
    // already, so it does not enter the worst time.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    m_worstPing = std::max(m_worstPing, ms);
    return ms;
}
