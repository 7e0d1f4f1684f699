#include "progresssummary.h"

#include "qmlcatalog.h"
#include "learningprogress.h"

#include <QHash>
#include <QSet>

ProgressSummary::ProgressSummary(QObject *parent) : QObject(parent) {}

void ProgressSummary::setCatalog(QmlCatalog *catalog)
{
    if (catalog == m_catalog)
        return;
    m_catalog = catalog;
    emit inputsChanged();
    recompute();
}

void ProgressSummary::setProgress(LearningProgress *progress)
{
    if (progress == m_progress)
        return;
    disconnect(m_progressConnection);
    m_progress = progress;
    if (progress)
        m_progressConnection = connect(progress, &LearningProgress::changed, this, &ProgressSummary::recompute);
    emit inputsChanged();
    recompute();
}

int ProgressSummary::percentOf(int done, int total)
{
    // In integers: 23 of 40 is exactly 57.5 %, but 0.575 * 100 in doubles is
    // 57.4999… and would round down.
    if (total <= 0 || done <= 0)
        return 0;
    return int((qint64(done) * 200 + total) / (qint64(total) * 2));
}

void ProgressSummary::recompute()
{
    m_ratio = 0;
    m_lessonCount = m_completedCount = 0;
    m_sections.clear();
    m_practiceResults.clear();
    m_completedLessons.clear();
    if (m_catalog && m_progress) {
        const Catalog &catalog = m_catalog->catalog();
        const QString language = m_progress->language();
        const QStringList completed = m_progress->completed();
        const QSet<QString> completedSet(completed.cbegin(), completed.cend());

        // Later pages stand for an id that several pages share.
        QHash<QString, const LessonPage *> pages;
        for (const Lesson &lesson : catalog.lessons()) {
            ++m_lessonCount;
            if (completedSet.contains(lesson.id)) {
                ++m_completedCount;
                m_completedLessons.append(QVariant::fromValue(lesson));
            }
            for (const LessonPage &page : lesson.pages)
                pages.insert(page.id, &page);
        }
        m_ratio = m_lessonCount > 0 ? double(m_completedCount) / m_lessonCount : 0.0;

        for (const CourseSection &section : catalog.sections()) {
            int done = 0;
            for (const Lesson &lesson : section.lessons)
                done += completedSet.contains(lesson.id) ? 1 : 0;
            const int total = int(section.lessons.size());
            m_sections.append(QVariantMap{
                {QStringLiteral("id"), section.id},
                {QStringLiteral("title"), section.title.inLanguage(language)},
                {QStringLiteral("done"), done},
                {QStringLiteral("total"), total},
                {QStringLiteral("ratio"), total > 0 ? double(done) / total : 0.0},
            });
        }

        for (const auto &result : m_progress->quizResultList()) {
            const LessonPage *page = pages.value(result.pageId);
            if (!page)
                continue;
            m_practiceResults.append(QVariantMap{
                {QStringLiteral("pageId"), result.pageId},
                {QStringLiteral("title"), page->title.inLanguage(language)},
                {QStringLiteral("correct"), result.correct},
                {QStringLiteral("total"), result.total},
            });
        }
    }
    m_percent = percentOf(m_completedCount, m_lessonCount);
    emit updated();
}
