/*
 * Draws a fixed list of questions at construction, then walks it with one index. answer() marks
 * the current index as answered and scores it, and next() moves on only after that mark, so a
 * question can be neither skipped nor answered twice. The quiz is finished when the index reaches
 * the list's size, which makes an empty list finished from the start.
 */
#include "listening_quiz/listeningquiz.h"

#include <utility>

namespace {

std::mt19937_64 freshGenerator()
{
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
    return std::mt19937_64(seed);
}

} // namespace

ListeningQuiz::ListeningQuiz(const QList<QString> &audios)
{
    std::mt19937_64 random = freshGenerator();
    *this = ListeningQuiz(audios, random);
}

ListeningQuiz::ListeningQuiz(const QList<QString> &audios, std::mt19937_64 &random)
{
    QList<QString> distinct;
    QSet<QString> seen;
    for (const QString &audio : audios) {
        if (!seen.contains(audio)) {
            seen.insert(audio);
            distinct.append(audio);
        }
    }
    // Fisher–Yates: every order equally likely.
    for (qsizetype last = distinct.size() - 1; last > 0; --last) {
        // The range includes last itself, so an element may stay in place. Three recordings give 3
        // × 2 = 6 equally likely orders.
        std::uniform_int_distribution<qsizetype> pick(0, last);
        std::swap(distinct[last], distinct[pick(random)]);
    }
    // Cut after the shuffle, so that with 25 recordings any of them can be among the ten.
    if (distinct.size() > maxQuestions)
        distinct.resize(maxQuestions);
    m_questions = std::move(distinct);
}

std::optional<QString> ListeningQuiz::target() const
{
    if (isFinished())
        return std::nullopt;
    return m_questions[m_index];
}

bool ListeningQuiz::answer(const QString &audio)
{
    if (isFinished() || answered())
        return false;
    m_answeredIndexes.insert(m_index);
    const bool right = audio == m_questions[m_index];
    if (right)
        ++m_score;
    return right;
}

void ListeningQuiz::next()
{
    // From index 9 of ten this steps to 10, where isFinished() holds and target() is empty.
    if (answered() && !isFinished())
        ++m_index;
}
