import QtQuick
import Tarvela.LessonVideo
import Tarvela.Theme

// A window with one lesson video view, 760 wide unless told.
Rectangle {
    id: scene
    required property string language
    property real viewWidth: 760
    color: Theme.scaffoldBackground
    LayoutMirroring.enabled: language === "ar"
    LayoutMirroring.childrenInherit: true

    LessonVideoView {
        objectName: "lesson-video-view"
        x: 20
        width: scene.viewWidth
        language: scene.language
    }
}
