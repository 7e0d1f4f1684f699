/*
 * Runs the application inside the test process: the constructor prepares and loads it, and the
 * queries then walk the live item tree or read its state through Qt properties. If the main window
 * does not load, m_window stays null and the lookups answer with null or an empty string.
 */
#include "apprunner.h"

#include "app/applaunch.h"

#include <QMetaEnum>
#include <QTest>

namespace {

// Goes depth first, a parent before its children, so matches come in tree order. A null item adds
// nothing, which covers a window that did not load.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (!item)
        return;
    if (item->objectName() == name)
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, name, out);
}

} // namespace

AppRunner::AppRunner(const QString &bundleRoot, const QString &configHome)
{
    // Set before the application is prepared, so that its settings are looked up in the test's
    // folder. The variable belongs to the whole process and outlasts this runner.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    AppLaunch::prepare(bundleRoot);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    if (AppLaunch::loadMainWindow(*m_engine, bundleRoot))
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
}

AppRunner::~AppRunner()
{
    m_engine.reset();
}

QQuickItem *AppRunner::find(const QString &objectName) const
{
    QList<QQuickItem *> found;
    collect(root(), objectName, found);
    return found.isEmpty() ? nullptr : found.first();
}

QQuickItem *AppRunner::findVisible(const QString &objectName) const
{
    QList<QQuickItem *> found;
    collect(root(), objectName, found);
    for (QQuickItem *item : found)
        if (item->isVisible())
            return item;
    return nullptr;
}

QQuickItem *AppRunner::root() const
{
    if (!m_window)
        return nullptr;
    // Popups and menus live in the overlay, beside the content item.
    QQuickItem *item = m_window->contentItem();
    while (item->parentItem())
        item = item->parentItem();
    return item;
}

QObject *AppRunner::appState() const
{
    return m_window ? m_window->property("appState").value<QObject *>() : nullptr;
}

QObject *AppRunner::progress() const
{
    QObject *state = appState();
    return state ? state->property("progress").value<QObject *>() : nullptr;
}

QString AppRunner::status() const
{
    QObject *state = appState();
    if (!state)
        return {};
    // Turns the enum value into its key, such as "Ready", so that tests can compare names.
    const QMetaProperty property = state->metaObject()->property(state->metaObject()->indexOfProperty("status"));
    return QString::fromLatin1(property.enumerator().valueToKey(property.read(state).toInt()));
}

void AppRunner::click(QQuickItem *item)
{
    // On a null item this marks the test as failed but returns from click() only; the caller runs
    // on.
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

QStringList StartupLines::lines() const
{
    return m_capture->startupLines();
}

void StartupLines::clear()
{
    m_capture->clear();
}
