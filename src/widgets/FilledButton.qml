import QtQuick
import Tarvela.Widgets
import QtQuick.Controls
import Tarvela.Theme

// The theme's filled button: rounded 14, padding 22 × 17, icon then label.
// Given less width than its label needs, the label wraps (a long label in
// French on a narrow window stays inside the button).
Button {
    id: button
    property string iconName
    property color fillColor: Theme.accent
    property color textColor: Theme.onPrimary
    property bool boldLabel: false

    leftPadding: 22
    rightPadding: 22
    topPadding: 17
    bottomPadding: 17
    // Set on dark backgrounds, where the default ring would not show.
    property color focusRingColor: Theme.focusRing

    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    // From the label's one-line width, never from its wrapped one.
    implicitWidth: leftPadding + rightPadding + (iconName !== "" ? 28 : 0) + label.implicitWidth
    implicitHeight: Math.max(48, topPadding + bottomPadding + label.height)

    contentItem: Row {
        spacing: 8
        Icon {
            id: icon
            visible: button.iconName !== ""
            name: button.iconName
            size: 20
            color: button.textColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            width: Math.min(implicitWidth, button.availableWidth - (icon.visible ? 28 : 0))
            text: button.text
            color: button.textColor
            font.pixelSize: 15
            font.weight: button.boldLabel ? Font.Bold : Font.DemiBold
            wrapMode: Text.Wrap
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }
    background: Rectangle {
        implicitHeight: 48
        radius: 14
        color: button.down ? Qt.darker(button.fillColor, 1.15)
                           : button.hovered ? Qt.lighter(button.fillColor, 1.08) : button.fillColor
        FocusRing {
            control: button
            controlRadius: 14
            border.color: button.focusRingColor
        }
    }
}
