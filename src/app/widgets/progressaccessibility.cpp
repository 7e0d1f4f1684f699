/*
 * Gives ProgressValue and ProgressRing items an accessibility interface that reports a progress
 * bar with a readable value. install() registers the factory, which Qt then calls for objects that
 * need an interface.
 */
#include "progressaccessibility.h"

#include "progressring.h"
#include "progressvalue.h"

#include <QtQuick/private/qaccessiblequickitem_p.h>

namespace {

class ProgressItemAccessible : public QAccessibleQuickItem
{
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Answered here because the base class offers values only for some roles; the cast picks
        // the right base before the type is lost in void.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleQuickItem::interface_cast(type);
    }
    QAccessible::Role role() const override { return QAccessible::ProgressBar; }
    // Read-only: a screen reader cannot move the learner's progress.
    void setCurrentValue(const QVariant &) override {}
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleQuickItem::actionNames();
        names.removeAll(increaseAction());
        names.removeAll(decreaseAction());
        return names;
    }
    void doAction(const QString &name) override
    {
        // Other actions, such as focusing, still reach the base class.
        if (name != increaseAction() && name != decreaseAction())
            QAccessibleQuickItem::doAction(name);
    }
};

QAccessibleInterface *progressFactory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    // Null means "not mine", and Qt goes on to the next factory.
    if (!item || !(qobject_cast<ProgressValue *>(item) || qobject_cast<ProgressRing *>(item)))
        return nullptr;
    return new ProgressItemAccessible(item);
}

} // namespace

void ProgressAccessibility::install()
{
    // Installed last, so consulted before the toolkit's own factory.
    QAccessible::installFactory(&progressFactory);
}
