import QtQuick
import QtQuick.Shapes

// Rounds the corners of what lies beneath by painting the surrounding
// colour over them: the toolkit has no rounded clip of its own.
Shape {
    id: corners
    property real radius: 14
    property color surroundColor

    visible: radius > 0
    Accessible.ignored: true

    ShapePath {
        strokeWidth: -1
        fillColor: corners.surroundColor
        PathSvg {
            path: {
                const r = corners.radius, w = corners.width, h = corners.height
                return `M 0 0 L ${r} 0 A ${r} ${r} 0 0 0 0 ${r} Z`
                     + ` M ${w} 0 L ${w} ${r} A ${r} ${r} 0 0 0 ${w - r} 0 Z`
                     + ` M ${w} ${h} L ${w - r} ${h} A ${r} ${r} 0 0 0 ${w} ${h - r} Z`
                     + ` M 0 ${h} L 0 ${h - r} A ${r} ${r} 0 0 0 ${r} ${h} Z`
            }
        }
    }
}
