import QtQuick
import Tarvela.Theme

// The keyboard focus ring: 2 px, drawn just outside its control so that it
// contrasts with what surrounds the control, not with the control's fill.
Rectangle {
    id: ring
    // The control whose keyboard focus the ring shows.
    property Item control: parent
    property real controlRadius: 8
    property real gap: 2
    property color ringColor: Theme.focusRing

    anchors.fill: parent
    anchors.margins: -(gap + border.width)
    radius: controlRadius + gap + border.width
    color: "transparent"
    border.width: 2
    border.color: ring.ringColor
    visible: !!control && control.visualFocus === true
    Accessible.ignored: true
}
