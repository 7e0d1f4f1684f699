import QtQuick
import QtQuick.Controls
import Tarvela.Theme
import Tarvela.Widgets

// The application's round icon button, named by its tooltip: flat by
// default, tonal when given a fill, outlined when given a border.
RoundButton {
    id: button
    property string iconName
    property bool iconOutlined: false
    // Arrows and the like point the other way in right-to-left languages.
    property bool iconMirrored: false
    property real iconSize: 24
    property string tooltip
    property color iconColor: Theme.accent
    property color disabledIconColor: Theme.mutedText
    property color fillColor: "transparent"
    property color borderColor: "transparent"
    // The hover and press tint, and the focus ring's colour.
    property color tintColor: Theme.tint
    property color ringColor: Theme.focusRing

    flat: true
    padding: 12
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    focusPolicy: Qt.StrongFocus
    // Under the pointer only: with the keyboard its name is read out, and a
    // tip would cover the controls around it.
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: tooltip
    Accessible.name: tooltip
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Icon {
        name: button.iconName
        outlined: button.iconOutlined
        mirrorInRtl: button.iconMirrored
        size: button.iconSize
        color: button.enabled ? button.iconColor : button.disabledIconColor
    }
    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 48
        radius: width / 2
        color: button.fillColor
        border.width: button.borderColor.a > 0 ? 1 : 0
        border.color: button.borderColor
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.tintColor
            opacity: button.down ? 0.16 : button.hovered ? 0.08 : 0
        }
        FocusRing { control: button; controlRadius: button.width / 2; gap: 0; ringColor: button.ringColor }
    }
}
