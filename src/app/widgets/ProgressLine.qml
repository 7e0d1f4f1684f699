import QtQuick
import Tarvela.Widgets
import Tarvela.Theme

// A linear progress bar with rounded ends. Screen readers read its name and
// its value between minimumValue and maximumValue.
Rectangle {
    id: line
    property real value: 0
    readonly property real minimumValue: 0
    readonly property real maximumValue: 1
    property color barColor: Theme.accent
    property string name

    implicitHeight: 4
    radius: 8
    color: Theme.beige
    Accessible.role: Accessible.ProgressBar
    Accessible.name: name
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
