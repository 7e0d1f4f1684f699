import QtQuick
import QtQuick.Controls
import Tarvela.Widgets

// A page over the whole window (the fullscreen presentations): modal,
// closed by Escape, met by screen readers as a dialog named by its title.
// Users give it a contentItem and a background.
Popup {
    id: popup
    // What screen readers call the page.
    property string title

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    AccessibleDialog {
        popup: popup
        name: popup.title
    }
}
