import QtQuick
import QtQuick.Controls
import Tarvela.Theme
import Tarvela.Widgets

// The filter chip that shows or hides the outlines of every hotspot. Not
// checkable itself: the owner sets `checked` from the state on click.
AbstractButton {
    id: chip
    checkable: false
    focusPolicy: Qt.StrongFocus
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 48
    Accessible.role: Accessible.CheckBox
    AccessibleRole.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: clicked()
    Accessible.onToggleAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    // A 40-high chip centred in the row's 48.
    topInset: 4
    bottomInset: 4
    background: Rectangle {
        radius: 10
        color: chip.checked ? Theme.secondaryContainer : Theme.cardBackground
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.visualFocus ? Theme.focusRing : chip.checked ? Theme.secondaryContainer : Theme.inputBorder
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Icon {
                name: chip.checked ? "check" : "touch_app"
                outlined: !chip.checked
                size: 18
                color: chip.checked ? Theme.onSecondaryContainer : Theme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: chip.text
                font.pixelSize: 14
                font.weight: Font.Medium
                color: chip.checked ? Theme.onSecondaryContainer : Theme.textColor
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }
        }
    }
}
