import QtQuick
import QtQuick.Controls
import QtTest
import Tarvela.Testing
import Tarvela.Lesson
import "catalogs.js" as Catalogs

TestCase {
    id: testCase
    name: "Lesson"
    when: windowShown
    visible: true
    width: 1100
    height: 800

    Component {
        id: stackComponent
        StackView {}
    }
    Component {
        id: screenComponent
        LessonScreen {}
    }

    function openLesson(id, record) {
        const catalog = Fixture.catalog(Catalogs.lessons)
        const stack = createTemporaryObject(stackComponent, testCase, { width: 1100, height: 800 })
        const screen = stack.push(screenComponent, {
            lesson: catalog.lessonById(id),
            progress: Fixture.progress(record || Catalogs.progressRecord("en"))
        }, StackView.Immediate)
        wait(50)
        return screen
    }
    function visibleChild(item, name) {
        const found = findChild(item, name)
        return found && found.visible ? found : null
    }
    function focusedName() {
        const item = testCase.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function test_initialTab_data() {
        return [
            { tag: "pages only opens on pages", id: "paged", tab: 1, panel: "pages-panel" },
            { tag: "videos open on videos", id: "watched", tab: 0, panel: "videos-panel" },
            { tag: "both open on videos", id: "both", tab: 0, panel: "videos-panel" },
            { tag: "neither opens on videos", id: "bare", tab: 0, panel: "videos-panel" }
        ]
    }
    function test_initialTab(data) {
        const screen = openLesson(data.id)
        compare(findChild(screen, "lesson-tabs").currentIndex, data.tab)
        verify(findChild(screen, data.panel))
    }

    function test_emptyPanelsAndSingleItems() {
        const bare = openLesson("bare")
        verify(visibleChild(bare, "no-video"))
        verify(!visibleChild(bare, "lesson-source"))
        mouseClick(findChild(bare, "tab-interactive"))
        tryVerify(() => visibleChild(bare, "no-pages"))
        const both = openLesson("both")
        verify(!visibleChild(both, "video-selector"))
        compare(findChild(both, "video-title").text, "Only video")
        mouseClick(findChild(both, "tab-interactive"))
        tryVerify(() => findChild(both, "pages-panel"))
        verify(!visibleChild(both, "page-selector-0"))
        verify(!visibleChild(both, "page-navigation"))
    }

    function test_previousNextAndCounter() {
        const screen = openLesson("paged")
        const panel = findChild(screen, "pages-panel")
        verify(!findChild(screen, "page-previous").enabled)
        compare(findChild(screen, "page-counter").text, "1 / 5")
        panel.contentY = 200
        findChild(screen, "page-next").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        compare(findChild(screen, "page-counter").text, "2 / 5")
        compare(panel.contentY, 0)
        verify(findChild(screen, "page-selector-1"))
        verify(findChild(screen, "page-previous").enabled)
        panel.selectPage(4)
        verify(!findChild(screen, "page-next").enabled)
    }

    function test_navigationByPageId() {
        const screen = openLesson("paged")
        const panel = findChild(screen, "pages-panel")
        panel.navigateTo("p3")
        compare(findChild(screen, "page-counter").text, "3 / 5")
        verify(findChild(screen, "page-selector-2"))
        panel.navigateTo("nowhere")
        compare(findChild(screen, "page-counter").text, "3 / 5")
    }

    function test_markCompleteToggles() {
        const screen = openLesson("watched")
        const button = findChild(screen, "mark-complete")
        compare(button.text, "Mark lesson complete")
        mouseClick(button)
        compare(screen.progress.completed, ["watched"])
        compare(button.text, "Mark as incomplete")
        mouseClick(button)
        compare(screen.progress.completed, [])
        compare(button.text, "Mark lesson complete")
    }

    function test_favoriteInTheBar() {
        const screen = openLesson("watched")
        const button = findChild(screen, "lesson-favorite")
        compare(button.Accessible.name, "Add to favorites")
        mouseClick(button)
        compare(screen.progress.favorites, ["watched"])
        compare(button.Accessible.name, "Remove from favorites")
    }

    // The same viewer stays, with its zoom; only the texts change.
    function test_languageSwitchKeepsThePage() {
        const screen = openLesson("paged")
        findChild(screen, "pages-panel").selectPage(2)
        const view = findChild(screen, "interactive-lesson-view")
        view.viewState.pageTransform.zoomBy(2)
        screen.progress.setLanguage("fr")
        compare(findChild(screen, "page-counter").text, "3 / 5")
        compare(findChild(screen, "tab-interactive").text, "Pratique interactive")
        compare(findChild(screen, "interactive-page-viewport").Accessible.name, "Page fr 3")
        compare(findChild(screen, "interactive-lesson-view"), view)
        compare(view.viewState.page.id, "p3")
        compare(view.viewState.pageTransform.zoom, 2)
    }

    // A drag on a zoomed page pans it; on the fitted page it scrolls the
    // screen around the page.
    function test_dragPansAZoomedPageAndScrollsAFittedOne() {
        const screen = openLesson("paged")
        const panel = findChild(screen, "pages-panel")
        const view = findChild(screen, "interactive-lesson-view")
        const area = findChild(screen, "interactive-page-viewport")
        const transform = view.viewState.pageTransform
        mouseDrag(area, 400, 300, 0, -150)
        tryVerify(() => panel.contentY > 50)
        verify(transform.identity)

        panel.contentY = 0
        transform.zoomAbout(Qt.point(400, 300), 2)
        const before = transform.offset.y
        mouseDrag(area, 400, 300, 0, -150)
        verify(transform.offset.y < before - 50)
        compare(panel.contentY, 0)
    }

    // A practice run to its end is stored once under its page; one ended
    // early stores nothing.
    function test_practiceResultIsStoredUnderThePage() {
        const screen = openLesson("paged", Catalogs.progressRecord("en", [], [], { p2: { correct: 0, total: 3 } }))
        findChild(screen, "pages-panel").selectPage(1)
        const practise = () => {
            mouseClick(findChild(screen, "interactive-listen-and-find"))
            mouseClick(findChild(screen, "hotspot-s1"))
        }
        practise()
        mouseClick(findChild(screen, "practice-end"))
        compare(Fixture.quizResults(screen.progress), [{ pageId: "p2", correct: 0, total: 3 }])

        practise()
        const next = findChild(screen, "practice-next")
        // Placed by its row at the next polish, after the listen button.
        tryVerify(() => next.visible && next.x > 0)
        mouseClick(next)
        compare(findChild(screen, "practice-score").text, "Score : 1 / 1")
        compare(Fixture.quizResults(screen.progress), [{ pageId: "p2", correct: 1, total: 1 }])
        mouseClick(findChild(screen, "practice-back"))
        compare(Fixture.quizResults(screen.progress).length, 1)
    }

    // A tap on a link of the page shows its target: counter, selector and
    // a new viewer for that page.
    function test_navigationHotspotShowsItsPage() {
        const screen = openLesson("paged")
        const first = findChild(screen, "interactive-lesson-view")
        // Zoomed about the link's column, so the link stays in view.
        first.viewState.pageTransform.zoomAbout(Qt.point(490, 0), 2)
        mouseClick(findChild(screen, "navigation-hotspot-0"))
        tryCompare(findChild(screen, "page-counter"), "text", "3 / 5")
        verify(findChild(screen, "page-selector-2"))
        const shown = findChild(screen, "interactive-lesson-view")
        verify(shown !== first)
        compare(shown.viewState.page.id, "p3")
        compare(shown.viewState.pageTransform.zoom, 1)
        // The third page has no links of its own (the first page's viewer
        // goes at the end of the event).
        tryVerify(() => !findChild(screen, "navigation-hotspot-0"))
    }

    // Each video has a view (and player) of its own; a language change
    // keeps the one shown.
    function test_videoSelectorChoosesTheVideo() {
        const screen = openLesson("watched")
        verify(visibleChild(screen, "video-selector"))
        const first = findChild(screen, "lesson-video-view")
        compare(first.viewState.video.id, "v1")
        findChild(screen, "videos-panel").index = 1
        compare(findChild(screen, "video-title").text, "Second video")
        let second = null
        tryVerify(() => (second = findChild(screen, "lesson-video-view")) && second !== first
                  && second.viewState.video.id === "v2")
        screen.progress.setLanguage("fr")
        wait(50)
        compare(findChild(screen, "lesson-video-view"), second)
        compare(second.language, "fr")
    }

    // Keys alone: Tab from the way back through the bar, the tabs, and
    // Enter on a tab switches to it.
    function test_keyboard() {
        const screen = openLesson("watched")
        compare(focusedName(), "lesson-back")
        const names = []
        for (let i = 0; i < 4; ++i) {
            keyClick(Qt.Key_Tab)
            names.push(focusedName())
        }
        compare(names, ["lesson-favorite", "language-picker", "tab-videos", "tab-interactive"])
        keyClick(Qt.Key_Return)
        tryVerify(() => findChild(screen, "pages-panel"))
        // The hidden tab is gone: coming back starts it afresh.
        verify(!findChild(screen, "videos-panel"))
    }
}
