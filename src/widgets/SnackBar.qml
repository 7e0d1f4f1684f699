import QtQuick
import Tarvela.Widgets
import QtQuick.Controls
import Tarvela.Theme

// A short message at the bottom of its parent item that hides itself.
Popup {
    id: bar
    property alias text: label.text
    property int displayTime: 4000
    // Room kept free under the bar, such as a bottom navigation bar.
    property real bottomSpace: 24

    function show(message) {
        label.text = message
        open()
        hideTimer.restart()
        // Shown already: nothing becomes visible, so say it again.
        Qt.callLater(() => Announcer.announce(label))
    }

    objectName: "snack-bar"
    x: parent ? (parent.width - width) / 2 : 0
    // From the implicit height: the popup's own height follows its position.
    y: parent ? parent.height - implicitHeight - bottomSpace : 0
    width: parent ? Math.min(parent.width - 32, 560) : 320
    padding: 16
    closePolicy: Popup.NoAutoClose
    modal: false
    focus: false

    background: Rectangle {
        radius: 6
        color: Theme.inverseSurface
    }
    contentItem: Text {
        id: label
        objectName: "snack-bar-text"
        color: Theme.inverseOnSurface
        font.pixelSize: 14
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
    Timer {
        id: hideTimer
        interval: bar.displayTime
        onTriggered: bar.close()
    }
}
