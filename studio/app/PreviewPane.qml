import QtQuick
import QtQuick.Controls
import Tarvela.Catalog
import Tarvela.InteractiveLesson
import Tarvela.Studio
import Tarvela.Theme

// The page as the learner will have it: the application's own viewer, with
// its taps, zoom and practice, on the page as it now stands.
ScrollView {
    id: preview
    required property PageEditor editor
    required property string language
    property bool wide: true
    contentWidth: availableWidth
    clip: true

    InteractiveLessonView {
        objectName: "previewViewer"
        width: preview.availableWidth
        page: preview.editor.previewPage
        language: preview.language
        wide: preview.wide
        pageRoom: preview.height - 24
        pageList: null
    }
}
