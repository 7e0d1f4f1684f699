import QtQuick
import QtQuick.Controls
import Tarvela.LessonVideo
import Tarvela.Theme
import Tarvela.Widgets

// The picture, the progress while it opens, the controls and the fit
// toggle over it. Always laid out left to right. The controls hide while
// the video plays and the pointer rests, and come back on any movement or
// key. Keys: Space (or Enter) plays or pauses, Left and Right seek 5 s, F toggles
// fullscreen, Escape leaves it.
FocusScope {
    id: area
    required property LessonVideoViewState viewState
    property string language
    property bool fullscreen
    signal fullscreenToggled()
    signal fullscreenLeft()

    readonly property VideoPlayer player: viewState.player
    readonly property bool ready: player !== null && !viewState.loading
    property bool pointerResting: false
    readonly property bool controlsShown: !ready || player.paused || !pointerResting || controls.activeFocus
                                          || fitToggle.activeFocus

    // The keyboard on the player itself (Space plays, Escape leaves
    // fullscreen), not on the control that was last used inside it.
    function focusPlayer() {
        controls.focus = false
        fitToggle.focus = false
        forceActiveFocus(Qt.OtherFocusReason)
    }

    function reveal() {
        pointerResting = false
        restTimer.restart()
    }

    objectName: "lesson-video-player"
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    activeFocusOnTab: true
    Accessible.role: Accessible.Pane
    Accessible.focusable: true
    Accessible.name: area.viewState.text(language, "videoPlayer")
    Accessible.onPressAction: if (area.ready) area.player.togglePlay()
    Accessible.description: !ready ? "" : player.paused
        ? area.viewState.text(language, "paused")
        : area.viewState.text(language, "playing")

    Keys.onPressed: event => {
        area.reveal()
        if (!area.ready)
            return
        switch (event.key) {
        case Qt.Key_Space:
        case Qt.Key_Return:
        case Qt.Key_Enter:
            area.player.togglePlay()
            break
        case Qt.Key_Left:
            area.player.seekBy(-5)
            break
        case Qt.Key_Right:
            area.player.seekBy(5)
            break
        case Qt.Key_F:
            area.fullscreenToggled()
            break
        case Qt.Key_Escape:
            if (!area.fullscreen)
                return
            area.fullscreenLeft()
            break
        default:
            return
        }
        event.accepted = true
    }

    Timer {
        id: restTimer
        interval: 2500
        onTriggered: area.pointerResting = true
    }
    Connections {
        target: area.player
        function onPausedChanged() { area.reveal() }
    }

    VideoSurface {
        objectName: "lesson-video-surface"
        anchors.fill: parent
        player: area.player
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: area.controlsShown ? Qt.ArrowCursor : Qt.BlankCursor
        onPositionChanged: area.reveal()
        onClicked: {
            area.forceActiveFocus()
            area.reveal()
            if (area.ready)
                area.player.togglePlay()
        }
    }

    BusyIndicator {
        objectName: "lesson-video-loading"
        anchors.centerIn: parent
        running: area.viewState.loading
        visible: running
        Accessible.name: area.viewState.text(area.language, "loading")
    }

    VideoFitToggle {
        id: fitToggle
        // Over the controls, and first of them in the keyboard order.
        z: 1
        x: 8
        y: 8
        player: area.player
        language: area.language
        enabled: area.ready
        opacity: controls.opacity
        visible: controls.visible
    }

    VideoControls {
        id: controls
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        viewState: area.viewState
        language: area.language
        fullscreen: area.fullscreen
        enabled: area.ready
        opacity: area.controlsShown ? 1 : 0
        // Shown again at once on a key (so that Tab finds them), faded out.
        visible: area.controlsShown || opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        onFullscreenToggled: area.fullscreenToggled()
    }

    // Keyboard focus on the player itself: a ring inside the frame.
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 2
        border.color: Theme.focusRingOnDark
        visible: area.activeFocus && !controls.activeFocus && !fitToggle.activeFocus
        Accessible.ignored: true
    }
}
