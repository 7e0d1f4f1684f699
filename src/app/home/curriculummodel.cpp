/*
 * Turns the inputs of the curriculum screen into rows, titles, counts and a welcome lesson. Each
 * setter stores its input, announces it with inputsChanged, then runs the steps that depend on it.
 * Filtering ends in retitling, which emits updated, so listeners then find rows and titles that
 * agree. Changes in the progress store enter through the connections made in setProgress and skip
 * the search.
 */
#include "app/home/curriculummodel.h"

#include "strings/appstrings.h"
#include "progress/learningprogress.h"
#include "app/home/lessonsearch.h"
#include "catalog/qmlcatalog.h"

#include <QSet>

CurriculumModel::CurriculumModel(QObject *parent) : QObject(parent) {}

void CurriculumModel::setCatalog(QmlCatalog *catalog)
{
    if (catalog == m_catalog)
        return;
    m_catalog = catalog;
    // Rows point into the catalog: drop them before it changes.
    m_results.setLessons({});
    m_sections.setCatalog(catalogData());
    emit inputsChanged();
    // This step emits nothing itself; the recount of completed lessons after it sends the signal
    // that publishes both counts.
    recountCatalog();
    recountCompleted();
    chooseWelcomeLesson();
    refilter();
}

void CurriculumModel::setProgress(LearningProgress *progress)
{
    if (!m_progress.reset(progress))
        return;
    m_results.setProgress(progress);
    m_sections.setProgress(progress);
    // The search doesn't read the store, so its changes lead to a recount, a new welcome lesson or
    // new titles, but not to refilter.
    m_progress.follow(&LearningProgress::completedChanged, this, &CurriculumModel::recountCompleted);
    m_progress.follow(&LearningProgress::lastLessonIdChanged, this, &CurriculumModel::chooseWelcomeLesson);
    m_progress.follow(&LearningProgress::languageChanged, this, &CurriculumModel::retitle);
    emit inputsChanged();
    recountCompleted();
    chooseWelcomeLesson();
    retitle();
}

void CurriculumModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit inputsChanged();
    refilter();
}

void CurriculumModel::setSectionId(const QVariant &sectionId)
{
    // QML's undefined and null mean "every section". An empty string is a
    // section id like any other: the catalog does not forbid it.
    QVariant normalized;
    if (sectionId.isValid() && !sectionId.isNull())
        normalized = sectionId.toString();
    // Both sides are already normalized, so a number 5 and the text "5" count as the same id and
    // cause no second search.
    if (normalized == m_sectionId)
        return;
    m_sectionId = normalized;
    emit inputsChanged();
    refilter();
}

QString CurriculumModel::language() const
{
    // Arabic until a store is attached.
    return m_progress ? m_progress->language() : QStringLiteral("ar");
}

void CurriculumModel::refilter()
{
    LessonMatcher matcher(m_query);
    // Must be set before showResults() is asked below, which reads it to decide whether to search
    // at all.
    m_normalizedQuery = matcher.normalizedQuery();
    QList<const Lesson *> matches;
    if (const Catalog *catalog = catalogData(); catalog && showResults()) {
        const QString chosen = hasSectionFilter() ? m_sectionId.toString() : QString();
        // There is no break after a match, so sections that share the chosen id all contribute
        // lessons.
        for (const CourseSection &section : catalog->sections()) {
            if (hasSectionFilter() && section.id != chosen)
                continue;
            for (const Lesson &lesson : section.lessons)
                if (matcher.matches(lesson))
                    matches.append(&lesson);
        }
    }
    m_results.setLessons(matches);
    retitle();
}

void CurriculumModel::retitle()
{
    m_resultsTitle.clear();
    m_resultsDescription.clear();
    const QString language = this->language();
    // A search outranks the section filter: with both set, the title is the general one and the
    // description stays empty.
    if (!m_normalizedQuery.isEmpty()) {
        m_resultsTitle = AppStrings(language).call(QStringLiteral("results"));
    } else if (const Catalog *catalog = catalogData(); catalog && hasSectionFilter()) {
        // The first section with the chosen id, as the filter sees it.
        for (const CourseSection &section : catalog->sections()) {
            if (section.id == m_sectionId.toString()) {
                m_resultsTitle = section.title.inLanguage(language);
                m_resultsDescription = section.description.inLanguage(language);
                break;
            }
        }
    }
    emit updated();
}

void CurriculumModel::recountCatalog()
{
    m_lessonCount = 0;
    // Lessons with the videos a, b and b, c give a count of 3.
    QSet<QString> videoAssets;
    if (const Catalog *catalog = catalogData()) {
        for (const Lesson &lesson : catalog->lessons()) {
            ++m_lessonCount;
            // One video file used by several lessons counts once.
            for (const LessonVideo &video : lesson.videos)
                videoAssets.insert(video.asset);
        }
    }
    m_videoCount = int(videoAssets.size());
}

void CurriculumModel::recountCompleted()
{
    m_completeCount = 0;
    // Walking the catalog rather than the store leaves out completed ids that this catalog doesn't
    // have.
    if (const Catalog *catalog = catalogData(); catalog && m_progress)
        for (const Lesson &lesson : catalog->lessons())
            m_completeCount += m_progress->isCompleted(lesson.id) ? 1 : 0;
    emit updated();
}

void CurriculumModel::chooseWelcomeLesson()
{
    // The remembered lesson, else the first one.
    m_welcomeLesson = QVariant::fromValue(Lesson{});
    m_hasLastLesson = false;
    // Without a store not even the first lesson is offered; the blank one stays.
    if (const Catalog *catalog = catalogData(); catalog && m_progress) {
        if (const Lesson *last = catalog->lessonById(m_progress->lastLessonIdOptional())) {
            // A copy, so the offer doesn't point into the catalog as the result rows do.
            m_welcomeLesson = QVariant::fromValue(*last);
            m_hasLastLesson = true;
        } else if (auto lessons = catalog->lessons(); lessons.begin() != lessons.end()) {
            m_welcomeLesson = QVariant::fromValue(*lessons.begin());
        }
    }
    emit updated();
}
