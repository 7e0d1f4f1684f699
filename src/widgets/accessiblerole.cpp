#include "widgets/accessiblerole.h"

#include "widgets/accessiblefaces.h"

AccessibleRole *AccessibleRole::qmlAttachedProperties(QObject *object)
{
    // Created once the toolkit's own factory is in place.
    AccessibleFaces::install();
    return new AccessibleRole(object);
}

void AccessibleRole::setRole(int role)
{
    if (role == m_role)
        return;
    m_role = role;
    emit roleChanged();
}
