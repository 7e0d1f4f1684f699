#pragma once

// What the screen-reader tests share: the toolkit's bridge switched on as a
// screen reader's would, and the accessibility tree walked.

#include <QAccessible>
#include <QList>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace AccessibilityTesting {

// What a screen reader's bridge does when it starts: without it the toolkit
// sends no accessibility events at all. False when there is no bridge.
inline bool activateBridge()
{
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform)
        return false;
    platform->setActive(true);
    return QAccessible::isActive();
}

// Every node below iface, depth first.
inline void collect(QAccessibleInterface *iface, QList<QAccessibleInterface *> &out)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child)
            continue;
        out.append(child);
        collect(child, out);
    }
}

} // namespace AccessibilityTesting
