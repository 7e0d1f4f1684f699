/*
 * Runs the listening quiz in a real viewer window, by clicks, keys and direct calls on the view
 * state, and checks stage, feedback, score and what the controls show. init() shows quizPage()
 * afresh for each test and cleanup() disposes of it. The tests assume no order of questions:
 * listen() clicks the listen button and returns the id of the hotspot it played, from which a test
 * works out the right and the wrong taps. A question goes from Asking to Answered with the first
 * tap, and the next button leads to another question or, after the fifth, to Finished.
 */
#include "interactive_lesson/hotspotlayer.h"
#include "interactive_lesson/hotspottarget.h"
#include "interactive_lesson/interactivelessonviewstate.h"
#include "viewerharness.h"

#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

using namespace Qt::StringLiterals;
using Stage = InteractiveLessonViewState::QuizStage;
using Feedback = InteractiveLessonViewState::AnswerFeedback;

namespace {

// Six sound hotspots in a row, 80 wide from x = 10, five recordings among
// them ("a" and "c" share one; the last three are missing), and a link.
LessonPage quizPage()
{
    LessonPage page;
    page.id = u"page-1"_s;
    page.width = 600;
    page.height = 300;
    page.image = u"assets/pages/page.png"_s;
    const QStringList ids{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s};
    const QStringList audios{u"assets/sounds/tone.ogg"_s,   u"assets/sounds/low.ogg"_s,
                             u"assets/sounds/tone.ogg"_s,   u"assets/sounds/missing-1.ogg"_s,
                             u"assets/sounds/missing-2.ogg"_s, u"assets/sounds/missing-3.ogg"_s};
    for (int i = 0; i < ids.size(); ++i) {
        SoundHotspot hotspot;
        hotspot.id = ids[i];
        // Steps of 95 leave gaps of 15: "a" spans x 10 to 90, "b" 105 to 185 and "f" 485 to 565,
        // inside the page's 600.
        hotspot.x = 10 + 95 * i;
        hotspot.y = 20;
        hotspot.width = 80;
        hotspot.height = 80;
        hotspot.audio = audios[i];
        page.soundHotspots.append(hotspot);
    }
    NavigationHotspot link;
    link.x = 10;
    link.y = 200;
    link.width = 100;
    link.height = 60;
    link.targetPageId = u"page-2"_s;
    page.navigationHotspots = {link};
    return page;
}

// The point the tests tap: (50, 60) for "a", (145, 60) for "b".
QPointF middleOf(const SoundHotspot &hotspot)
{
    return {hotspot.x + hotspot.width / 2, hotspot.y + hotspot.height / 2};
}

} // namespace

// The listening quiz on a real viewer, driven by clicks and keys.
class TestPageQuiz : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString problem = m_bundle.make();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    void init()
    {
        // The pattern matches any text, so a warning during the test fails it. QtTest forgets such
        // patterns when a test function ends, so each init() sets it again, before the viewer is
        // made.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        QVERIFY(m_viewer.show(quizPage()));
    }
    void cleanup() { m_viewer.dispose(); }

    void wholeQuizScoresAndReportsOnce();
    void scoreLineInEachLanguage_data();
    void scoreLineInEachLanguage();
    void answeredQuestionTakesNoMoreTaps_data();
    void answeredQuestionTakesNoMoreTaps();
    void endingEarlyReportsNothing();
    void backFromTheScoreKeepsTheHighlight();
    void startingSilencesThePage();
    void noSoundHotspotsNoQuiz();
    void anotherPageEndsTheQuiz();
    void keyboardRunsTheQuiz();

private:
    InteractiveLessonViewState *state() const { return m_viewer.state(); }
    // Listens, and returns the hotspot the listen button played.
    QString listen();
    void start() { m_viewer.click(m_viewer.child("interactive-listen-and-find")); }
    // The control must exist: the result of child() is used unchecked, here and in shown().
    QString text(const char *objectName) const { return m_viewer.child(objectName)->property("text").toString(); }
    // Shown to the learner: some controls keep their place while hidden.
    bool shown(const char *objectName) const
    {
        QQuickItem *item = m_viewer.child(objectName);
        return item->isVisible() && item->opacity() > 0 && item->isEnabled();
    }

    // Declared before the viewer and so destroyed after it.
    TestBundle m_bundle;
    ViewerHarness m_viewer;
};

// Reads the id straight after the click, without waiting for sound, so there is an id even when
// the recording turns out to be missing.
QString TestPageQuiz::listen()
{
    m_viewer.click(m_viewer.child("practice-listen"));
    return state()->activeHotspotId();
}

void TestPageQuiz::wholeQuizScoresAndReportsOnce()
{
    QSignalSpy finished(state(), &InteractiveLessonViewState::quizFinished);
    const LessonPage page = quizPage();
    start();
    QCOMPARE(state()->quizStage(), Stage::Asking);
    // Six hotspots but five recordings: a question stands for a recording, not for a letter.
    QCOMPARE(state()->quizCount(), 5);
    QVERIFY(shown("practice-card"));
    // Links are hidden while the quiz runs and come back once it is left, as checked at the end.
    QVERIFY(!m_viewer.layer()->navigationTarget(0)->isVisible());
    QSet<QString> asked;
    for (int question = 0; question < 5; ++question) {
        QCOMPARE(text("practice-progress"), u"Question %1 / 5"_s.arg(question + 1));
        QVERIFY(!shown("practice-next"));
        const QString played = listen();
        QVERIFY(!played.isEmpty());
        // Ids are the letters a to f in page order, so the letter less 'a' is the index: "c" gives
        // 2.
        const QString target = page.soundHotspots[int(played.front().unicode() - 'a')].audio;
        asked.insert(target);
        // A missing recording says so; the question still counts.
        if (target.contains(u"missing"_s))
            QTRY_COMPARE_WITH_TIMEOUT(state()->audioError(), u"Could not play the recording. Please try again."_s, 10000);
        // The last hotspot carrying the target: a shared recording counts
        // on every hotspot that has it.
        qsizetype right = -1, wrong = -1;
        // Each pass overwrites one of the two, so the last match stays. For the shared recording
        // right ends as 2, "c", though the listen button played "a", and wrong as 5; for the
        // recording of "f" they end as 5 and 4.
        for (qsizetype i = 0; i < page.soundHotspots.size(); ++i)
            (page.soundHotspots[i].audio == target ? right : wrong) = i;
        // Answering moves nothing: the card keeps its height, the page its place.
        QQuickTest::qWaitForPolish(m_viewer.window());
        // Measured once pending layout is done; otherwise a late relayout would look like a move
        // caused by the answer.
        const qreal cardHeight = m_viewer.child("practice-card")->height();
        const QPointF pageAt = m_viewer.area()->mapToScene(QPointF());
        if (question == 1) {
            // A wrong answer first: the right one afterwards changes nothing.
            QCOMPARE(m_viewer.tapResult(middleOf(page.soundHotspots[wrong])), u"sound:"_s + page.soundHotspots[wrong].id);
            QCOMPARE(state()->answerFeedback(), Feedback::Wrong);
            QCOMPARE(text("practice-feedback"), u"Listen again, then continue to the next question."_s);
        }
        // On the second question this tap is correct but late, so the feedback stays Wrong and the
        // point is lost.
        m_viewer.tapResult(middleOf(page.soundHotspots[right]));
        QCOMPARE(state()->quizStage(), Stage::Answered);
        QCOMPARE(state()->answerFeedback(), question == 1 ? Feedback::Wrong : Feedback::Right);
        if (question != 1)
            QCOMPARE(text("practice-feedback"), u"Correct"_s);
        QQuickTest::qWaitForPolish(m_viewer.window());
        QCOMPARE(m_viewer.child("practice-card")->height(), cardHeight);
        QCOMPARE(m_viewer.area()->mapToScene(QPointF()), pageAt);
        // Answering plays nothing and highlights nothing.
        for (int i = 0; i < m_viewer.layer()->soundCount(); ++i)
            QVERIFY(!m_viewer.layer()->soundTarget(i)->isHighlighted());
        QVERIFY(shown("practice-next"));
        // After the fifth question this same button finishes the quiz.
        m_viewer.click(m_viewer.child("practice-next"));
    }
    // Five different recordings in five questions: none was asked twice.
    QCOMPARE(asked.size(), 5);
    QCOMPARE(state()->quizStage(), Stage::Finished);
    QCOMPARE(text("practice-score"), u"Score : 4 / 5"_s);
    QVERIFY(shown("practice-reminder"));
    QCOMPARE(finished.count(), 1);
    // The score and the number of questions: four right, since the second was first answered
    // wrongly.
    QCOMPARE(finished.at(0), (QVariantList{4, 5}));
    // Finished: taps play again.
    QCOMPARE(m_viewer.tapResult(middleOf(page.soundHotspots[0])), u"sound:a"_s);
    QTRY_VERIFY(state()->isAudioPlaying());
    m_viewer.click(m_viewer.child("practice-back"));
    QCOMPARE(state()->quizStage(), Stage::None);
    QVERIFY(!shown("practice-card"));
    QVERIFY(m_viewer.layer()->navigationTarget(0)->isVisible());
    // Leaving the score does not report it again.
    QCOMPARE(finished.count(), 1);
}

void TestPageQuiz::scoreLineInEachLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("score");
    QTest::newRow("en") << u"en"_s << u"Score : 1 / 5"_s;
    QTest::newRow("fr") << u"fr"_s << u"Résultat : 1 / 5"_s;
    QTest::newRow("ar") << u"ar"_s << u"النتيجة : 1 / 5"_s;
}

void TestPageQuiz::scoreLineInEachLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, score);
    m_viewer.view()->setProperty("language", language);
    start();
    const LessonPage page = quizPage();
    for (int question = 0; question < 5; ++question) {
        // Right only on the first question: "b" is never the answer to a
        // question about another recording, and "d" never to one about "b".
        const QString played = listen();
        const bool first = question == 0;
        // Say the questions play d, b, a, e, f: the taps are then d, d, b, b, b, and only the
        // first is right.
        const QString tapped = first ? played : (played == u"b"_s ? u"d"_s : u"b"_s);
        m_viewer.tapResult(middleOf(page.soundHotspots[int(tapped.front().unicode() - 'a')]));
        m_viewer.click(m_viewer.child("practice-next"));
    }
    QCOMPARE(text("practice-score"), score);
}

// On the question about the recording "a" and "c" share, the first tap is
// the answer: whatever is tapped next, right or wrong, changes neither the
// feedback, the score nor the letter marked as answered.
void TestPageQuiz::answeredQuestionTakesNoMoreTaps_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("then");
    QTest::addColumn<Feedback>("feedback");
    QTest::newRow("right, then a wrong letter") << 0 << 1 << Feedback::Right;
    QTest::newRow("right, then the other letter with that recording") << 0 << 2 << Feedback::Right;
    QTest::newRow("right, then the same letter") << 0 << 0 << Feedback::Right;
    QTest::newRow("wrong, then the right letter") << 1 << 0 << Feedback::Wrong;
}

void TestPageQuiz::answeredQuestionTakesNoMoreTaps()
{
    QFETCH(int, first);
    QFETCH(int, then);
    QFETCH(Feedback, feedback);
    const LessonPage page = quizPage();
    start();
    // The listen button plays "a" for the shared recording's question.
    while (listen() != u"a"_s) {
        // A tap on "a" is a wrong answer to the questions skipped here, so no point is gained. The
        // shared recording comes up among the five, which ends the loop.
        state()->tapSound(0);
        state()->nextQuestion();
    }
    const int scoreBefore = state()->quizScore();
    // Only the first tap can add a point.
    const int scoreAfter = scoreBefore + (feedback == Feedback::Right ? 1 : 0);
    const QString feedbackText = feedback == Feedback::Right ? u"Correct"_s : u"Listen again, then continue to the next question."_s;
    const QString firstId = page.soundHotspots[first].id;
    QCOMPARE(m_viewer.tapResult(middleOf(page.soundHotspots[first])), u"sound:"_s + firstId);
    QCOMPARE(state()->answerFeedback(), feedback);
    QCOMPARE(state()->quizScore(), scoreAfter);

    // Made after the first answer, so it counts just what the second tap changes.
    QSignalSpy changes(state(), &InteractiveLessonViewState::quizChanged);
    // The tap still reaches the hotspot, as the result shows; it is the quiz that takes no notice.
    QCOMPARE(m_viewer.tapResult(middleOf(page.soundHotspots[then])), u"sound:"_s + page.soundHotspots[then].id);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(state()->quizStage(), Stage::Answered);
    QCOMPARE(state()->answerFeedback(), feedback);
    QCOMPARE(text("practice-feedback"), feedbackText);
    QCOMPARE(state()->quizScore(), scoreAfter);
    QCOMPARE(state()->activeHotspotId(), firstId);
}

void TestPageQuiz::endingEarlyReportsNothing()
{
    QSignalSpy finished(state(), &InteractiveLessonViewState::quizFinished);
    start();
    const QString played = listen();
    // A right answer, so there is a score that could be reported, and still ending early must send
    // none.
    m_viewer.tapResult(middleOf(quizPage().soundHotspots[int(played.front().unicode() - 'a')]));
    m_viewer.click(m_viewer.child("practice-end"));
    QCOMPARE(state()->quizStage(), Stage::None);
    // Ending from a question clears the mark, unlike going back from the score in the next test.
    QCOMPARE(state()->activeHotspotId(), QString());
    QCOMPARE(finished.count(), 0);
}

// Once finished, taps play again; back to the lesson ends the quiz
// only, and the letter last played stays highlighted.
void TestPageQuiz::backFromTheScoreKeepsTheHighlight()
{
    start();
    while (state()->quizStage() != Stage::Finished) {
        // One round for each recording until the quiz is finished; what the rounds score does not
        // matter here.
        state()->tapSound(0);
        state()->nextQuestion();
    }
    QCOMPARE(m_viewer.tapResult(middleOf(quizPage().soundHotspots[1])), u"sound:b"_s);
    QCOMPARE(state()->activeHotspotId(), u"b"_s);
    m_viewer.click(m_viewer.child("practice-back"));
    QCOMPARE(state()->quizStage(), Stage::None);
    QCOMPARE(state()->activeHotspotId(), u"b"_s);
    QTRY_VERIFY(m_viewer.layer()->soundTarget(1)->isHighlighted());
}

void TestPageQuiz::startingSilencesThePage()
{
    QCOMPARE(m_viewer.tapResult({50, 60}), u"sound:a"_s);
    QTRY_VERIFY(state()->isAudioPlaying());
    start();
    // The stop completes later, hence the wait.
    QTRY_VERIFY(!state()->isAudioPlaying());
    QCOMPARE(state()->activeHotspotId(), QString());
    // The listen button then plays the first question.
    QVERIFY(!listen().isEmpty());
}

void TestPageQuiz::noSoundHotspotsNoQuiz()
{
    LessonPage page = quizPage();
    page.soundHotspots.clear();
    // Replaces the page that init() has shown.
    QVERIFY(m_viewer.show(page));
    QVERIFY(!m_viewer.child("interactive-listen-and-find")->isEnabled());
    // Called past the disabled button: the state itself must refuse a quiz without recordings.
    state()->startQuiz();
    QCOMPARE(state()->quizStage(), Stage::None);
}

void TestPageQuiz::anotherPageEndsTheQuiz()
{
    QSignalSpy finished(state(), &InteractiveLessonViewState::quizFinished);
    start();
    listen();
    LessonPage other = quizPage();
    // Only the id differs, which is enough to count as another page.
    other.id = u"page-2"_s;
    m_viewer.view()->setProperty("page", QVariant::fromValue(other));
    // The quiz ends within the property change, the sound only when the player has stopped.
    QCOMPARE(state()->quizStage(), Stage::None);
    QTRY_VERIFY(!state()->isAudioPlaying());
    QCOMPARE(finished.count(), 0);
}

void TestPageQuiz::keyboardRunsTheQuiz()
{
    QQuickWindow *window = m_viewer.window();
    // Focus is given as the Tab key would give it, without walking through the items in between.
    m_viewer.child("interactive-listen-and-find")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(state()->quizStage(), Stage::Asking);
    // Starting moves the keyboard to the listen button, so a second Return listens.
    QCOMPARE(window->activeFocusItem()->objectName(), u"practice-listen"_s);
    QTest::keyClick(window, Qt::Key_Return);
    const QString played = state()->activeHotspotId();
    QVERIFY(!played.isEmpty());
    // To the page and its hotspots, and Enter on the one that was played.
    m_viewer.layer()->findChild<QQuickItem *>(u"hotspot-"_s + played)->forceActiveFocus(Qt::TabFocusReason);
    // Return on the hotspot that was played is the right answer whatever the question.
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(state()->answerFeedback(), Feedback::Right);
    m_viewer.child("practice-next")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    QCOMPARE(state()->quizIndex(), 1);
    // The next button is gone: the keyboard is back on listen.
    QCOMPARE(window->activeFocusItem()->objectName(), u"practice-listen"_s);
    m_viewer.child("practice-end")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    // Ending the quiz puts the keyboard back on the button that started it.
    QCOMPARE(window->activeFocusItem()->objectName(), u"interactive-listen-and-find"_s);
}

QTEST_MAIN(TestPageQuiz)
#include "tst_pagequiz.moc"
