#include "curriculummodel.h"

#include "appstrings.h"
#include "qmlcatalog.h"
#include "learningprogress.h"
#include "lessonsearch.h"
#include "sectionstyle.h"

#include <QSet>

CurriculumModel::CurriculumModel(QObject *parent) : QObject(parent) {}

void CurriculumModel::setCatalog(QmlCatalog *catalog)
{
    if (catalog == m_catalog)
        return;
    m_catalog = catalog;
    emit inputsChanged();
    recompute();
}

void CurriculumModel::setProgress(LearningProgress *progress)
{
    if (progress == m_progress)
        return;
    disconnect(m_progressConnection);
    m_progress = progress;
    if (progress)
        m_progressConnection = connect(progress, &LearningProgress::changed, this, &CurriculumModel::recompute);
    emit inputsChanged();
    recompute();
}

void CurriculumModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit inputsChanged();
    recompute();
}

void CurriculumModel::setSectionId(const QVariant &sectionId)
{
    // QML's undefined and null mean "every section". An empty string is a
    // section id like any other: the catalog does not forbid it.
    QVariant normalized;
    if (sectionId.isValid() && !sectionId.isNull())
        normalized = sectionId.toString();
    if (normalized == m_sectionId)
        return;
    m_sectionId = normalized;
    emit inputsChanged();
    recompute();
}

void CurriculumModel::recompute()
{
    LessonMatcher matcher(m_query);
    m_normalizedQuery = matcher.normalizedQuery();
    m_results.clear();
    m_resultsTitle.clear();
    m_resultsDescription.clear();
    m_welcomeLesson = QVariant::fromValue(Lesson{});
    m_hasLastLesson = false;
    m_lessonCount = m_videoCount = m_completeCount = 0;
    m_sectionCards.clear();
    m_sectionChips.clear();

    if (!m_catalog || !m_progress) {
        emit updated();
        return;
    }
    const Catalog &catalog = m_catalog->catalog();
    const QString language = m_progress->language();
    const QStringList completed = m_progress->completed();
    const QSet<QString> completedSet(completed.cbegin(), completed.cend());

    // Welcome offer: the remembered lesson, else the first one.
    if (const Lesson *last = catalog.lessonById(m_progress->lastLessonIdOptional())) {
        m_welcomeLesson = QVariant::fromValue(*last);
        m_hasLastLesson = true;
    } else if (auto lessons = catalog.lessons(); lessons.begin() != lessons.end()) {
        m_welcomeLesson = QVariant::fromValue(*lessons.begin());
    }

    // Statistics; one video file used by several lessons counts once.
    QSet<QString> videoAssets;
    for (const Lesson &lesson : catalog.lessons()) {
        ++m_lessonCount;
        if (completedSet.contains(lesson.id))
            ++m_completeCount;
        for (const LessonVideo &video : lesson.videos)
            videoAssets.insert(video.asset);
    }
    m_videoCount = int(videoAssets.size());

    const QString chosen = hasSectionFilter() ? m_sectionId.toString() : QString();
    int index = 0;
    for (const CourseSection &section : catalog.sections()) {
        int done = 0;
        for (const Lesson &lesson : section.lessons)
            done += completedSet.contains(lesson.id) ? 1 : 0;
        const auto icon = SectionStyle::iconFor(section.kind);
        const QString title = section.title.inLanguage(language);
        m_sectionCards.append(QVariantMap{
            {QStringLiteral("id"), section.id},
            {QStringLiteral("index"), index},
            {QStringLiteral("title"), title},
            {QStringLiteral("description"), section.description.inLanguage(language)},
            {QStringLiteral("total"), int(section.lessons.size())},
            {QStringLiteral("done"), done},
            {QStringLiteral("icon"), icon.name},
            {QStringLiteral("iconOutlined"), icon.outlined},
            {QStringLiteral("accent"), SectionStyle::accentFor(index)},
            {QStringLiteral("number"), SectionStyle::numberLabel(index)},
        });
        m_sectionChips.append(QVariantMap{{QStringLiteral("id"), section.id},
                                          {QStringLiteral("title"), title},
                                          {QStringLiteral("selected"), hasSectionFilter() && section.id == chosen}});
        ++index;

        if (!showResults() || (hasSectionFilter() && section.id != chosen))
            continue;
        if (m_resultsTitle.isEmpty() && m_normalizedQuery.isEmpty()) {
            m_resultsTitle = title;
            m_resultsDescription = section.description.inLanguage(language);
        }
        for (const Lesson &lesson : section.lessons) {
            if (matcher.matches(lesson))
                m_results.append(QVariant::fromValue(lesson));
        }
    }
    if (!m_normalizedQuery.isEmpty())
        m_resultsTitle = AppStrings(language).call(QStringLiteral("results"));
    emit updated();
}
