import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Lesson
import Tarvela.LessonVideo
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The videos tab: summary, the video selector, the video's title and the
// lesson video view of the chosen video.
LessonPanel {
    id: panel
    required property string summary
    readonly property LessonItems videos: contents.videos

    objectName: "videos-panel"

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
    // Keyed by the video's place and id: another video gets a new view
    // and player, even when two videos share an id.
    KeyedLoader {
        id: videoHost
        objectName: "lesson-video-host"
        key: panel.index + "/" + panel.videos.idAt(panel.index)
        wanted: panel.videos.count > 0
        width: parent.width
        visible: wanted
        onLoaded: item.video = panel.videos.videoAt(panel.index)
        sourceComponent: LessonVideoView {
            objectName: "lesson-video-view"
            language: panel.language
            surroundColor: Theme.scaffoldBackground
            // The panel shows the title above.
            showsTitle: false
            visibleHeight: panel.height
            // The frame and its controls whole in view below what
            // stands above it.
            frameRoom: panel.height - panel.body.y - videoHost.y - panel.margin
        }
    }
}
