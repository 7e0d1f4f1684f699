#include "learningprogress.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <algorithm>

std::unique_ptr<LearningProgress> LearningProgress::load()
{
    return load(defaultSettingsPath());
}

std::unique_ptr<LearningProgress> LearningProgress::load(const QString &settingsPath)
{
    PreferencesStore preferences = PreferencesStore::open(settingsPath);
    ProgressRecord record;
    // Only a text is a record; anything else QSettings may hold (a list
    // after a hand edit) leaves the defaults.
    const QVariant stored = preferences.value(recordKey);
    if (stored.typeId() == QMetaType::QString)
        record.applyJson(stored.toString().toUtf8());
    return std::unique_ptr<LearningProgress>(
        new LearningProgress(std::move(preferences), std::move(record)));
}

LearningProgress::LearningProgress(PreferencesStore preferences, ProgressRecord record)
    : m_preferences(std::move(preferences))
    , m_record(std::move(record))
{
    // The root may still hold the store when the application quits.
    if (QCoreApplication::instance())
        connect(qApp, &QCoreApplication::aboutToQuit, this, &LearningProgress::flush);
}

LearningProgress::~LearningProgress()
{
    // Each queued record holds every change before it; the newest is enough.
    if (!m_pendingWrites.isEmpty())
        m_preferences.setText(recordKey, QString::fromUtf8(m_pendingWrites.constLast()));
}

QVariantList LearningProgress::quizResults() const
{
    QVariantList results;
    results.reserve(m_record.quizResults.size());
    for (const QuizResult &result : m_record.quizResults) {
        results.append(QVariantMap{
            {QStringLiteral("pageId"), result.pageId},
            {QStringLiteral("correct"), result.correct},
            {QStringLiteral("total"), result.total},
        });
    }
    return results;
}

bool LearningProgress::isCompleted(const QString &lessonId) const
{
    return m_record.completed.contains(lessonId);
}

bool LearningProgress::isFavorite(const QString &lessonId) const
{
    return m_record.favorites.contains(lessonId);
}

void LearningProgress::setLanguage(const QString &language)
{
    if (!ProgressRecord::isLanguage(language))
        return;
    m_record.language = language;
    save();
}

void LearningProgress::remember(const QString &lessonId)
{
    m_record.lastLessonId = lessonId;
    save();
}

void LearningProgress::toggleFavorite(const QString &lessonId)
{
    if (!m_record.favorites.removeOne(lessonId))
        m_record.favorites.append(lessonId);
    save();
}

void LearningProgress::setCompleted(const QString &lessonId, bool isCompleted)
{
    if (!isCompleted)
        m_record.completed.removeOne(lessonId);
    else if (!m_record.completed.contains(lessonId))
        m_record.completed.append(lessonId);
    save();
}

void LearningProgress::recordQuiz(const QString &pageId, int correct, int total)
{
    if (total <= 0 || correct < 0 || correct > total)
        return;
    const auto it = std::find_if(m_record.quizResults.begin(), m_record.quizResults.end(),
                                 [&](const QuizResult &result) { return result.pageId == pageId; });
    if (it != m_record.quizResults.end()) {
        it->correct = correct;
        it->total = total;
    } else {
        m_record.quizResults.append({pageId, correct, total});
    }
    save();
}

void LearningProgress::flush()
{
    if (m_pendingWrites.isEmpty())
        return;
    const QByteArray newest = m_pendingWrites.constLast();
    m_pendingWrites.clear();
    emit writeFinished(m_preferences.setText(recordKey, QString::fromUtf8(newest)));
}

void LearningProgress::save()
{
    emit changed();
    // The snapshot is taken now, so quick successive operations each write a
    // record holding every change made so far.
    m_pendingWrites.append(m_record.toJson());
    if (!m_writeScheduled) {
        m_writeScheduled = true;
        QMetaObject::invokeMethod(this, &LearningProgress::writeNext, Qt::QueuedConnection);
    }
}

void LearningProgress::writeNext()
{
    m_writeScheduled = false;
    if (m_pendingWrites.isEmpty())
        return;
    const QByteArray snapshot = m_pendingWrites.takeFirst();
    // One write per turn of the event loop keeps input flowing between them.
    if (!m_pendingWrites.isEmpty()) {
        m_writeScheduled = true;
        QMetaObject::invokeMethod(this, &LearningProgress::writeNext, Qt::QueuedConnection);
    }
    emit writeFinished(m_preferences.setText(recordKey, QString::fromUtf8(snapshot)));
}
