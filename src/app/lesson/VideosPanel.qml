import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Lesson
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The videos tab: summary, the video selector, the video's title and its
// frame. The player comes later; until then the frame shows the title on
// black and nothing plays.
Flickable {
    id: panel
    required property LessonContents contents
    required property string summary
    property string language
    property int index: 0

    readonly property LessonItems videos: contents.videos
    readonly property real bodyWidth: Math.min(width - 48, 1100)

    objectName: "videos-panel"
    contentHeight: body.height + 48
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: body
        x: (panel.width - width) / 2
        y: 24
        width: panel.bodyWidth
        spacing: 16

        EmptyState {
            objectName: "no-video"
            visible: panel.videos.count === 0
            icon: "ondemand_video"
            outlinedIcon: true
            title: Strings.call(panel.language, "noVideo")
            body: Strings.call(panel.language, "noVideoBody")
        }
        AppText {
            objectName: "lesson-summary"
            visible: panel.videos.count > 0 && text !== ""
            width: parent.width
            textStyle: "bodyLarge"
            text: panel.summary
        }
        ItemSelector {
            objectName: "video-selector"
            visible: panel.videos.count > 1
            width: parent.width
            items: panel.videos
            currentIndex: panel.index
            label: Strings.call(panel.language, "videos")
            iconName: "playlist_play"
            onChosen: index => panel.index = index
        }
        AppText {
            objectName: "video-title"
            visible: panel.videos.count > 0
            width: parent.width
            textStyle: "titleLarge"
            // Read through the items' language, so that it follows a change of it.
            text: panel.videos.language ? panel.videos.titleAt(panel.index) : ""
            Accessible.role: Accessible.Heading
        }
        Rectangle {
            objectName: "lesson-video-frame"
            visible: panel.videos.count > 0
            width: parent.width
            height: Math.min(width * 9 / 16, 0.72 * (panel.Window.height || 800))
            radius: 14
            color: "black"
            Text {
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: 18
                text: panel.videos.language ? panel.videos.titleAt(panel.index) : ""
                Accessible.ignored: true
            }
        }
    }
}
