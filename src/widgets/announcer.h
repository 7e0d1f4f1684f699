#pragma once

#include <QObject>
#include <QtQmlIntegration>

#include <QQuickItem>

// Makes screen readers speak an item that has just appeared or changed,
// such as the empty state after a search or a snack bar. The item should
// carry the alert role and its text as accessible name.
class Announcer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Reports the item as shown again and its name as changed: AT-SPI
    // readers present alerts when they are shown.
    Q_INVOKABLE static void announce(QQuickItem *item);
};
