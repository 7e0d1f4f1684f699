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
    signal quizFinished(int correct, int total)
    signal navigate(string targetPageId)

    spacing: 12

    InteractiveLessonViewState {
        id: viewState
        page: view.page
        language: view.language
        onNavigate: targetPageId => view.navigate(targetPageId)
        onQuizFinished: (correct, total) => view.quizFinished(correct, total)
    }
    ViewerControls {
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
