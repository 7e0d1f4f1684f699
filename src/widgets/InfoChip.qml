import QtQuick
import Tarvela.Widgets
import Tarvela.Theme

// A pill with an icon and a short label.
Rectangle {
    id: chip
    property string icon
    property string label

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 14
    radius: 12
    color: Theme.cardBackground
    border.color: Theme.cardBorder
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Icon {
            name: chip.icon
            size: 19
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: chip.label
            color: Theme.textColor
            font.pixelSize: 12
            font.weight: 600
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
