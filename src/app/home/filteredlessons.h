#pragma once

#include "app/home/lessonlistmodel.h"
#include "catalog/qmlcatalog.h"

#include <QPointer>
#include <QtQmlIntegration>

#include "progress/storelink.h"

// The catalog's lessons, in catalog order, that one of the store's sets
// holds. Follows the store: a lesson added to or taken from the set is one
// row inserted or removed.
class FilteredLessons : public LessonListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QmlCatalog *catalog READ catalog WRITE setCatalog NOTIFY inputsChanged)
    Q_PROPERTY(LearningProgress *progress READ progress WRITE setProgress NOTIFY inputsChanged)
public:
    enum class Set { Favorites, Completed };
    FilteredLessons(Set set, QObject *parent);

    QmlCatalog *catalog() const { return m_catalog; }
    void setCatalog(QmlCatalog *catalog);
    LearningProgress *progress() const { return m_progress.get(); }
    void setProgress(LearningProgress *progress);

signals:
    void inputsChanged();

private:
    void refilter();

    Set m_set;
    QPointer<QmlCatalog> m_catalog;
    StoreLink m_progress;
};

// The favourite lessons in catalog order, whatever order they were marked in.
class FavoriteLessons : public FilteredLessons
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit FavoriteLessons(QObject *parent = nullptr) : FilteredLessons(Set::Favorites, parent) {}
};

// The completed lessons that the catalog has, in catalog order.
class CompletedLessons : public FilteredLessons
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit CompletedLessons(QObject *parent = nullptr) : FilteredLessons(Set::Completed, parent) {}
};
