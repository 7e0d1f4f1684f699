/*
 * Feeds one lesson and the store's language into the video and page models, and answers completion
 * and favourite queries live from the store. Nothing about that state is cached, so stateChanged
 * is emitted whenever the lesson, the store or its records change.
 */
#include "app/lesson/lessoncontents.h"

#include "progress/learningprogress.h"
#include "threads/freedmemory.h"

LessonContents::LessonContents(QObject *parent) : QObject(parent) {}

LessonContents::~LessonContents()
{
    // The lesson screen is going, with its page images and players.
    FreedMemory::returnSoon();
}

void LessonContents::setLesson(const QVariant &lesson)
{
    // A variant that holds no Lesson and cannot be converted to one yields a default-constructed
    // lesson.
    m_lesson = lesson.value<Lesson>();
    m_videos.setLesson(m_lesson);
    m_pages.setLesson(m_lesson);
    // Both item models are already filled here, so bindings that react see matching rows. The
    // state follows too, as it depends on the lesson's id.
    emit lessonChanged();
    emit stateChanged();
}

void LessonContents::setProgress(LearningProgress *progress)
{
    if (!m_progress.reset(progress))
        return;
    m_progress.follow(&LearningProgress::completedChanged, this, &LessonContents::stateChanged);
    m_progress.follow(&LearningProgress::favoritesChanged, this, &LessonContents::stateChanged);
    m_progress.follow(&LearningProgress::languageChanged, this, &LessonContents::followLanguage);
    // Applies the new store's language at once, since the connection reports only later changes.
    followLanguage();
    emit progressChanged();
    emit stateChanged();
}

void LessonContents::followLanguage()
{
    const QString language = m_progress ? m_progress->language() : QStringLiteral("ar");
    m_videos.setLanguage(language);
    m_pages.setLanguage(language);
}

bool LessonContents::isCompleted() const
{
    return m_progress && m_progress->isCompleted(m_lesson.id);
}

bool LessonContents::isFavorite() const
{
    return m_progress && m_progress->isFavorite(m_lesson.id);
}
