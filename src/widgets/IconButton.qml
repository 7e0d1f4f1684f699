import QtQuick
import QtQuick.Controls
import Tarvela.Theme
import Tarvela.Widgets

// A round icon button named by its tooltip: flat by default, tonal when
// given a fill.
RoundButton {
    id: button
    property string iconName
    property bool iconOutlined: false
    property string tooltip
    property color iconColor: Theme.accent
    property color fillColor: "transparent"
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
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Icon {
        name: button.iconName
        outlined: button.iconOutlined
        color: button.enabled ? button.iconColor : Theme.mutedText
    }
    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 48
        radius: width / 2
        color: button.fillColor
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.tintColor
            opacity: button.down ? 0.16 : button.hovered ? 0.08 : 0
        }
        FocusRing { control: button; controlRadius: button.width / 2; gap: 0; ringColor: button.ringColor }
    }
}
