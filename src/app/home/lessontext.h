#pragma once

#include "catalog/coursemodel.h"

#include <QObject>
#include <QtQmlIntegration>

// Texts derived from a lesson for its row.
class LessonText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // "{n} videos · {n} interactive pages", leaving out a zero count.
    static QString detailLine(const Lesson &lesson, const QString &language);
    Q_INVOKABLE QString detailLine(const QVariant &lesson, const QString &language) const;
};
