import QtQuick
import Tarvela.Theme

// A Material icon drawn from the icon font by its ligature name.
Item {
    id: icon
    property string name
    property bool outlined: false
    property real size: 24
    property color color: Theme.accent
    // Directional icons (arrows, chevrons) point the other way in right-to-left layouts.
    property bool mirrorInRtl: false

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        text: icon.name
        font.family: icon.outlined ? "Material Icons Outlined" : "Material Icons Round"
        font.pixelSize: icon.size
        color: icon.color
        transform: Scale {
            origin.x: icon.size / 2
            xScale: icon.mirrorInRtl && icon.LayoutMirroring.enabled ? -1 : 1
        }
    }
}
