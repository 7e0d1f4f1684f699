import QtQuick
import QtQuick.Controls
import Tarvela.Catalog
import Tarvela.LessonVideo
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// One lesson video: its title, the frame holding the player (or the error
// and its retry button), and the note that it plays offline. The lesson
// screen makes it anew for each video, so that its player goes with it.
Column {
    id: view
    property lessonVideo video
    property string language: "ar"
    // What lies around the frame, for its rounded corners.
    property color surroundColor: Theme.scaffoldBackground
    readonly property LessonVideoViewState viewState: state

    spacing: 12

    LessonVideoViewState {
        id: state
        video: view.video
        language: view.language
    }

    AppText {
        width: parent.width
        textStyle: "titleMedium"
        text: view.video.titleIn(view.language)
        Accessible.role: Accessible.Heading
    }

    Rectangle {
        id: frame
        objectName: "lesson-video-frame"
        width: parent.width
        height: state.frameHeight(width, state.aspectRatio, view.Window.height || 800)
        radius: 14
        color: "black"

        VideoArea {
            id: area
            // Moved onto the fullscreen page while it shows: one surface,
            // one render context per player.
            parent: fullscreenPage.visible ? fullscreenPage.contentItem : frame
            anchors.fill: parent
            visible: state.error === ""
            viewState: state
            language: view.language
            fullscreen: fullscreenPage.visible
            onFullscreenToggled: fullscreenPage.visible ? fullscreenPage.close() : fullscreenPage.open()
            onFullscreenLeft: fullscreenPage.close()
        }

        Column {
            objectName: "lesson-video-error"
            visible: state.error !== ""
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 32)
            spacing: 8

            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, frame.width - 32)
                horizontalAlignment: Text.AlignHCenter
                textStyle: "bodyLarge"
                color: "white"
                text: state.error
                Accessible.role: Accessible.AlertMessage
            }
            Button {
                id: retry
                objectName: "lesson-video-retry"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                text: state.tr(view.language, "إعادة المحاولة", "Retry", "Réessayer")
                contentItem: Row {
                    spacing: 8
                    Icon { name: "refresh"; size: 20; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: "labelLarge"
                        color: "white"
                        text: retry.text
                        Accessible.ignored: true
                    }
                }
                FocusRing { control: retry; ringColor: Theme.focusRingOnDark }
                Accessible.name: text
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: state.open()
            }
        }

        RoundedCorners {
            anchors.fill: parent
            radius: frame.radius
            surroundColor: view.surroundColor
        }
    }

    Row {
        width: parent.width
        spacing: 8
        Icon {
            name: "offline_pin"
            outlined: true
            size: 18
            color: Theme.onSurfaceVariant
        }
        AppText {
            objectName: "lesson-video-offline-note"
            width: parent.width - 26
            textStyle: "bodySmall"
            color: Theme.onSurfaceVariant
            text: state.tr(view.language, "الفيديو محفوظ داخل التطبيق ويعمل دون إنترنت.",
                                          "This video is included in the app and plays offline.",
                                          "Cette vidéo est intégrée à l’application et fonctionne hors connexion.")
        }
    }

    VideoFullscreenPage {
        id: fullscreenPage
        language: view.language
        onOpened: {
            state.fullscreenOpened(view.Window.window)
            area.forceActiveFocus()
        }
        onClosed: {
            state.fullscreenClosed()
            area.forceActiveFocus()
        }
    }
}
