import QtQuick
import QtQuick.Controls
import Tarvela.InteractiveLesson
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The page presented over the whole window: a bar with the way out and the
// page's title, the viewer's controls (at most 0.4 of the height, scrolling
// beyond), and the page filling the rest with its own zoom. It shows the
// viewer's own state, so playback, outlines and quiz are shared.
FullscreenPopup {
    id: presentation
    required property InteractiveLessonViewState viewState
    readonly property string language: viewState.language
    // The lesson's pages, for the links' names.
    property var pageList: null

    objectName: "interactive-fullscreen"
    // Screen readers meet the page as a dialog named by its title.
    title: titleText.text

    // The keyboard starts on the way out.
    onOpened: exitButton.forceActiveFocus(Qt.TabFocusReason)
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }
    background: Rectangle { color: Theme.scaffoldBackground }

    contentItem: FocusScope {
        id: body
        Accessible.role: Accessible.Dialog
        Accessible.name: presentation.title
        Keys.onPressed: event => {
            if (event.key === Qt.Key_F11) {
                presentation.close()
                event.accepted = true
            }
        }

        Rectangle {
            id: bar
            width: parent.width
            height: 56
            color: Theme.appBarBackground
            IconButton {
                id: exitButton
                objectName: "interactive-exit-fullscreen"
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                iconName: "fullscreen_exit"
                tooltip: Strings.call(presentation.language, "exitFullscreen")
                focus: true
                onClicked: presentation.close()
            }
            HeaderTitle {
                id: titleText
                anchors.left: exitButton.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: presentation.viewState.page.titleIn(presentation.language)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        // The controls and the page share the body with no gap between
        // them; the controls' own padding (part of their at most 0.4 of
        // the height) keeps tall Arabic lines from being cut at its edges.
        Flickable {
            id: controlsArea
            objectName: "interactive-fullscreen-controls"
            readonly property real padding: 6
            x: 12
            y: bar.height
            width: parent.width - 24
            readonly property real bodyHeight: body.height - bar.height
            height: Math.min(contentHeight, 0.4 * bodyHeight)
            contentHeight: controls.implicitHeight + 2 * padding
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            // An answer's feedback scrolls into view when the controls are
            // taller than their share of the page.
            function reveal(item) {
                if (!item || !item.visible)
                    return
                const box = item.mapToItem(contentItem, 0, 0, item.width, item.height)
                contentY = ScrollReveal.contentY(contentY, height, box, padding, 0, Math.max(0, contentHeight - height))
            }
            Connections {
                target: presentation.viewState
                function onQuizChanged() {
                    Qt.callLater(() => {
                        if (controlsArea)
                            controlsArea.reveal(controls.feedbackItem)
                    })
                }
            }
            ViewerControls {
                id: controls
                y: controlsArea.padding
                width: controlsArea.width
                viewState: presentation.viewState
                fullscreen: true
            }
        }
        PageViewport {
            objectName: "interactive-fullscreen-page"
            y: controlsArea.y + controlsArea.height
            width: parent.width
            height: parent.height - y
            viewState: presentation.viewState
            pageList: presentation.pageList
            fullscreen: true
        }
    }
}
