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
// in every language, like the picture it controls.
FocusScope {
    id: controls
    required property LessonVideoViewState viewState
    readonly property VideoPlayer player: viewState.player
    property string language
    property bool fullscreen
    signal fullscreenToggled()

    readonly property var speeds: [0.75, 1, 1.25, 1.5]

    implicitHeight: 56

    function tr(ar, en, fr) { return controls.viewState.tr(controls.language, ar, en, fr) }
    function speedText(speed) {
        const text = String(speed)
        return (controls.language === "fr" ? text.replace(".", ",") : text) + "×"
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.72) }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 4

        IconButton {
            objectName: "video-play"
            iconName: controls.player.paused ? "play_arrow" : "pause"
            tooltip: controls.player.paused ? controls.tr("تشغيل", "Play", "Lecture")
                                            : controls.tr("إيقاف مؤقت", "Pause", "Pause")
            iconColor: "white"
            tintColor: "white"
            ringColor: Theme.focusRingOnDark
            onClicked: controls.player.togglePlay()
        }
        Text {
            objectName: "video-time"
            color: "white"
            font.pixelSize: 13
            text: controls.viewState.clockText(controls.player.position) + " / "
                  + controls.viewState.clockText(controls.player.duration)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Slider {
            id: seek
            objectName: "video-seek"
            Layout.fillWidth: true
            from: 0
            to: Math.max(controls.player.duration, 0.001)
            value: controls.player.position
            stepSize: 5
            focusPolicy: Qt.StrongFocus
            Material.accent: "white"
            onMoved: controls.player.seekTo(value)
            Accessible.name: controls.tr("موضع التشغيل", "Position", "Position")
            FocusRing { control: seek; controlRadius: 4; ringColor: Theme.focusRingOnDark }
        }
        IconButton {
            objectName: "video-mute"
            readonly property bool silent: controls.player.muted || controls.player.volume === 0
            iconName: silent ? "volume_off" : "volume_up"
            tooltip: controls.player.muted ? controls.tr("إلغاء كتم الصوت", "Unmute", "Réactiver le son")
                                           : controls.tr("كتم الصوت", "Mute", "Couper le son")
            iconColor: "white"
            tintColor: "white"
            ringColor: Theme.focusRingOnDark
            onClicked: controls.player.muted = !controls.player.muted
        }
        Slider {
            id: volume
            objectName: "video-volume"
            Layout.preferredWidth: 88
            from: 0
            to: 100
            stepSize: 5
            value: controls.player.volume
            focusPolicy: Qt.StrongFocus
            Material.accent: "white"
            onMoved: controls.player.volume = value
            Accessible.name: controls.tr("مستوى الصوت", "Volume", "Volume")
            FocusRing { control: volume; controlRadius: 4; ringColor: Theme.focusRingOnDark }
        }
        Button {
            id: speed
            objectName: "video-speed"
            flat: true
            focusPolicy: Qt.StrongFocus
            text: controls.speedText(controls.player.speed)
            contentItem: Text {
                text: speed.text
                color: "white"
                font.pixelSize: 14
                font.weight: Font.Medium
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 500
            ToolTip.text: controls.tr("سرعة التشغيل", "Playback speed", "Vitesse de lecture")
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
            iconName: controls.fullscreen ? "fullscreen_exit" : "fullscreen"
            tooltip: Strings.call(controls.language, controls.fullscreen ? "exitFullscreen" : "enterFullscreen")
            iconColor: "white"
            tintColor: "white"
            ringColor: Theme.focusRingOnDark
            onClicked: controls.fullscreenToggled()
        }
    }
}
