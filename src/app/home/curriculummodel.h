/*
 * Splits its properties between two signals: inputsChanged for what QML writes and updated for
 * what is worked out from it. The setters emit inputsChanged before the derived values are redone,
 * so a handler of that signal can still read old results; updated follows once they are ready. One
 * setter may emit updated several times, as setCatalog does through its separate steps. The two
 * list models are members whose addresses stay the same, so their properties are constant while
 * their rows change.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQmlIntegration>

#include "catalog/qmlcatalog.h"
#include "progress/learningprogress.h"
#include "app/home/lessonlistmodel.h"
#include "app/home/sectionlistmodel.h"
#include "progress/storelink.h"

// What the curriculum destination shows for the current search text,
// section filter and progress: welcome offer, statistics, the sections and
// the matching lessons. The search runs again only when the query, the
// filter or the catalog changes; store changes update counts and rows.
class CurriculumModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QmlCatalog *catalog READ catalog WRITE setCatalog NOTIFY inputsChanged)
    Q_PROPERTY(LearningProgress *progress READ progress WRITE setProgress NOTIFY inputsChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY inputsChanged)
    // Undefined or null: all sections; any string, "" included, is an id.
    Q_PROPERTY(QVariant sectionId READ sectionId WRITE setSectionId NOTIFY inputsChanged)

    Q_PROPERTY(QString normalizedQuery READ normalizedQuery NOTIFY updated)
    Q_PROPERTY(bool showWelcome READ showWelcome NOTIFY updated)
    Q_PROPERTY(bool showResults READ showResults NOTIFY updated)
    Q_PROPERTY(LessonListModel *results READ results CONSTANT)
    Q_PROPERTY(QString resultsTitle READ resultsTitle NOTIFY updated)
    Q_PROPERTY(QString resultsDescription READ resultsDescription NOTIFY updated)
    Q_PROPERTY(QVariant welcomeLesson READ welcomeLesson NOTIFY updated)
    Q_PROPERTY(bool hasLastLesson READ hasLastLesson NOTIFY updated)
    Q_PROPERTY(int lessonCount READ lessonCount NOTIFY updated)
    Q_PROPERTY(int videoCount READ videoCount NOTIFY updated)
    Q_PROPERTY(int completeCount READ completeCount NOTIFY updated)
    Q_PROPERTY(SectionListModel *sections READ sections CONSTANT)

public:
    explicit CurriculumModel(QObject *parent = nullptr);

    QmlCatalog *catalog() const { return m_catalog; }
    void setCatalog(QmlCatalog *catalog);
    LearningProgress *progress() const { return m_progress.get(); }
    void setProgress(LearningProgress *progress);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    // Either an invalid variant, meaning no filter, or a string.
    QVariant sectionId() const { return m_sectionId; }
    void setSectionId(const QVariant &sectionId);

    QString normalizedQuery() const { return m_normalizedQuery; }
    // Tests the raw text, while showResults tests the normalized one. A query that isn't empty but
    // normalizes to nothing, with no section chosen, therefore shows neither the welcome nor the
    // results.
    bool showWelcome() const { return m_query.isEmpty() && !hasSectionFilter(); }
    bool showResults() const { return !m_normalizedQuery.isEmpty() || hasSectionFilter(); }
    LessonListModel *results() { return &m_results; }
    QString resultsTitle() const { return m_resultsTitle; }
    QString resultsDescription() const { return m_resultsDescription; }
    QVariant welcomeLesson() const { return m_welcomeLesson; }
    // When false, welcomeLesson is the catalog's first lesson or a blank one.
    bool hasLastLesson() const { return m_hasLastLesson; }
    int lessonCount() const { return m_lessonCount; }
    int videoCount() const { return m_videoCount; }
    int completeCount() const { return m_completeCount; }
    SectionListModel *sections() { return &m_sections; }

signals:
    void inputsChanged();
    void updated();

private:
    // A variant that holds "" is neither null nor invalid, so an empty id still filters.
    bool hasSectionFilter() const { return !m_sectionId.isNull() && m_sectionId.isValid(); }
    // Null before a catalog is set and after it is destroyed; callers test for this before reading
    // lessons.
    const Catalog *catalogData() const { return m_catalog ? &m_catalog->catalog() : nullptr; }
    QString language() const;
    // Each input change redoes only what depends on it.
    void refilter();
    void retitle();
    // The one step here that doesn't emit updated; whoever calls it must run another step
    // afterwards.
    void recountCatalog();
    void recountCompleted();
    void chooseWelcomeLesson();

    // Not owned: the pointer clears itself when the catalog object is destroyed.
    QPointer<QmlCatalog> m_catalog;
    StoreLink m_progress;
    QString m_query;
    QVariant m_sectionId;

    // Its rows are pointers to lessons inside the catalog, so they must be emptied before the
    // catalog is replaced.
    LessonListModel m_results;
    SectionListModel m_sections;
    // Belongs to the last refilter, not to the latest m_query, until that has run.
    QString m_normalizedQuery;
    QString m_resultsTitle;
    QString m_resultsDescription;
    // Holds a Lesson by value, and is invalid until a catalog or store is first set.
    QVariant m_welcomeLesson;
    bool m_hasLastLesson = false;
    int m_lessonCount = 0;
    int m_videoCount = 0;
    int m_completeCount = 0;
};
