#include "progress/learningprogress.h"

#include <QCoreApplication>


std::unique_ptr<LearningProgress> LearningProgress::load()
{
    return load(defaultSettingsPath());
}

std::unique_ptr<LearningProgress> LearningProgress::load(const QString &settingsPath)
{
    const PreferencesStore preferences = PreferencesStore::open(settingsPath);
    ProgressRecord record;
    // Only a text is a record; anything else the file may hold (a list
    // after a hand edit) leaves the defaults.
    const QVariant stored = preferences.value(recordKey);
    bool damaged = false;
    if (stored.typeId() == QMetaType::QString)
        damaged = !record.applyJson(stored.toString().toUtf8());
    else if (stored.isValid())
        damaged = true;
    return std::unique_ptr<LearningProgress>(new LearningProgress(preferences, std::move(record), damaged));
}

LearningProgress::LearningProgress(const PreferencesStore &preferences, ProgressRecord record, bool recordDamaged)
    : m_record(std::move(record))
    , m_storeWasDamaged(preferences.isDamaged() || recordDamaged)
    // What did not load is kept in a copy before the first write replaces
    // it, as a file that did not parse is.
    , m_writer([path = preferences.path(), keepCopy = recordDamaged](const QByteArray &json) mutable {
        const bool ok = PreferencesStore::writeText(path, recordKey, QString::fromUtf8(json), keepCopy);
        keepCopy = keepCopy && !ok;
        return ok;
    })
{
    connect(&m_writer, &ProgressWriter::written, this, &LearningProgress::writeFinished);
    // The root may still hold the store when the application quits.
    if (QCoreApplication::instance())
        connect(qApp, &QCoreApplication::aboutToQuit, this, &LearningProgress::flush);
}

LearningProgress::~LearningProgress() = default;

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
    save(&LearningProgress::languageChanged);
}

void LearningProgress::remember(const QString &lessonId)
{
    m_record.lastLessonId = lessonId;
    save(&LearningProgress::lastLessonIdChanged);
}

void LearningProgress::toggleFavorite(const QString &lessonId)
{
    if (!m_record.favorites.remove(lessonId))
        m_record.favorites.insert(lessonId);
    save(&LearningProgress::favoritesChanged);
}

void LearningProgress::setCompleted(const QString &lessonId, bool isCompleted)
{
    if (isCompleted)
        m_record.completed.insert(lessonId);
    else
        m_record.completed.remove(lessonId);
    save(&LearningProgress::completedChanged);
}

void LearningProgress::recordQuiz(const QString &pageId, qint64 correct, qint64 total)
{
    if (total <= 0 || correct < 0 || correct > total)
        return;
    m_record.quizResults.set(pageId, correct, total);
    save(&LearningProgress::quizResultsChanged);
}

void LearningProgress::flush()
{
    m_writer.finish();
}

void LearningProgress::save(void (LearningProgress::*fieldChanged)())
{
    emit (this->*fieldChanged)();
    emit changed();
    // The snapshot is taken now, so quick successive operations each hand
    // over a record holding every change made so far.
    m_writer.submit(m_record);
}
