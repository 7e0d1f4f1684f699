#include "widgets/accessiblefaces.h"

#include "widgets/accessiblerole.h"
#include "widgets/progressring.h"
#include "widgets/progressvalue.h"

#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {

// Every item as the toolkit shows it, and disabled when it is: this
// toolkit leaves that out, so a greyed-out button read as usable.
class ItemAccessible : public QAccessibleQuickItem
{
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        if (item() && !item()->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        return state;
    }
};

class ProgressItemAccessible : public ItemAccessible
{
public:
    using ItemAccessible::ItemAccessible;

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return ItemAccessible::interface_cast(type);
    }
    QAccessible::Role role() const override { return QAccessible::ProgressBar; }
    // Read-only: a screen reader cannot move the learner's progress.
    void setCurrentValue(const QVariant &) override {}
    QStringList actionNames() const override
    {
        QStringList names = ItemAccessible::actionNames();
        names.removeAll(increaseAction());
        names.removeAll(decreaseAction());
        return names;
    }
    void doAction(const QString &name) override
    {
        if (name != increaseAction() && name != decreaseAction())
            ItemAccessible::doAction(name);
    }
};

class RoleAccessible : public ItemAccessible
{
public:
    RoleAccessible(QQuickItem *item, AccessibleRole *role) : ItemAccessible(item), m_role(role) {}
    QAccessible::Role role() const override
    {
        return m_role ? QAccessible::Role(m_role->role()) : ItemAccessible::role();
    }

private:
    QPointer<AccessibleRole> m_role;
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item)
        return nullptr;
    if (qobject_cast<ProgressValue *>(item) || qobject_cast<ProgressRing *>(item))
        return new ProgressItemAccessible(item);
    if (auto *role = qobject_cast<AccessibleRole *>(qmlAttachedPropertiesObject<AccessibleRole>(item, false)))
        return new RoleAccessible(item, role);
    // As the toolkit's own factory: only items that take part.
    if (!QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new ItemAccessible(item);
}

} // namespace

void AccessibleFaces::install()
{
    // The factory installed last is asked first.
    QAccessible::removeFactory(&factory);
    QAccessible::installFactory(&factory);
}
