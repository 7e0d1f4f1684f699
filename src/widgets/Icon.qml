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
    // Whether the layout runs right to left here; a control passes its own
    // `mirrored`, which also follows its locale.
    property bool rightToLeft: LayoutMirroring.enabled

    // Icons that come in pairs are swapped for their other half; the rest
    // are drawn flipped.
    readonly property var mirrorPairs: ({
        "navigate_next": "navigate_before", "navigate_before": "navigate_next",
        "chevron_right": "chevron_left", "chevron_left": "chevron_right",
        "arrow_forward": "arrow_back", "arrow_back": "arrow_forward",
        "arrow_forward_ios": "arrow_back_ios", "arrow_back_ios": "arrow_forward_ios"
    })
    readonly property bool turned: mirrorInRtl && rightToLeft
    readonly property string shownName: turned && mirrorPairs[name] !== undefined ? mirrorPairs[name] : name

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Text {
        objectName: "icon-glyph"
        anchors.centerIn: parent
        text: icon.shownName
        font.family: icon.outlined ? "Material Icons Outlined" : "Material Icons Round"
        font.pixelSize: icon.size
        color: icon.color
        transform: Scale {
            origin.x: icon.size / 2
            xScale: icon.turned && icon.shownName === icon.name ? -1 : 1
        }
    }
}
