/*
 * Sends three accessibility events in a row for one item, shown, renamed and alert, since bridges
 * differ in which they act on; a null or invisible item sends none.
 */
#include "widgets/announcer.h"

#include <QAccessible>
#include <QQuickItem>

void Announcer::announce(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return;
    QAccessibleEvent shown(item, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent named(item, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    // Other platforms' bridges read alerts from this one.
    QAccessibleEvent alert(item, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
