/*
 * Chooses what assistive tools see for certain Quick items. The factory gives progress items a
 * read-only value face, gives items with an attached AccessibleRole that role, and leaves the
 * others to the remaining factories.
 */
#include "accessiblefaces.h"

#include "accessiblerole.h"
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
        // The caller gets a bare void pointer, so it must be cast to the value base first; that
        // base need not sit at the object's own address.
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
        // Dropped here too, since a client can ask for an action that actionNames() does not list.
        if (name != increaseAction() && name != decreaseAction())
            QAccessibleQuickItem::doAction(name);
    }
};

class RoleAccessible : public QAccessibleQuickItem
{
public:
    RoleAccessible(QQuickItem *item, AccessibleRole *role) : QAccessibleQuickItem(item), m_role(role) {}
    QAccessible::Role role() const override
    {
        // The attached object may be gone before this interface; the QPointer is then null and the
        // item's own role answers.
        return m_role ? QAccessible::Role(m_role->role()) : QAccessibleQuickItem::role();
    }

private:
    QPointer<AccessibleRole> m_role;
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item)
        return nullptr;
    // Tested first, so a progress item stays a progress bar even with an AccessibleRole attached.
    if (qobject_cast<ProgressValue *>(item) || qobject_cast<ProgressRing *>(item))
        return new ProgressItemAccessible(item);
    // Passing false only looks the attached object up; true would create one on every item asked
    // about.
    if (auto *role = qobject_cast<AccessibleRole *>(qmlAttachedPropertiesObject<AccessibleRole>(item, false)))
        return new RoleAccessible(item, role);
    return nullptr;
}

} // namespace

void AccessibleFaces::install()
{
    // The factory installed last is asked first.
    QAccessible::removeFactory(&factory);
    // Qt ignores a factory it already holds, so the removal is what moves this one to the end.
    QAccessible::installFactory(&factory);
}
