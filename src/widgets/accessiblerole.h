#pragma once

#include <QObject>
#include <QtQmlIntegration>

// The role screen readers are given for a control, set from QML as
// `AccessibleRole.role: Accessible.PageTab`; see AccessibleFaces.
class AccessibleRole : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(AccessibleRole)
    QML_UNCREATABLE("Attached to controls")
    Q_PROPERTY(int role READ role WRITE setRole NOTIFY roleChanged)
public:
    using QObject::QObject;

    int role() const { return m_role; }
    void setRole(int role);

    static AccessibleRole *qmlAttachedProperties(QObject *object);

signals:
    void roleChanged();

private:
    int m_role = 0;
};
