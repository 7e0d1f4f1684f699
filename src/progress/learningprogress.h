#pragma once

#include "progress/preferencesstore.h"
#include "progress/progressrecord.h"
#include "progress/progresswriter.h"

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
// completed and favourite lessons, latest quiz score per page. Every
// operation changes memory, emits changed() at once, and then hands a
// snapshot of the whole record to the writer thread.
class LearningProgress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the start-up")
    // Each field has its own signal so that a favourite toggle does not
    // re-evaluate every text bound to the language; changed() follows each.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(QString lastLessonId READ lastLessonId NOTIFY lastLessonIdChanged)
    Q_PROPERTY(QStringList completed READ completed NOTIFY completedChanged)
    Q_PROPERTY(QStringList favorites READ favorites NOTIFY favoritesChanged)
public:
    static inline const QString recordKey = QStringLiteral("tarvela.learning.v1");

    // Loads from the user's preferences store. Throws PreferencesError only
    // when the store cannot be opened; a damaged record loads what it can
    // (see ProgressRecord::applyJson).
    static std::unique_ptr<LearningProgress> load();
    static std::unique_ptr<LearningProgress> load(const QString &settingsPath);
    static QString defaultSettingsPath() { return PreferencesStore::defaultPath(); }

    // Writes what is still queued, so nothing is lost at quit.
    ~LearningProgress() override;
    // Whether the stored file did not parse whole, or its record did not
    // load whole; the file is kept as a dated copy before the first write
    // replaces it.
    bool storeWasDamaged() const { return m_storeWasDamaged; }

    QString language() const { return m_record.language; }
    QString lastLessonId() const { return m_record.lastLessonId.value_or(QString()); }
    std::optional<QString> lastLessonIdOptional() const { return m_record.lastLessonId; }
    QStringList completed() const { return m_record.completed.items(); }
    QStringList favorites() const { return m_record.favorites.items(); }
    // In the order pages were first scored; QML reads them through
    // QuizResultModel.
    const QList<QuizResult> &quizResultList() const { return m_record.quizResults.items(); }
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
    Q_INVOKABLE void recordQuiz(const QString &pageId, qint64 correct, qint64 total);

    // Blocks until the newest record is on disk.
    Q_INVOKABLE void flush();

signals:
    // After every operation, once its field's own signal has been emitted.
    void changed();
    void languageChanged();
    void lastLessonIdChanged();
    void completedChanged();
    void favoritesChanged();
    void quizResultsChanged();
    // After each finished write; a failed write keeps memory as is. Writes
    // may be fewer than operations: a newer snapshot replaces a waiting one.
    void writeFinished(bool ok);

private:
    LearningProgress(const PreferencesStore &preferences, ProgressRecord record, bool recordDamaged);

    // Emits the field's signal and changed(), then hands the record over.
    void save(void (LearningProgress::*fieldChanged)());

    ProgressRecord m_record;
    bool m_storeWasDamaged = false;
    ProgressWriter m_writer;
};
