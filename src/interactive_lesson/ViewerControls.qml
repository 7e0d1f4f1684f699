import QtQuick
import QtQuick.Controls
import Tarvela.InteractiveLesson
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The controls above a page viewport: quiz, outlines, fit, fullscreen
// (in the lesson screen) and stop; the gesture hint; the quiz card;
// the audio failure.
Column {
    id: controls
    required property InteractiveLessonViewState viewState
    property bool fullscreen: false
    readonly property string language: viewState.language

    spacing: 8

    // The quiz's feedback, for a host that keeps it in view.
    readonly property Item feedbackItem: quizCard.feedbackItem

    function focusFullscreenButton() { fullscreenButton.forceActiveFocus(Qt.TabFocusReason) }
    function endQuiz() { quizCard.leave() }

    // Every control is 48 high, so that the row stays level as it wraps.
    Flow {
        width: parent.width
        spacing: 8

        FilledButton {
            id: quizButton
            objectName: "interactive-listen-and-find"
            iconName: "hearing"
            text: controls.viewState.text(controls.language, "startQuiz")
            fillColor: Theme.secondaryContainer
            textColor: enabled ? Theme.onSecondaryContainer : Theme.mutedText
            topPadding: 8
            bottomPadding: 8
            width: Math.min(implicitWidth, parent.width)
            enabled: controls.viewState.canStartQuiz
            onClicked: {
                controls.viewState.startQuiz()
                quizCard.focusFirst()
            }
        }
        HotspotsToggle {
            objectName: "interactive-show-hotspots"
            text: controls.viewState.text(controls.language, "showHotspots")
            checked: controls.viewState.showHotspots
            onClicked: controls.viewState.showHotspots = !controls.viewState.showHotspots
        }
        IconButton {
            objectName: "interactive-fit-page"
            iconName: "fit_screen"
            tooltip: Strings.call(controls.language, "fitPage")
            onClicked: controls.viewState.fitPage(controls.fullscreen)
        }
        IconButton {
            id: fullscreenButton
            objectName: "interactive-enter-fullscreen"
            visible: !controls.fullscreen
            iconName: "fullscreen"
            tooltip: Strings.call(controls.language, "enterFullscreen")
            onClicked: controls.viewState.showFullscreen()
        }
        IconButton {
            objectName: "interactive-stop-audio"
            iconName: "stop_circle"
            iconOutlined: true
            tooltip: controls.viewState.text(controls.language, "stopAudio")
            onClicked: controls.viewState.stopAudio()
        }
    }
    // While a quiz runs its card stands here instead: it keeps one
    // height, and the page below does not move as the learner answers.
    AppText {
        objectName: "interactive-gesture-hint"
        visible: !controls.viewState.quizRunning
        width: parent.width
        textStyle: "small"
        color: Theme.onSurfaceVariant
        text: Strings.call(controls.language, "interactiveGestureHint")
    }
    QuizCard {
        id: quizCard
        width: parent.width
        viewState: controls.viewState
        onClosed: quizButton.forceActiveFocus(Qt.TabFocusReason)
    }
    AppText {
        id: audioError
        objectName: "interactive-audio-error"
        width: parent.width
        visible: text !== ""
        color: Theme.error
        text: controls.viewState.audioError
        Accessible.role: Accessible.AlertMessage
        onTextChanged: if (audioError.text !== "") Qt.callLater(() => Announcer.announce(audioError))
    }
}
