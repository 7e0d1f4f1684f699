#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <random>

// A listening quiz over a page's recordings: up to ten distinct
// recordings in an order drawn anew for every quiz. Each question takes
// one answer; the learner then moves on. Knows nothing of the screen.
class ListeningQuiz
{
public:
    static constexpr qsizetype maxQuestions = 10;

    // Repeated paths count once (the first stays); the rest are shuffled
    // with a generator seeded afresh from the system's entropy.
    explicit ListeningQuiz(const QList<QString> &audios);
    // The same with a given generator, for checks of the shuffle itself.
    ListeningQuiz(const QList<QString> &audios, std::mt19937_64 &random);

    const QList<QString> &questions() const { return m_questions; }
    qsizetype index() const { return m_index; }
    int score() const { return m_score; }
    qsizetype count() const { return m_questions.size(); }

    // The current question's recording; none once finished.
    std::optional<QString> target() const;
    bool answered() const { return m_answeredIndexes.contains(m_index); }
    bool isFinished() const { return m_index >= m_questions.size(); }

    // Records the answer to the current question; whether it was right.
    // A finished quiz or an answered question takes no answer (false).
    bool answer(const QString &audio);
    // To the next question, once the current one is answered.
    void next();

private:
    QList<QString> m_questions;
    QSet<qsizetype> m_answeredIndexes;
    qsizetype m_index = 0;
    int m_score = 0;
};
