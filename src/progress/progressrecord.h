#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The latest listening-practice score of one page.
struct QuizResult
{
    QString pageId;
    int correct = 0;
    int total = 0;

    friend bool operator==(const QuizResult &, const QuizResult &) = default;
};

// Everything remembered about the learner, as plain data. The lists keep
// insertion order and hold each id once; the record's JSON form is what the
// preferences store keeps under one key.
struct ProgressRecord
{
    QString language = QStringLiteral("ar");
    std::optional<QString> lastLessonId;
    QStringList completed;
    QStringList favorites;
    QList<QuizResult> quizResults;

    static bool isLanguage(QStringView code);

    // The compact JSON text: members language, lastLessonId, completed,
    // favorites, quizResults in that order.
    QByteArray toJson() const;

    // Applies a stored text leniently, step by step: a type error stops the
    // remaining steps and keeps those already applied; text that is not JSON
    // changes nothing.
    void applyJson(const QByteArray &utf8);

    friend bool operator==(const ProgressRecord &, const ProgressRecord &) = default;
};
