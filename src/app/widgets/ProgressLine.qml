import QtQuick
import Tarvela.Widgets
import Tarvela.Theme

// A linear progress bar with rounded ends.
Rectangle {
    id: line
    property real value: 0
    property color barColor: Theme.accent

    implicitHeight: 4
    radius: 8
    color: Theme.beige
    Accessible.role: Accessible.ProgressBar
    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: parent.width * Math.max(0, Math.min(1, line.value))
        radius: parent.radius
        color: line.barColor
        visible: line.value > 0
    }
}
