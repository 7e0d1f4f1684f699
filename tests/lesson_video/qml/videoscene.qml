import QtQuick
import Tarvela.LessonVideo
import Tarvela.Theme

// A window with one lesson video view, 760 wide.
Rectangle {
    id: scene
    required property string language
    color: Theme.scaffoldBackground
    LayoutMirroring.enabled: language === "ar"
    LayoutMirroring.childrenInherit: true

    LessonVideoView {
        objectName: "lesson-video-view"
        x: 20
        width: 760
        language: scene.language
    }
}
