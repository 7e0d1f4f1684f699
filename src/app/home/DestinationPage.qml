import QtQuick
import QtQuick.Controls

// The scrolling area of a destination whose body is built whole: the
// progress and resources pages.
Flickable {
    id: page
    property Component body
    property real bodyWidth: width

    contentWidth: width
    contentHeight: loader.height + 16 + 48
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Loader {
        id: loader
        objectName: "destination-body"
        x: (page.width - width) / 2
        y: 16
        width: page.bodyWidth
        sourceComponent: page.body
    }
}
