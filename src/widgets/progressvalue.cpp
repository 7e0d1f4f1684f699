/*
 * Keeps a progress value between 0 and 1 and reports real changes, first to QML, then to
 * accessibility clients.
 */
#include "widgets/progressvalue.h"

#include "widgets/accessiblefaces.h"

#include <QAccessible>

ProgressValue::ProgressValue(QQuickItem *parent) : QQuickItem(parent)
{
    AccessibleFaces::install();
}

void ProgressValue::setValue(qreal value)
{
    // Clamped before comparing, so 1.5 after 1 signals nothing.
    value = qBound<qreal>(0, value, 1);
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
}
