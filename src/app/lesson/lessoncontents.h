#pragma once

#include "app/lesson/lessonitems.h"
#include "progress/storelink.h"

#include <QObject>
#include <QtQmlIntegration>

// What the lesson screen shows of its lesson and the store: the videos and
// pages in the interface language, which tab opens first, and whether the
// lesson is complete or a favourite.
class LessonContents : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant lesson READ lesson WRITE setLesson NOTIFY lessonChanged)
    Q_PROPERTY(LearningProgress *progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(LessonItems *videos READ videos CONSTANT)
    Q_PROPERTY(LessonItems *pages READ pages CONSTANT)
    Q_PROPERTY(int initialTab READ initialTab NOTIFY lessonChanged)
    Q_PROPERTY(bool completed READ isCompleted NOTIFY stateChanged)
    Q_PROPERTY(bool favorite READ isFavorite NOTIFY stateChanged)
public:
    explicit LessonContents(QObject *parent = nullptr);
    ~LessonContents() override;

    QVariant lesson() const { return QVariant::fromValue(m_lesson); }
    void setLesson(const QVariant &lesson);
    LearningProgress *progress() const { return m_progress.get(); }
    void setProgress(LearningProgress *progress);
    LessonItems *videos() { return &m_videos; }
    LessonItems *pages() { return &m_pages; }

    // The pages tab when there are pages and no videos; otherwise videos.
    int initialTab() const { return m_lesson.videos.isEmpty() && !m_lesson.pages.isEmpty() ? 1 : 0; }
    bool isCompleted() const;
    bool isFavorite() const;

signals:
    void lessonChanged();
    void progressChanged();
    void stateChanged();

private:
    void followLanguage();

    Lesson m_lesson;
    StoreLink m_progress;
    LessonItems m_videos{LessonItems::Kind::Videos, this};
    LessonItems m_pages{LessonItems::Kind::Pages, this};
};
