#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The latest listening quiz score of one page. Scores are whatever
// 64-bit integers the record holds; only recordQuiz checks their range.
struct QuizResult
{
    QString pageId;
    qint64 correct = 0;
    qint64 total = 0;

    friend bool operator==(const QuizResult &, const QuizResult &) = default;
};

// Lesson ids in the order they were added, each once; membership by hash so
// that thousands of ids load and change in linear time.
class IdSet
{
public:
    bool contains(const QString &id) const { return m_members.contains(id); }
    // Adds at the end; false when the id is already there.
    bool insert(const QString &id);
    // False when the id was not there.
    bool remove(const QString &id);
    const QStringList &items() const { return m_items; }
    qsizetype size() const { return m_items.size(); }

    friend bool operator==(const IdSet &a, const IdSet &b) { return a.m_items == b.m_items; }

private:
    QStringList m_items;
    QSet<QString> m_members;
};

// One score per page, in the order pages were first scored.
class QuizResults
{
public:
    // Replaces the page's earlier score in its place, or appends.
    void set(const QString &pageId, qint64 correct, qint64 total);
    const QList<QuizResult> &items() const { return m_items; }
    qsizetype size() const { return m_items.size(); }

    friend bool operator==(const QuizResults &a, const QuizResults &b) { return a.m_items == b.m_items; }

private:
    QList<QuizResult> m_items;
    QHash<QString, qsizetype> m_indexOf;
};

// Everything remembered about the learner, as plain data; the record's JSON
// form is what the preferences store keeps under one key.
struct ProgressRecord
{
    QString language = QStringLiteral("ar");
    std::optional<QString> lastLessonId;
    IdSet completed;
    IdSet favorites;
    QuizResults quizResults;

    static bool isLanguage(QStringView code);

    // The compact JSON text: members language, lastLessonId, completed,
    // favorites, quizResults in that order.
    QByteArray toJson() const;

    // Applies a stored text leniently, step by step: a type error stops the
    // remaining steps and keeps those already applied; text that is not JSON
    // changes nothing. Returns false in both cases, when some of the stored
    // record did not load.
    bool applyJson(const QByteArray &utf8);

    friend bool operator==(const ProgressRecord &, const ProgressRecord &) = default;
};
