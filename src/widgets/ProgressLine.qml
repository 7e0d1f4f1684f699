import QtQuick
import Tarvela.Widgets
import Tarvela.Theme

// A linear progress bar with rounded ends. Screen readers read its name and
// its value from 0 to 1.
ProgressValue {
    id: line
    property color barColor: Theme.accent
    property string name
    property real radius: 8

    implicitHeight: 4
    Accessible.role: Accessible.ProgressBar
    Accessible.name: name
    Rectangle {
        anchors.fill: parent
        radius: line.radius
        color: Theme.beige
        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: parent.width * line.value
            radius: parent.radius
            color: line.barColor
            visible: line.value > 0
        }
    }
}
