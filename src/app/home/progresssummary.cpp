/*
 * Hands the catalog and the store on to three nested models and computes the overall completion
 * itself. Both setters supply the models first and recount last; after that, completedChanged
 * triggers further recounts.
 */
#include "app/home/progresssummary.h"

#include "catalog/qmlcatalog.h"
#include "progress/learningprogress.h"

ProgressSummary::ProgressSummary(QObject *parent) : QObject(parent) {}

void ProgressSummary::setCatalog(QmlCatalog *catalog)
{
    if (catalog == m_catalog)
        return;
    m_catalog = catalog;
    const Catalog *data = catalog ? &catalog->catalog() : nullptr;
    m_sections.setCatalog(data);
    m_quizResults.setCatalog(data);
    m_completedLessons.setCatalog(catalog);
    emit inputsChanged();
    recount();
}

void ProgressSummary::setProgress(LearningProgress *progress)
{
    if (!m_progress.reset(progress))
        return;
    m_sections.setProgress(progress);
    m_quizResults.setProgress(progress);
    m_completedLessons.setProgress(progress);
    m_progress.follow(&LearningProgress::completedChanged, this, &ProgressSummary::recount);
    emit inputsChanged();
    recount();
}

int ProgressSummary::percentOf(int done, int total)
{
    // In integers: 23 of 40 is exactly 57.5 %, but 0.575 * 100 in doubles is
    // 57.4999… and would round down.
    if (total <= 0 || done <= 0)
        return 0;
    // Adding half the divisor rounds to nearest: 23 of 40 gives 4640 / 80 = 58, and 1 of 3 gives
    // 203 / 6 = 33. In 64 bits, done * 200 cannot overflow.
    return int((qint64(done) * 200 + total) / (qint64(total) * 2));
}

void ProgressSummary::recount()
{
    m_lessonCount = m_completedCount = 0;
    if (m_catalog && m_progress) {
        // Completed ids that the catalog lacks are not counted, so the ratio stays within 0 and 1.
        for (const Lesson &lesson : m_catalog->catalog().lessons()) {
            ++m_lessonCount;
            m_completedCount += m_progress->isCompleted(lesson.id) ? 1 : 0;
        }
    }
    m_ratio = m_lessonCount > 0 ? double(m_completedCount) / m_lessonCount : 0.0;
    m_percent = percentOf(m_completedCount, m_lessonCount);
    emit updated();
}
