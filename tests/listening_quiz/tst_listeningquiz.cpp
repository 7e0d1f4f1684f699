#include "listening_quiz/listeningquiz.h"

#include <QtTest>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

QList<QString> recordings(int count)
{
    QList<QString> audios;
    for (int i = 0; i < count; ++i)
        audios.append(u"assets/sounds/%1.ogg"_s.arg(i));
    return audios;
}

} // namespace

class TestListeningQuiz : public QObject
{
    Q_OBJECT
private slots:
    void questionsAreDistinctAndAtMostTen_data()
    {
        QTest::addColumn<QList<QString>>("audios");
        QTest::addColumn<int>("count");
        QTest::newRow("14 recordings") << recordings(14) << 10;
        QTest::newRow("4 recordings") << recordings(4) << 4;
        QList<QString> shared = recordings(5);
        shared.insert(2, shared[0]);
        QTest::newRow("6 hotspots sharing 5 recordings") << shared << 5;
        QTest::newRow("one recording three times") << QList<QString>{u"a"_s, u"a"_s, u"a"_s} << 1;
        QTest::newRow("none") << QList<QString>{} << 0;
    }
    void questionsAreDistinctAndAtMostTen()
    {
        QFETCH(QList<QString>, audios);
        QFETCH(int, count);
        const ListeningQuiz quiz(audios);
        QCOMPARE(quiz.count(), count);
        QSet<QString> asked(quiz.questions().begin(), quiz.questions().end());
        QCOMPARE(asked.size(), count);
        for (const QString &question : quiz.questions())
            QVERIFY(audios.contains(question));
        QCOMPARE(quiz.isFinished(), count == 0);
    }

    // Every order of four recordings comes up equally often. The bound is
    // the chi-square quantile for 23 degrees of freedom that a fair shuffle
    // exceeds once in a million runs.
    void shuffleIsUniform()
    {
        const QList<QString> audios = recordings(4);
        constexpr int runs = 24000;
        std::map<QList<QString>, int> seen;
        for (int i = 0; i < runs; ++i)
            ++seen[ListeningQuiz(audios).questions()];
        QCOMPARE(int(seen.size()), 24);
        const double expected = runs / 24.0;
        double chiSquare = 0;
        for (const auto &[order, times] : seen)
            chiSquare += (times - expected) * (times - expected) / expected;
        QVERIFY2(chiSquare < 70.55, qPrintable(QString::number(chiSquare)));
    }

    // Seeded afresh each time: two quizzes in a row, or two programs,
    // do not share an order.
    void orderIsDrawnAnewForEveryQuiz()
    {
        const QList<QString> audios = recordings(10);
        QSet<QString> orders;
        for (int i = 0; i < 20; ++i)
            orders.insert(ListeningQuiz(audios).questions().join(u'|'));
        // Twenty draws among 3,628,800 orders: a repeat is already unlikely.
        QVERIFY(orders.size() >= 19);
    }

    // Only the first answer to a question counts: a second one, right or
    // wrong, is refused and leaves the score as the first one left it.
    void theFirstAnswerCounts_data()
    {
        QTest::addColumn<bool>("firstRight");
        QTest::addColumn<bool>("thenRight");
        QTest::newRow("wrong, then right") << false << true;
        QTest::newRow("wrong, then wrong") << false << false;
        QTest::newRow("right, then wrong") << true << false;
        QTest::newRow("right, then right") << true << true;
    }
    void theFirstAnswerCounts()
    {
        QFETCH(bool, firstRight);
        QFETCH(bool, thenRight);
        ListeningQuiz quiz(recordings(3));
        const QString target = *quiz.target();
        const QString wrong = target == quiz.questions()[1] ? quiz.questions()[0] : quiz.questions()[1];
        QVERIFY(!quiz.answered());
        QCOMPARE(quiz.answer(firstRight ? target : wrong), firstRight);
        QVERIFY(quiz.answered());
        const int score = firstRight ? 1 : 0;
        QCOMPARE(quiz.score(), score);
        QVERIFY(!quiz.answer(thenRight ? target : wrong));
        QCOMPARE(quiz.score(), score);
        QVERIFY(quiz.answered());
        QCOMPARE(quiz.index(), 0);
        // The next question takes its own answer.
        quiz.next();
        QCOMPARE(quiz.index(), 1);
        QVERIFY(quiz.answer(*quiz.target()));
        QCOMPARE(quiz.score(), score + 1);
    }

    void nextWaitsForAnAnswerAndStopsAtTheEnd()
    {
        ListeningQuiz quiz(recordings(2));
        quiz.next();
        QCOMPARE(quiz.index(), 0);
        quiz.answer(*quiz.target());
        quiz.next();
        quiz.answer(*quiz.target());
        quiz.next();
        QVERIFY(quiz.isFinished());
        QCOMPARE(quiz.index(), 2);
        QCOMPARE(quiz.score(), 2);
        QVERIFY(!quiz.target());
        // Finished: no answer, no step further.
        QVERIFY(!quiz.answer(quiz.questions()[0]));
        quiz.next();
        QCOMPARE(quiz.index(), 2);
        QCOMPARE(quiz.score(), 2);
    }
};

QTEST_MAIN(TestListeningQuiz)
#include "tst_listeningquiz.moc"
