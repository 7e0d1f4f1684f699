#pragma once

#include "preferencesstore.h"
#include "progressrecord.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration>

#include <memory>
#include <optional>

// The learner's progress for the whole run: interface language, last lesson,
// completed and favourite lessons, latest practice score per page. Every
// operation changes memory, emits changed() at once, and then queues a write
// of the whole record to the preferences store on the event loop.
class LearningProgress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the start-up")
    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(QString lastLessonId READ lastLessonId NOTIFY changed)
    Q_PROPERTY(QStringList completed READ completed NOTIFY changed)
    Q_PROPERTY(QStringList favorites READ favorites NOTIFY changed)
    Q_PROPERTY(QVariantList quizResults READ quizResults NOTIFY changed)
public:
    static inline const QString recordKey = QStringLiteral("tarvela.learning.v1");

    // Loads from the user's preferences store. Throws PreferencesError only
    // when the store cannot be opened; a damaged record loads as defaults.
    static std::unique_ptr<LearningProgress> load();
    static std::unique_ptr<LearningProgress> load(const QString &settingsPath);
    static QString defaultSettingsPath() { return PreferencesStore::defaultPath(); }

    // Writes what is still queued, so nothing is lost at quit.
    ~LearningProgress() override;

    QString language() const { return m_record.language; }
    QString lastLessonId() const { return m_record.lastLessonId.value_or(QString()); }
    std::optional<QString> lastLessonIdOptional() const { return m_record.lastLessonId; }
    QStringList completed() const { return m_record.completed; }
    QStringList favorites() const { return m_record.favorites; }
    // Maps {"pageId", "correct", "total"} in the order pages were first scored.
    QVariantList quizResults() const;
    const QList<QuizResult> &quizResultList() const { return m_record.quizResults; }
    // The compact JSON text of the current state, as it is written.
    QByteArray record() const { return m_record.toJson(); }

    Q_INVOKABLE bool isCompleted(const QString &lessonId) const;
    Q_INVOKABLE bool isFavorite(const QString &lessonId) const;

    // Only "ar", "fr" and "en"; anything else is ignored.
    Q_INVOKABLE void setLanguage(const QString &language);
    Q_INVOKABLE void remember(const QString &lessonId);
    Q_INVOKABLE void toggleFavorite(const QString &lessonId);
    Q_INVOKABLE void setCompleted(const QString &lessonId, bool isCompleted);
    // Ignored unless total > 0 and 0 <= correct <= total.
    Q_INVOKABLE void recordQuiz(const QString &pageId, int correct, int total);

    // Writes the newest queued record now, instead of on the event loop.
    Q_INVOKABLE void flush();

signals:
    void changed();
    // After each write of a queued record; a failed write keeps memory as is.
    void writeFinished(bool ok);

private:
    LearningProgress(PreferencesStore preferences, ProgressRecord record);

    void save();
    void writeNext();

    PreferencesStore m_preferences;
    ProgressRecord m_record;
    QList<QByteArray> m_pendingWrites;
    bool m_writeScheduled = false;
};
