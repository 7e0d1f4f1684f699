import QtQuick
import QtQuick.Controls
import Tarvela.InteractiveLesson
import Tarvela.Theme
import Tarvela.Widgets

// The listening quiz under the viewer's controls: the question,
// listen, next and end while it runs; the score and the way back once it
// is finished. Feedback and score are announced to screen readers.
Rectangle {
    id: card
    required property InteractiveLessonViewState viewState
    readonly property string language: viewState.language
    readonly property int stage: viewState.quizStage
    readonly property bool finished: stage === InteractiveLessonViewState.Finished
    // The learner closed the card (end or back): the keyboard goes elsewhere.
    signal closed()

    readonly property Item feedbackItem: feedback
    // Escape: a running quiz ends as by its end button, a finished
    // one's card closes as by its back button.
    function leave() {
        if (finished)
            viewState.closeScore()
        else
            viewState.endQuiz()
        closed()
    }
    // Where the keyboard goes when the quiz starts or moves on.
    function focusFirst() {
        (finished ? backButton : listenButton).forceActiveFocus(Qt.TabFocusReason)
    }

    objectName: "practice-card"
    visible: stage !== InteractiveLessonViewState.None
    implicitHeight: content.implicitHeight + 32
    radius: 16
    color: Theme.secondaryContainer

    Column {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 10

        // While it runs.
        AppText {
            objectName: "practice-progress"
            visible: !card.finished
            width: parent.width
            textStyle: "titleMedium"
            color: Theme.onSecondaryContainer
            text: card.viewState.text(card.language, "question") + " " + (card.viewState.quizIndex + 1) + " / " + card.viewState.quizCount
        }
        Flow {
            visible: !card.finished
            width: parent.width
            spacing: 8
            FilledButton {
                id: listenButton
                objectName: "practice-listen"
                iconName: "volume_up"
                text: card.viewState.text(card.language, "quizPrompt")
                topPadding: 8
                bottomPadding: 8
                width: Math.min(implicitWidth, parent.width)
                onClicked: card.viewState.listen()
            }
            // Its place is kept while the question is open, so that the card
            // does not change height when the learner answers.
            QuizTextButton {
                objectName: "practice-next"
                readonly property bool shown: card.stage === InteractiveLessonViewState.Answered
                enabled: shown
                opacity: shown ? 1 : 0
                Accessible.ignored: !shown
                iconName: "navigate_next"
                text: card.viewState.text(card.language, "nextQuestion")
                Accessible.name: card.viewState.text(card.language, "nextQuestionName")
                onClicked: {
                    card.viewState.nextQuestion()
                    card.focusFirst()
                }
            }
            QuizTextButton {
                objectName: "practice-end"
                text: card.viewState.text(card.language, "endQuiz")
                onClicked: {
                    card.viewState.endQuiz()
                    card.closed()
                }
            }
        }
        // The feedback's line is there, empty, before the answer: the card
        // keeps its height while the quiz runs (the hidden texts measure
        // the longer of the two messages).
        Item {
            visible: !card.finished
            width: parent.width
            height: Math.max(feedback.implicitHeight, rightMeasure.implicitHeight, wrongMeasure.implicitHeight)
            AppText {
                id: rightMeasure
                width: parent.width
                visible: false
                font.weight: Font.DemiBold
                text: feedback.rightText
                Accessible.ignored: true
            }
            AppText {
                id: wrongMeasure
                width: parent.width
                visible: false
                font.weight: Font.DemiBold
                text: feedback.wrongText
                Accessible.ignored: true
            }
            AppText {
                id: feedback
                objectName: "practice-feedback"
                readonly property string rightText: card.viewState.text(card.language, "rightAnswer")
                readonly property string wrongText: card.viewState.text(card.language, "wrongAnswer")
                readonly property bool correct: card.viewState.answerFeedback === InteractiveLessonViewState.Right
                visible: !card.finished && card.viewState.answerFeedback !== InteractiveLessonViewState.None
                width: parent.width
                color: correct ? Theme.primary : Theme.error
                font.weight: Font.DemiBold
                text: !visible ? "" : correct ? rightText : wrongText
                Accessible.role: Accessible.AlertMessage
                onTextChanged: if (feedback.text !== "") Qt.callLater(() => Announcer.announce(feedback))
            }
        }

        // Once finished.
        AppText {
            id: score
            objectName: "practice-score"
            visible: card.finished
            width: parent.width
            textStyle: "titleLarge"
            color: Theme.onSecondaryContainer
            // The space before the colon stands in every language.
            text: !visible ? "" : card.viewState.text(card.language, "score") + " : " + card.viewState.quizScore
                                  + " / " + card.viewState.quizCount
            Accessible.role: Accessible.AlertMessage
            onTextChanged: if (score.text !== "") Qt.callLater(() => Announcer.announce(score))
        }
        AppText {
            objectName: "practice-reminder"
            visible: card.finished
            width: parent.width
            color: Theme.onSecondaryContainer
            text: card.viewState.text(card.language, "quizNote")
        }
        QuizTextButton {
            id: backButton
            objectName: "practice-back"
            // On the start side in both directions (a column does not
            // mirror its children's places by itself).
            anchors.left: parent.left
            visible: card.finished
            text: card.viewState.text(card.language, "backToLesson")
            onClicked: {
                card.viewState.closeScore()
                card.closed()
            }
        }
    }
}
