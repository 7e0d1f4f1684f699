import QtQuick
import Tarvela.Catalog
import Tarvela.InteractiveLesson
import Tarvela.Theme

// One interactive book page with its controls. Wide, the controls (and
// the host's header and footer, such as a page selector and previous and
// next) stand in a column beside the page, on the reading side, so that
// nothing the learner does there moves the page; narrow, they stand above
// it and the footer below. The host makes a new view for another page.
Item {
    id: view
    property lessonPage page
    property string language: "ar"
    property color surroundColor: Theme.scaffoldBackground
    property bool wide: false
    // The most height the page may take: what is left of the screen for it.
    property real pageRoom: Infinity
    // The lesson's pages (rows with "itemId" and "title"), for the names of
    // links to them.
    property var pageList: null
    property Component header: null
    property Component footer: null
    readonly property alias viewState: viewState
    readonly property alias viewport: viewport
    readonly property alias controls: controls
    readonly property alias presentation: presentation
    signal quizFinished(int correct, int total)
    signal navigate(string targetPageId)

    readonly property real sideWidth: wide ? Math.round(Math.min(380, Math.max(280, width * 0.32))) : width
    readonly property real gap: wide ? 24 : 12

    // Brings the page itself the keyboard, as after a change of page.
    function focusPage() { viewport.area.forceActiveFocus(Qt.OtherFocusReason) }

    implicitHeight: wide ? Math.max(side.height, viewport.height)
                         : side.height + gap + viewport.height + (belowFooter.item ? gap + belowFooter.height : 0)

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
        assets: Assets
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
        // Holds a popup, not an item: no place in the layout.
        visible: false
        active: viewState.presenting
        sourceComponent: FullscreenPage {
            viewState: viewState
            pageList: view.pageList
            onClosed: {
                viewState.fullscreenClosed()
                controls.focusFullscreenButton()
            }
        }
    }

    // On the start side: left, or right in a right-to-left interface.
    Column {
        id: side
        anchors.left: parent.left
        width: view.sideWidth
        spacing: 12
        Loader {
            width: parent.width
            sourceComponent: view.header
            visible: item !== null
        }
        ViewerControls {
            id: controls
            width: parent.width
            viewState: viewState
        }
        Loader {
            id: sideFooter
            width: parent.width
            active: view.wide
            sourceComponent: view.footer
            visible: item !== null
        }
    }
    PageViewport {
        id: viewport
        anchors.right: parent.right
        y: view.wide ? 0 : side.height + view.gap
        width: view.wide ? view.width - view.sideWidth - view.gap : view.width
        height: implicitHeight
        maxHeight: view.pageRoom
        viewState: viewState
        pageList: view.pageList
        surroundColor: view.surroundColor
    }
    Loader {
        id: belowFooter
        y: viewport.y + viewport.height + view.gap
        width: view.width
        active: !view.wide
        sourceComponent: view.footer
        visible: item !== null
    }
}
