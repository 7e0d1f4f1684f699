import QtQuick
import QtQuick.Controls
import Tarvela.Theme
import Tarvela.Widgets

// A round icon button of the viewer's controls, named by its tooltip.
RoundButton {
    id: button
    property string iconName
    property bool iconOutlined: false
    property string tooltip

    flat: true
    padding: 12
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    focusPolicy: Qt.StrongFocus
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: 500
    ToolTip.text: tooltip
    Accessible.name: tooltip
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Icon {
        name: button.iconName
        outlined: button.iconOutlined
        color: button.enabled ? Theme.accent : Theme.mutedText
    }
    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 48
        radius: width / 2
        color: button.down ? Qt.rgba(0.09, 0.49, 0.47, 0.16) : button.hovered ? Qt.rgba(0.09, 0.49, 0.47, 0.08) : "transparent"
        FocusRing { control: button; controlRadius: button.width / 2; gap: 0 }
    }
}
