import QtQuick
import Tarvela.Widgets
import QtQuick.Controls
import Tarvela.Theme

// The theme's filled button: rounded 14, padding 22 × 17, icon then label.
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

    contentItem: Row {
        spacing: 8
        Icon {
            visible: button.iconName !== ""
            name: button.iconName
            size: 20
            color: button.textColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.text
            color: button.textColor
            font.pixelSize: 15
            font.weight: button.boldLabel ? Font.Bold : Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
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
