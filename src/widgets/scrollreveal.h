#pragma once

#include <QObject>
#include <QRectF>
#include <QtQmlIntegration>

// Where a scrolling view stands so that a box of its content shows: where
// it is when the box (with its margin) is already in view, else the least
// move that brings it in, never before `first` nor beyond `last`.
class ScrollReveal : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static qreal contentY(qreal current, qreal viewHeight, const QRectF &box, qreal margin, qreal first,
                                      qreal last);
};
