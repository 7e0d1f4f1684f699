/*
 * Sets the QtQuick Accessible attached properties from C++ without naming their class, which is
 * reached through the meta-object system. Both entry points fetch the cached lookup, then the
 * item's attached object, and do nothing if either is missing.
 */
#include "widgets/accessibleattached.h"

#include <QMetaProperty>
#include <QMetaType>
#include <QObject>
#include <QtQml/qqml.h>

namespace {

// The attached type's parts, looked up once: a page of a thousand hotspots
// names each of them.
struct AttachedType
{
    const QMetaObject *type = nullptr;
    QQmlAttachedPropertiesFunc make = nullptr;
    QMetaProperty role, name;
    QMetaMethod pressAction;

    static const AttachedType *get()
    {
        static AttachedType found;
        if (!found.type) {
            // Registered by the QtQuick module under the class's own name.
            const QMetaObject *type = QMetaType::fromName("QQuickAccessibleAttached*").metaObject();
            // Not registered yet: nothing is cached, so the next call looks again.
            if (!type)
                return nullptr;
            found.make = qmlAttachedPropertiesFunction(nullptr, type);
            // A name that isn't found gives index -1 and an invalid property or method, on which
            // write() fails harmlessly and isValid() is false.
            found.role = type->property(type->indexOfProperty("role"));
            found.name = type->property(type->indexOfProperty("name"));
            found.pressAction = type->method(type->indexOfSignal("pressAction()"));
            // Set last, as it marks the lookup as done.
            found.type = type;
        }
        return found.make ? &found : nullptr;
    }
    // The true argument creates the attached object if the item has none yet.
    QObject *of(QObject *item) const { return item ? qmlAttachedPropertiesObject(item, make, true) : nullptr; }
};

} // namespace

void AccessibleAttached::describe(QObject *item, QAccessible::Role role, const QString &name)
{
    const AttachedType *type = AttachedType::get();
    if (QObject *attached = type ? type->of(item) : nullptr) {
        type->role.write(attached, QVariant::fromValue(role));
        type->name.write(attached, name);
    }
}

bool AccessibleAttached::onPress(QObject *item, QObject *receiver, const QMetaMethod &method)
{
    const AttachedType *type = AttachedType::get();
    QObject *attached = type ? type->of(item) : nullptr;
    // Each successful call adds a connection, so connecting the same method twice makes it run
    // twice per press. The result tells whether the connection was made.
    return attached && receiver && type->pressAction.isValid() && method.isValid()
        && QObject::connect(attached, type->pressAction, receiver, method);
}
