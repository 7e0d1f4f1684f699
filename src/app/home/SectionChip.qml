import QtQuick
import Tarvela.Home
import QtQuick.Controls
import Tarvela.Theme
import Tarvela.Widgets

// A single-choice chip: tapping selects it, only another chip deselects it.
AbstractButton {
    id: chip
    // The widest the chip may be; a longer label is cut with an ellipsis.
    property real maximumWidth: Infinity
    signal focusNext()
    signal focusPrevious()

    // Not checkable: the owner decides what is selected.
    checkable: false
    focusPolicy: Qt.StrongFocus

    readonly property real checkWidth: checked ? 18 + 6 : 0
    implicitWidth: Math.min(checkWidth + label.implicitWidth + 28, maximumWidth)
    implicitHeight: 40
    Accessible.role: Accessible.RadioButton
    AccessibleRole.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: clicked()
    // Screen readers offer "toggle" on radio buttons: it chooses too.
    Accessible.onToggleAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    // Arrows move on screen: in a mirrored layout the chip on the right is
    // the one before.
    Keys.onRightPressed: LayoutMirroring.enabled ? focusPrevious() : focusNext()
    Keys.onLeftPressed: LayoutMirroring.enabled ? focusNext() : focusPrevious()

    background: Rectangle {
        radius: 10
        color: chip.checked ? Theme.secondaryContainer : Theme.cardBackground
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.visualFocus ? Theme.focusRing : chip.checked ? Theme.secondaryContainer : Theme.inputBorder
    }
    contentItem: Item {
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Icon {
                id: checkIcon
                visible: chip.checked
                name: "check"
                size: 18
                color: Theme.onSecondaryContainer
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: label
                objectName: "chip-label"
                width: Math.min(implicitWidth, chip.width - 28 - chip.checkWidth)
                text: chip.text
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.Medium
                color: chip.checked ? Theme.onSecondaryContainer : Theme.textColor
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }
        }
    }
}
