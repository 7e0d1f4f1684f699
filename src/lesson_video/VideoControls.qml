import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvela.LessonVideo
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The player's bar: play or pause, the position and the seek bar, sound
// and volume, the playback speed and fullscreen. Laid out left to right
// in every language, like the picture it controls. On a narrow frame the
// seek bar takes a row of its own above the buttons, and the volume folds
// into the sound button (Up and Down on it change the volume), so that
// the seek bar stays long enough to aim at and nothing overlaps.
FocusScope {
    id: controls
    required property LessonVideoViewState viewState
    readonly property VideoPlayer player: viewState.player
    property string language
    property bool fullscreen
    signal fullscreenToggled()

    readonly property var speeds: [0.75, 1, 1.25, 1.5]
    readonly property bool narrow: width < 520

    implicitHeight: narrow ? 100 : 56

    function speedText(speed) {
        const text = String(speed)
        return (controls.language === "fr" ? text.replace(".", ",") : text) + "×"
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Theme.videoScrim }
        }
    }

    // Children in the keyboard's order, placed by row and column.
    GridLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: controls.narrow ? 4 : 0
        rowSpacing: 0
        columnSpacing: 4

        IconButton {
            objectName: "video-play"
            Layout.row: controls.narrow ? 1 : 0
            Layout.column: 0
            iconName: controls.player.paused ? "play_arrow" : "pause"
            tooltip: controls.player.paused ? controls.viewState.text(controls.language, "play")
                                            : controls.viewState.text(controls.language, "pause")
            iconColor: Theme.onVideo
            tintColor: Theme.onVideo
            ringColor: Theme.focusRingOnDark
            onClicked: controls.player.togglePlay()
        }
        Text {
            objectName: "video-time"
            Layout.row: controls.narrow ? 1 : 0
            Layout.column: 1
            // Narrow, it takes the space the seek bar left in this row.
            Layout.fillWidth: controls.narrow
            color: Theme.onVideo
            font.pixelSize: 13
            text: controls.viewState.clockText(controls.player.position) + " / "
                  + controls.viewState.clockText(controls.player.duration)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Slider {
            id: seek
            objectName: "video-seek"
            Layout.row: 0
            Layout.column: controls.narrow ? 0 : 2
            Layout.columnSpan: controls.narrow ? 6 : 1
            Layout.fillWidth: true
            Layout.minimumWidth: 120
            from: 0
            to: Math.max(controls.player.duration, 0.001)
            // No step: a slider with one rounds every click to it, and a
            // video of 4 s would only ever seek to its start or its end.
            // The arrow keys and screen readers move 5 s through the player.
            stepSize: 0
            focusPolicy: Qt.StrongFocus
            Material.accent: Theme.onVideo
            onMoved: controls.player.seekTo(value)
            Keys.onLeftPressed: controls.player.seekBy(-5)
            Keys.onRightPressed: controls.player.seekBy(5)
            Accessible.onDecreaseAction: controls.player.seekBy(-5)
            Accessible.onIncreaseAction: controls.player.seekBy(5)
            // Follows the player, except while the learner holds the handle.
            Binding on value {
                value: controls.player.position
                when: !seek.pressed
                restoreMode: Binding.RestoreNone
            }
            Accessible.name: controls.viewState.text(controls.language, "position")
            FocusRing { control: seek; controlRadius: 4; ringColor: Theme.focusRingOnDark }
        }
        IconButton {
            id: mute
            objectName: "video-mute"
            Layout.row: controls.narrow ? 1 : 0
            Layout.column: controls.narrow ? 3 : 3
            readonly property bool silent: controls.player.muted || controls.player.volume === 0
            Accessible.description: controls.narrow ? controls.viewState.text(controls.language, "volume") + " " + Math.round(controls.player.volume) + "%" : ""
            Keys.onUpPressed: if (controls.narrow) controls.player.volume = Math.min(100, controls.player.volume + 10)
            Keys.onDownPressed: if (controls.narrow) controls.player.volume = Math.max(0, controls.player.volume - 10)
            iconName: silent ? "volume_off" : "volume_up"
            tooltip: controls.player.muted ? controls.viewState.text(controls.language, "unmute")
                                           : controls.viewState.text(controls.language, "mute")
            iconColor: Theme.onVideo
            tintColor: Theme.onVideo
            ringColor: Theme.focusRingOnDark
            onClicked: controls.player.muted = !controls.player.muted
        }
        Slider {
            id: volume
            objectName: "video-volume"
            visible: !controls.narrow
            Layout.row: 0
            Layout.column: 4
            Layout.preferredWidth: 88
            from: 0
            to: 100
            stepSize: 5
            value: controls.player.volume
            focusPolicy: Qt.StrongFocus
            Material.accent: Theme.onVideo
            onMoved: controls.player.volume = value
            Accessible.name: controls.viewState.text(controls.language, "volume")
            FocusRing { control: volume; controlRadius: 4; ringColor: Theme.focusRingOnDark }
        }
        Button {
            id: speed
            objectName: "video-speed"
            Layout.row: controls.narrow ? 1 : 0
            Layout.column: controls.narrow ? 4 : 5
            flat: true
            focusPolicy: Qt.StrongFocus
            text: controls.speedText(controls.player.speed)
            contentItem: Text {
                text: speed.text
                color: Theme.onVideo
                font.pixelSize: 14
                font.weight: Font.Medium
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: controls.viewState.text(controls.language, "playbackSpeed")
            Accessible.name: ToolTip.text + " " + text
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            FocusRing { control: speed; ringColor: Theme.focusRingOnDark }
            onClicked: {
                speedMenu.active = true
                speedMenu.item.open()
            }

            // Made at its first use: a view opens faster without it.
            Loader {
                id: speedMenu
                active: false
                sourceComponent: Menu {
                    objectName: "video-speed-menu"
                    parent: speed
                    y: -height
                    Repeater {
                        model: controls.speeds
                        MenuItem {
                            required property real modelData
                            objectName: "video-speed-" + modelData
                            text: controls.speedText(modelData)
                            checkable: true
                            checked: controls.player.speed === modelData
                            Accessible.name: text
                            Accessible.onPressAction: triggered()
                            Keys.onReturnPressed: triggered()
                            Keys.onEnterPressed: triggered()
                            onTriggered: {
                                controls.player.speed = modelData
                                speedMenu.item.close()
                            }
                        }
                    }
                }
            }
        }
        IconButton {
            objectName: "video-fullscreen"
            Layout.row: controls.narrow ? 1 : 0
            Layout.column: controls.narrow ? 5 : 6
            iconName: controls.fullscreen ? "fullscreen_exit" : "fullscreen"
            tooltip: Strings.call(controls.language, controls.fullscreen ? "exitFullscreen" : "enterFullscreen")
            iconColor: Theme.onVideo
            tintColor: Theme.onVideo
            ringColor: Theme.focusRingOnDark
            onClicked: controls.fullscreenToggled()
        }
    }
}
