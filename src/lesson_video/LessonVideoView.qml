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
    // A host that shows the title itself turns it off here.
    property bool showsTitle: true
    // The height the view is seen in (the window's when not given), and
    // the room below the frame's top in it.
    property real visibleHeight: view.Window.height || 800
    property real frameRoom: Infinity
    readonly property LessonVideoViewState viewState: videoState
    // The fullscreen page, made at its first use: a view opens faster
    // without it.
    readonly property var fullscreenPage: fullscreenLoader.item
    // From the page's showing to its hiding: the player area is on it only
    // while it is in the window, or the area would leave the window with the
    // closing page and lose its picture.
    property bool fullscreenShown: false

    function toggleFullscreen() {
        if (fullscreenShown) {
            fullscreenPage.close()
            return
        }
        fullscreenLoader.active = true
        fullscreenPage.open()
    }

    spacing: 12

    LessonVideoViewState {
        id: videoState
        assets: Assets
        video: view.video
        language: view.language
    }

    AppText {
        visible: view.showsTitle
        width: parent.width
        textStyle: "titleMedium"
        text: view.video.titleIn(view.language)
        Accessible.role: Accessible.Heading
    }

    Rectangle {
        id: frame
        objectName: "lesson-video-frame"
        width: parent.width
        height: videoState.frameHeight(width, videoState.aspectRatio, view.visibleHeight, view.frameRoom)
        radius: 14
        color: Theme.videoBackground

        RoundedCorners {
            z: 1
            anchors.fill: parent
            radius: frame.radius
            surroundColor: view.surroundColor
        }
    }

    // The picture with its controls, or the error with its retry: moved
    // onto the fullscreen page while it shows (one surface, one render
    // context per player), so that an error there shows there too.
    Item {
        id: stage
        parent: view.fullscreenShown ? view.fullscreenPage.contentItem : frame
        anchors.fill: parent

        VideoArea {
            id: area
            anchors.fill: parent
            visible: videoState.error === ""
            viewState: videoState
            language: view.language
            fullscreen: view.fullscreenShown
            onFullscreenToggled: view.toggleFullscreen()
            onFullscreenLeft: if (view.fullscreenShown) view.fullscreenPage.close()
        }

        Column {
            objectName: "lesson-video-error"
            visible: videoState.error !== ""
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 32)
            spacing: 8

            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, stage.width - 32)
                horizontalAlignment: Text.AlignHCenter
                textStyle: "bodyLarge"
                color: Theme.onVideo
                text: videoState.error
                Accessible.role: Accessible.AlertMessage
            }
            Button {
                id: retry
                objectName: "lesson-video-retry"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                text: videoState.text(view.language, "retry")
                contentItem: Row {
                    spacing: 8
                    Icon { name: "refresh"; size: 20; color: Theme.onVideo; anchors.verticalCenter: parent.verticalCenter }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: "labelLarge"
                        color: Theme.onVideo
                        text: retry.text
                        Accessible.ignored: true
                    }
                }
                FocusRing { control: retry; ringColor: Theme.focusRingOnDark }
                Accessible.name: text
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: videoState.open()
            }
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
            text: videoState.text(view.language, "offlineNote")
        }
    }

    Loader {
        id: fullscreenLoader
        active: false
        sourceComponent: VideoFullscreenPage {
            title: view.video.titleIn(view.language)
            onAboutToShow: view.fullscreenShown = true
            onAboutToHide: view.fullscreenShown = false
            onOpened: {
                videoState.fullscreenOpened(view.Window.window)
                area.focusPlayer()
            }
            onClosed: {
                videoState.fullscreenClosed()
                area.focusPlayer()
            }
        }
    }
}
