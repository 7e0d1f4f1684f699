#pragma once

#include <QObject>
#include <QtQmlIntegration>

// Opens web addresses in the system browser. Only http and https addresses
// are handed on; anything else, or a launcher that fails, ends in failed(),
// which is never emitted once the opener (and the screen owning it) is gone.
class LinkOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

    Q_INVOKABLE void open(const QString &address);

    static bool isWebAddress(const QString &address);

signals:
    void failed();
};
