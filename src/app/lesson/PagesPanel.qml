import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Catalog
import Tarvela.InteractiveLesson
import Tarvela.Lesson
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The interactive tab: the page selector, the page viewer, previous and
// next with the counter. Wide, the selector and previous/next stand in the
// viewer's side column with its controls; the page always opens whole in
// view.
LessonPanel {
    id: panel
    signal quizFinished(string pageId, int correct, int total)

    readonly property LessonItems pages: contents.pages
    readonly property bool wide: width >= 1040
    readonly property InteractiveLessonView viewer: viewerHost.item

    function selectPage(index) {
        if (index < 0 || index >= pages.count)
            return
        panel.index = index
        contentY = 0
        // The new page has the keyboard, with its ring showing.
        if (viewer)
            viewer.focusPage()
    }
    // A link from a page to another page of the lesson, by id.
    function navigateTo(pageId) {
        const target = pages.indexOf(pageId)
        if (target >= 0)
            selectPage(target)
    }
    function isInside(item, ancestor) {
        for (let at = item; at; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }
    // Escape in a running quiz ends it (as its end button) rather than
    // leaving the lesson; true when it did.
    function endQuiz() {
        if (!viewer || !viewer.viewState.quizRunning)
            return false
        viewer.controls.endQuiz()
        return true
    }
    // Scrolls the least that shows an item; a second one is shown as well
    // when both fit, the first winning otherwise.
    function reveal(item, also) {
        if (!item || !item.visible)
            return
        let box = item.mapToItem(contentItem, 0, 0, item.width, item.height)
        if (also && also.visible) {
            const second = also.mapToItem(contentItem, 0, 0, also.width, also.height)
            const top = Math.min(box.y, second.y)
            const bottom = Math.max(box.y + box.height, second.y + second.height)
            if (bottom - top <= height - 16)
                box = Qt.rect(box.x, top, box.width, bottom - top)
        }
        contentY = ScrollReveal.contentY(contentY, height, box, 8, 0, Math.max(0, contentHeight - height))
    }

    // What to reveal once the next frame shows the layout in place (a card
    // that just appeared is placed at the next polish, not at once).
    property var pendingReveal: null
    function revealSoon(item, also) {
        pendingReveal = [item, also]
        if (Window.window)
            Window.window.update()
    }

    objectName: "pages-panel"

    // The keyboard's place stays in view as it moves through the page and
    // its controls.
    Connections {
        target: panel.Window.window
        function onActiveFocusItemChanged() {
            // Also called while the panel is being taken down.
            const window = panel ? panel.Window.window : null
            const focused = window ? window.activeFocusItem : null
            // Not the page itself: a press on it takes the keyboard, and
            // scrolling under that press would lose its tap.
            if (focused && panel.viewer && focused !== panel.viewer.viewport.area
                    && panel.isInside(focused, panel.viewer))
                panel.revealSoon(focused, panel.viewer.controls.feedbackItem)
        }
        function onFrameSwapped() {
            const pending = panel ? panel.pendingReveal : null
            if (!pending)
                return
            panel.pendingReveal = null
            panel.reveal(pending[0], pending[1])
        }
    }
    // An answer shows its feedback, and the answer itself stays in view.
    Connections {
        target: panel.viewer ? panel.viewer.viewState : null
        function onQuizChanged() {
            const window = panel.Window.window
            if (window && panel.viewer)
                panel.revealSoon(panel.viewer.controls.feedbackItem, window.activeFocusItem)
        }
    }

    EmptyState {
        objectName: "no-pages"
        visible: panel.pages.count === 0
        icon: "play_circle_outline"
        title: Strings.call(panel.language, "noPages")
        body: Strings.call(panel.language, "noPagesBody")
    }
    // One viewer per page, by place and id: another page gets a fresh
    // viewer, with its own zoom, highlight and player, even when two
    // pages share an id.
    KeyedLoader {
        id: viewerHost
        objectName: "interactive-viewer-host"
        key: panel.index + "/" + panel.pages.idAt(panel.index)
        wanted: panel.pages.count > 0
        width: parent.width
        visible: wanted
        onLoaded: item.page = panel.pages.pageAt(panel.index)
        sourceComponent: InteractiveLessonView {
            objectName: "interactive-lesson-view"
            language: panel.language
            surroundColor: Theme.scaffoldBackground
            wide: panel.wide
            // Wide, the page has the panel's whole height; narrow, it
            // has the panel's height and the controls scroll above it.
            pageRoom: Math.max(0, panel.height - 2 * panel.margin)
            pageList: panel.pages
            header: panel.pages.count > 1 ? selectorComponent : null
            footer: panel.pages.count > 1 ? navigationComponent : null
            onNavigate: targetPageId => panel.navigateTo(targetPageId)
            onQuizFinished: (correct, total) => panel.quizFinished(page.id, correct, total)
        }
    }

    Component {
        id: selectorComponent
        ItemSelector {
            objectName: "page-selector-" + panel.index
            items: panel.pages
            currentIndex: panel.index
            label: Strings.call(panel.language, "page")
            iconName: "auto_stories"
            iconOutlined: true
            onChosen: index => panel.selectPage(index)
        }
    }
    Component {
        id: navigationComponent
        PageNavigation {
            objectName: "page-navigation"
            index: panel.index
            count: panel.pages.count
            language: panel.language
            onSelected: index => panel.selectPage(index)
        }
    }
}
