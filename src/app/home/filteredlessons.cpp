#include "app/home/filteredlessons.h"

#include "progress/learningprogress.h"

FilteredLessons::FilteredLessons(Set set, QObject *parent) : LessonListModel(parent), m_set(set) {}

void FilteredLessons::setCatalog(QmlCatalog *catalog)
{
    if (catalog == m_catalog)
        return;
    // Rows point into the catalog: drop them before it changes.
    setLessons({});
    m_catalog = catalog;
    emit inputsChanged();
    refilter();
}

void FilteredLessons::setProgress(LearningProgress *progress)
{
    if (!m_progress.reset(progress))
        return;
    // Before the rows' own connections: a lesson leaving the set is removed
    // at once, not first redrawn as changed.
    m_progress.follow(m_set == Set::Favorites ? &LearningProgress::favoritesChanged : &LearningProgress::completedChanged,
                      this, &FilteredLessons::refilter);
    LessonListModel::setProgress(progress);
    emit inputsChanged();
    refilter();
}

void FilteredLessons::refilter()
{
    QList<const Lesson *> lessons;
    if (m_catalog && m_progress) {
        for (const Lesson &lesson : m_catalog->catalog().lessons()) {
            const bool kept = m_set == Set::Favorites ? m_progress->isFavorite(lesson.id)
                                                      : m_progress->isCompleted(lesson.id);
            if (kept)
                lessons.append(&lesson);
        }
    }
    setLessons(lessons);
}
