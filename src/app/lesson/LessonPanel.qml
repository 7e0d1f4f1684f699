import QtQuick
import QtQuick.Controls
import Tarvela.Lesson

// The body of a lesson tab: a column centred in the panel, at most 1100
// wide with margins that narrow on small windows, scrolling vertically.
// What a panel declares goes into the column.
Flickable {
    id: panel
    required property LessonContents contents
    property string language
    // The chosen page or video.
    property int index: 0

    readonly property real margin: width < 600 ? 16 : 24
    readonly property real bodyWidth: Math.min(width - 2 * margin, 1100)
    readonly property alias body: column
    default property alias bodyData: column.data

    contentHeight: column.height + 2 * margin
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column
        x: (panel.width - width) / 2
        y: panel.margin
        width: panel.bodyWidth
        spacing: 16
    }
}
