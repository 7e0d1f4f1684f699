import QtQuick
import QtQuick.Controls
import Tarvela.Theme
import Tarvela.Widgets

// A text button of the quiz card: accent text, an optional icon.
Button {
    id: button
    property string iconName

    flat: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 12
    rightPadding: 12
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: 6
        Icon {
            visible: button.iconName !== ""
            name: button.iconName
            size: 20
            mirrorInRtl: true
            rightToLeft: button.mirrored
            color: Theme.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.text
            color: Theme.accent
            font.pixelSize: 14
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }
    // 40 high inside the row's 48.
    implicitHeight: 48
    topInset: 4
    bottomInset: 4
    background: Rectangle {
        implicitHeight: 40
        radius: 20
        color: button.down ? Theme.tintPressed : button.hovered ? Theme.tintHovered : "transparent"
        FocusRing { control: button; controlRadius: 20; gap: 0 }
    }
}
