import QtQuick
import QtQuick.Controls
import Tarvela.InteractiveLesson
import Tarvela.Theme
import Tarvela.Widgets

// The listen-and-find practice under the viewer's controls: the question,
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

    function tr(ar, en, fr) { return viewState.tr(language, ar, en, fr) }
    // Where the keyboard goes when the practice starts or moves on.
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
            text: card.tr("السؤال", "Question", "Question") + " " + (card.viewState.quizIndex + 1) + " / " + card.viewState.quizCount
        }
        Flow {
            visible: !card.finished
            width: parent.width
            spacing: 8
            FilledButton {
                id: listenButton
                objectName: "practice-listen"
                iconName: "volume_up"
                text: card.tr("استمع ثم اضغط على الإجابة في الصفحة", "Listen, then tap the answer on the page",
                              "Écoutez, puis touchez la réponse sur la page")
                topPadding: 0
                bottomPadding: 0
                implicitHeight: 48
                onClicked: card.viewState.listen()
            }
            PracticeTextButton {
                objectName: "practice-next"
                visible: card.stage === InteractiveLessonViewState.Answered
                iconName: "navigate_next"
                text: card.tr("التالي", "Next", "Suivant")
                onClicked: {
                    card.viewState.nextQuestion()
                    card.focusFirst()
                }
            }
            PracticeTextButton {
                objectName: "practice-end"
                text: card.tr("إنهاء التدريب", "End practice", "Terminer")
                onClicked: {
                    card.viewState.endQuiz()
                    card.closed()
                }
            }
        }
        AppText {
            id: feedback
            objectName: "practice-feedback"
            visible: !card.finished && card.viewState.answerFeedback !== InteractiveLessonViewState.None
            width: parent.width
            readonly property bool correct: card.viewState.answerFeedback === InteractiveLessonViewState.Right
            color: correct ? Theme.primary : Theme.error
            font.weight: Font.DemiBold
            text: !visible ? "" : correct ? card.tr("إجابة صحيحة", "Correct", "Bonne réponse")
                                        : card.tr("حاول الاستماع مجددًا، ثم انتقل للسؤال التالي.",
                                                  "Listen again, then continue to the next question.",
                                                  "Réécoutez, puis passez à la question suivante.")
            Accessible.role: Accessible.AlertMessage
            onTextChanged: if (feedback.text !== "") Qt.callLater(() => Announcer.announce(feedback))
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
            text: !visible ? "" : card.tr("النتيجة", "Score", "Résultat") + " : " + card.viewState.quizScore
                                  + " / " + card.viewState.quizCount
            Accessible.role: Accessible.AlertMessage
            onTextChanged: if (score.text !== "") Qt.callLater(() => Announcer.announce(score))
        }
        AppText {
            objectName: "practice-reminder"
            visible: card.finished
            width: parent.width
            color: Theme.onSecondaryContainer
            text: card.tr("هذا تدريب سمعي. تقييم القراءة يكون مع المعلّم.",
                          "This is listening practice. Assess reading with a teacher.",
                          "Exercice d’écoute. Évaluez la lecture avec un enseignant.")
        }
        PracticeTextButton {
            id: backButton
            objectName: "practice-back"
            visible: card.finished
            text: card.tr("العودة للدرس", "Back to lesson", "Retour à la leçon")
            onClicked: {
                card.viewState.endQuiz()
                card.closed()
            }
        }
    }
}
