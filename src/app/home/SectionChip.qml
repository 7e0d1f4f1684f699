import QtQuick
import Tarvela.Home
import QtQuick.Controls
import Tarvela.Theme
import Tarvela.Widgets

// A single-choice chip: tapping selects it, only another chip deselects it.
AbstractButton {
    id: chip
    // Not checkable: the owner decides what is selected.
    checkable: false

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 40
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: 10
        color: chip.checked ? Theme.secondaryContainer : "white"
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.visualFocus ? Theme.accent : chip.checked ? Theme.secondaryContainer : Theme.inputBorder
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Icon {
                visible: chip.checked
                name: "check"
                size: 18
                color: Theme.onSecondaryContainer
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: chip.text
                font.pixelSize: 14
                font.weight: Font.Medium
                color: chip.checked ? Theme.onSecondaryContainer : Theme.textColor
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
