import QtQuick
import Tarvela.Widgets
import Tarvela.Theme

// Text in one of the theme's text styles.
Text {
    property string textStyle: "bodyMedium"
    readonly property var styleValues: Theme.textStyles[textStyle] || Theme.textStyles.bodyMedium

    color: Theme.textColor
    font.pixelSize: styleValues.size
    font.weight: styleValues.weight
    lineHeight: styleValues.lineHeight
    wrapMode: Text.Wrap
    // Aligned by the interface direction, like the rest of the layout.
    horizontalAlignment: Text.AlignLeft
}
