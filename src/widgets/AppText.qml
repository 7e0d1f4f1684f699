import QtQuick
import Tarvela.Widgets
import Tarvela.Theme

// Text in one of the theme's text styles. Screen readers read it as static
// text (or a heading, when a screen says so); texts inside a control set
// Accessible.ignored, since the control's own name says them.
Text {
    property string textStyle: "bodyMedium"
    readonly property var styleValues: Theme.textStyles[textStyle] || Theme.textStyles.bodyMedium

    color: Theme.textColor
    font.pixelSize: styleValues.size
    font.weight: styleValues.weight
    // Line height as a multiple of the font size, not of the font's own
    // (tall, for Arabic) line spacing.
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(font.pixelSize * styleValues.lineHeight)
    wrapMode: Text.Wrap
    // Aligned by the interface direction, like the rest of the layout.
    horizontalAlignment: Text.AlignLeft
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
