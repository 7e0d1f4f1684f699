#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQmlIntegration>

#include "qmlcatalog.h"
#include "learningprogress.h"

// What the curriculum destination shows for the current search text,
// section filter and progress: welcome offer, statistics, section cards and
// the filtered lessons. Recomputed whenever an input or the store changes.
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
    Q_PROPERTY(QVariantList results READ results NOTIFY updated)
    Q_PROPERTY(QString resultsTitle READ resultsTitle NOTIFY updated)
    Q_PROPERTY(QString resultsDescription READ resultsDescription NOTIFY updated)
    Q_PROPERTY(QVariant welcomeLesson READ welcomeLesson NOTIFY updated)
    Q_PROPERTY(bool hasLastLesson READ hasLastLesson NOTIFY updated)
    Q_PROPERTY(int lessonCount READ lessonCount NOTIFY updated)
    Q_PROPERTY(int videoCount READ videoCount NOTIFY updated)
    Q_PROPERTY(int completeCount READ completeCount NOTIFY updated)
    Q_PROPERTY(QVariantList sectionCards READ sectionCards NOTIFY updated)
    Q_PROPERTY(QVariantList sectionChips READ sectionChips NOTIFY updated)

public:
    explicit CurriculumModel(QObject *parent = nullptr);

    QmlCatalog *catalog() const { return m_catalog; }
    void setCatalog(QmlCatalog *catalog);
    LearningProgress *progress() const { return m_progress; }
    void setProgress(LearningProgress *progress);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QVariant sectionId() const { return m_sectionId; }
    void setSectionId(const QVariant &sectionId);

    QString normalizedQuery() const { return m_normalizedQuery; }
    bool showWelcome() const { return m_query.isEmpty() && !hasSectionFilter(); }
    bool showResults() const { return !m_normalizedQuery.isEmpty() || hasSectionFilter(); }
    QVariantList results() const { return m_results; }
    QString resultsTitle() const { return m_resultsTitle; }
    QString resultsDescription() const { return m_resultsDescription; }
    QVariant welcomeLesson() const { return m_welcomeLesson; }
    bool hasLastLesson() const { return m_hasLastLesson; }
    int lessonCount() const { return m_lessonCount; }
    int videoCount() const { return m_videoCount; }
    int completeCount() const { return m_completeCount; }
    QVariantList sectionCards() const { return m_sectionCards; }
    QVariantList sectionChips() const { return m_sectionChips; }

signals:
    void inputsChanged();
    void updated();

private:
    bool hasSectionFilter() const { return !m_sectionId.isNull() && m_sectionId.isValid(); }
    void recompute();

    QPointer<QmlCatalog> m_catalog;
    QPointer<LearningProgress> m_progress;
    QMetaObject::Connection m_progressConnection;
    QString m_query;
    QVariant m_sectionId;

    QString m_normalizedQuery;
    QVariantList m_results;
    QString m_resultsTitle;
    QString m_resultsDescription;
    QVariant m_welcomeLesson;
    bool m_hasLastLesson = false;
    int m_lessonCount = 0;
    int m_videoCount = 0;
    int m_completeCount = 0;
    QVariantList m_sectionCards;
    QVariantList m_sectionChips;
};
