import QtQuick
import QtQuick.Controls
import Tarvela.Theme
import Tarvela.Widgets

// The page that covers the whole window while a video plays fullscreen.
// The view moves its player area onto it; Escape closes it, as do the
// controls' fullscreen button and the view going away.
Popup {
    id: page
    property string title

    objectName: "lesson-video-fullscreen"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Theme.videoBackground }
    // Screen readers meet the page as a dialog named by the video's title.
    AccessibleDialog {
        popup: page
        name: page.title
    }
    contentItem: Item {
        Accessible.role: Accessible.Dialog
        Accessible.name: page.title
    }
}
