/*
 * Gives QML a read-only list of favourite lessons, computed from a catalog and a store that are
 * set as properties. A rebuild without both inputs leaves the list empty.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQmlIntegration>

#include "qmlcatalog.h"
#include "learningprogress.h"

// The favourite lessons in catalog order, whatever order they were marked in.
class FavoriteLessons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QmlCatalog *catalog READ catalog WRITE setCatalog NOTIFY inputsChanged)
    Q_PROPERTY(LearningProgress *progress READ progress WRITE setProgress NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList lessons READ lessons NOTIFY updated)
public:
    explicit FavoriteLessons(QObject *parent = nullptr);

    QmlCatalog *catalog() const { return m_catalog; }
    void setCatalog(QmlCatalog *catalog);
    LearningProgress *progress() const { return m_progress; }
    void setProgress(LearningProgress *progress);
    QVariantList lessons() const { return m_lessons; }

signals:
    void inputsChanged();
    void updated();

private:
    void recompute();

    // Not owned: a QPointer turns null when its object is destroyed, which recompute tests for.
    QPointer<QmlCatalog> m_catalog;
    QPointer<LearningProgress> m_progress;
    QMetaObject::Connection m_progressConnection;
    // Holds the lessons by value, not as pointers into the catalog.
    QVariantList m_lessons;
};
