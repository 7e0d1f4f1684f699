#pragma once

#include <QAccessible>
#include <QMetaMethod>
#include <QString>

class QObject;

// What QML's Accessible.role, Accessible.name and Accessible.onPressAction
// set, for items made or reached from C++. The attached object is found
// through the type QML registers for it, so only public headers are
// needed; before the QtQuick module is loaded there is none, and these do
// nothing.
namespace AccessibleAttached {
// Gives the item that role and name, which puts it in the accessibility tree.
void describe(QObject *item, QAccessible::Role role, const QString &name);
// Calls the receiver's method (a signal or a slot without arguments) on the
// item's press action. False if it could not be connected.
bool onPress(QObject *item, QObject *receiver, const QMetaMethod &method);
}
