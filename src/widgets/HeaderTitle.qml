import QtQuick
import Tarvela.Widgets
import Tarvela.Theme

// The one-line title of a header bar, as a heading. It keeps the font's own
// line height: the theme's fixed line height would push Arabic glyphs
// below the centre of the bar, out of line with the controls beside it.
Text {
    color: Theme.textColor
    font.pixelSize: Theme.textStyles.titleLarge.size
    font.weight: Theme.textStyles.titleLarge.weight
    elide: Text.ElideRight
    maximumLineCount: 1
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignLeft
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
