/*
 * Offers progress figures to QML as read-only properties, computed from a catalog and a store that
 * are set from outside. recount replaces the overall numbers together, and one updated signal
 * announces them all. The three list models are members whose addresses do not change, so their
 * properties are constant and row changes reach views through the models' own signals.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQmlIntegration>

#include "catalog/qmlcatalog.h"
#include "progress/learningprogress.h"
#include "app/home/filteredlessons.h"
#include "app/home/quizresultmodel.h"
#include "app/home/sectionlistmodel.h"
#include "progress/storelink.h"

// The progress destination's figures: completion against the catalog, per
// section, the quiz results of pages the catalog has, completed lessons.
class ProgressSummary : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QmlCatalog *catalog READ catalog WRITE setCatalog NOTIFY inputsChanged)
    Q_PROPERTY(LearningProgress *progress READ progress WRITE setProgress NOTIFY inputsChanged)
    Q_PROPERTY(double ratio READ ratio NOTIFY updated)
    Q_PROPERTY(int percent READ percent NOTIFY updated)
    Q_PROPERTY(int lessonCount READ lessonCount NOTIFY updated)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY updated)
    Q_PROPERTY(SectionListModel *sections READ sections CONSTANT)
    Q_PROPERTY(QuizResultModel *quizResults READ quizResults CONSTANT)
    Q_PROPERTY(CompletedLessons *completedLessons READ completedLessons CONSTANT)

public:
    explicit ProgressSummary(QObject *parent = nullptr);

    QmlCatalog *catalog() const { return m_catalog; }
    void setCatalog(QmlCatalog *catalog);
    LearningProgress *progress() const { return m_progress.get(); }
    void setProgress(LearningProgress *progress);

    double ratio() const { return m_ratio; }
    int percent() const { return m_percent; }
    int lessonCount() const { return m_lessonCount; }
    int completedCount() const { return m_completedCount; }
    // Points to a member, as do the next two getters: the model lives as long as this object, and
    // the caller must not delete it.
    SectionListModel *sections() { return &m_sections; }
    QuizResultModel *quizResults() { return &m_quizResults; }
    CompletedLessons *completedLessons() { return &m_completedLessons; }

    // done / total as a percentage rounded to the nearest integer, halves
    // away from zero; 0 without lessons.
    static int percentOf(int done, int total);

signals:
    // The setters emit this before recounting, so a directly connected handler still reads the
    // former figures.
    void inputsChanged();
    void updated();

private:
    void recount();

    QPointer<QmlCatalog> m_catalog;
    StoreLink m_progress;
    SectionListModel m_sections;
    QuizResultModel m_quizResults;
    CompletedLessons m_completedLessons;
    // A fraction from 0 to 1, unrounded; the percentage is derived from the counts, not from this
    // value.
    double m_ratio = 0;
    int m_percent = 0;
    int m_lessonCount = 0;
    int m_completedCount = 0;
};
