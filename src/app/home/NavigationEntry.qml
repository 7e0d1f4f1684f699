import QtQuick
import Tarvela.Home
import QtQuick.Controls
import Tarvela.Theme
import Tarvela.Widgets

// One destination in the side panel.
ItemDelegate {
    id: entry
    property string iconName
    property bool iconOutlined: false
    property bool selected: false
    // Up and Down move between the entries.
    signal focusNext()
    signal focusPrevious()

    height: 48
    leftPadding: 16
    rightPadding: 16
    highlighted: selected
    // Item delegates take no focus by default; these are the way out of the
    // curriculum for a keyboard user.
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.PageTab
    AccessibleRole.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: selected
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onDownPressed: focusNext()
    Keys.onUpPressed: focusPrevious()

    background: Rectangle {
        radius: 14
        color: entry.selected ? Theme.paleGreen : entry.hovered ? Theme.surfaceContainerLow : "transparent"
        border.width: entry.visualFocus ? 2 : 0
        border.color: Theme.focusRing
    }
    contentItem: Row {
        spacing: 14
        Icon {
            name: entry.iconName
            outlined: entry.iconOutlined
            color: entry.selected ? Theme.accent : Theme.textColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            Accessible.ignored: true
            text: entry.text
            color: entry.selected ? Theme.accent : Theme.textColor
            font.pixelSize: 15
            font.weight: entry.selected ? Font.Bold : Font.Medium
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
