import QtQuick
import Tarvela.Catalog
import Tarvela.InteractiveLesson
import Tarvela.Theme

// One interactive book page: its controls above, then the page to zoom,
// pan and tap. The host makes a new view for another page.
Column {
    id: view
    property lessonPage page
    property string language: "ar"
    property color surroundColor: Theme.scaffoldBackground
    readonly property alias viewState: viewState
    readonly property alias viewport: viewport
    readonly property alias presentation: presentation
    signal quizFinished(int correct, int total)
    signal navigate(string targetPageId)

    spacing: 12
    // F11 presents the page fullscreen from anywhere in the viewer, and
    // ends the presentation.
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_F11)
            return
        if (viewState.fullscreenShown && presentation.item)
            presentation.item.close()
        else
            viewState.showFullscreen()
        event.accepted = true
    }

    InteractiveLessonViewState {
        id: viewState
        page: view.page
        language: view.language
        window: view.Window.window
        onNavigate: targetPageId => view.navigate(targetPageId)
        onQuizFinished: (correct, total) => view.quizFinished(correct, total)
        onFullscreenChanged: if (fullscreenShown && presentation.item) presentation.item.open()
        onCloseFullscreenRequested: if (presentation.item) presentation.item.close()
    }
    // Made only while a presentation runs: a page of many hotspots costs
    // nothing twice until it is shown fullscreen.
    Loader {
        id: presentation
        // Holds a popup, not an item: no place in the column.
        visible: false
        active: viewState.presenting
        sourceComponent: FullscreenPage {
            viewState: viewState
            onClosed: {
                viewState.fullscreenClosed()
                controls.focusFullscreenButton()
            }
        }
    }
    ViewerControls {
        id: controls
        width: parent.width
        viewState: viewState
    }
    PageViewport {
        id: viewport
        width: parent.width
        height: implicitHeight
        viewState: viewState
        surroundColor: view.surroundColor
    }
}
