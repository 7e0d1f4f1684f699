/*
 * Filters the catalog's lessons down to those the store marks as favourites. Both setters and the
 * store's changed signal lead to recompute, which rebuilds the whole list and announces it.
 */
#include "favoritelessons.h"

#include "qmlcatalog.h"
#include "learningprogress.h"

#include <QSet>

FavoriteLessons::FavoriteLessons(QObject *parent) : QObject(parent) {}

void FavoriteLessons::setCatalog(QmlCatalog *catalog)
{
    if (catalog == m_catalog)
        return;
    m_catalog = catalog;
    emit inputsChanged();
    recompute();
}

void FavoriteLessons::setProgress(LearningProgress *progress)
{
    if (progress == m_progress)
        return;
    // Otherwise the former store would keep triggering recompute.
    disconnect(m_progressConnection);
    m_progress = progress;
    if (progress)
        m_progressConnection = connect(progress, &LearningProgress::changed, this, &FavoriteLessons::recompute);
    emit inputsChanged();
    recompute();
}

void FavoriteLessons::recompute()
{
    m_lessons.clear();
    if (m_catalog && m_progress) {
        const QStringList favorites = m_progress->favorites();
        const QSet<QString> favoriteSet(favorites.cbegin(), favorites.cend());
        // Walking the catalog rather than the favourites gives catalog order and drops ids the
        // catalog lacks.
        for (const Lesson &lesson : m_catalog->catalog().lessons()) {
            if (favoriteSet.contains(lesson.id))
                m_lessons.append(QVariant::fromValue(lesson));
        }
    }
    emit updated();
}
