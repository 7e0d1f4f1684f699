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
        // Right to left in Arabic, as the application's window.
        StackView {
            property bool rtl: false
            LayoutMirroring.enabled: rtl
            LayoutMirroring.childrenInherit: true
        }
    }
    SignalSpy {
        id: frames
        target: testCase.Window.window
        signalName: "frameSwapped"
    }
    Component {
        id: screenComponent
        LessonScreen {}
    }

    function openLesson(id, record, width, height) {
        const catalog = Fixture.catalog(Catalogs.lessons)
        const rtl = (record || "").indexOf('"language":"ar"') >= 0
        const stack = createTemporaryObject(stackComponent, testCase, { width: width || 1100, height: height || 800, rtl: rtl })
        const screen = stack.push(screenComponent, {
            lesson: catalog.lessonById(id),
            progress: Fixture.progress(record || Catalogs.progressRecord("en"))
        }, StackView.Immediate)
        nextFrame()
        return screen
    }
    // Layouts are polished before the next frame: wait until one is shown.
    function nextFrame() {
        frames.clear()
        testCase.Window.window.update()
        frames.wait()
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
        // Narrow: the controls stand above the page, the lesson scrolls.
        const screen = openLesson("paged", undefined, 600)
        const panel = findChild(screen, "pages-panel")
        const view = findChild(screen, "interactive-lesson-view")
        const area = findChild(screen, "interactive-page-viewport")
        const transform = view.viewState.pageTransform
        mouseDrag(area, 300, 300, 0, -150)
        tryVerify(() => panel.contentY > 50)
        verify(transform.identity)

        panel.contentY = 0
        transform.zoomAbout(Qt.point(300, 300), 2)
        const before = transform.offset.y
        mouseDrag(area, 300, 300, 0, -150)
        verify(transform.offset.y < before - 50)
        compare(panel.contentY, 0)

        // The wheel zooms the page; a turn that cannot (out, at 1×) scrolls
        // the lesson instead.
        transform.reset()
        mouseWheel(area, 300, 300, 0, -120)
        verify(transform.identity)
        tryVerify(() => panel.contentY > 0)
        const scrolled = panel.contentY
        mouseWheel(area, 300, 300, 0, 120)
        verify(transform.zoom > 1)
        compare(panel.contentY, scrolled)
    }

    // Every page opens whole in view: at a laptop's size, a narrow window
    // and a tiny one, in each language. Wide, the controls stand beside the
    // page on the reading side.
    function test_pageOpensWholeInView_data() {
        return [
            { tag: "1280×800 en", width: 1280, height: 800, language: "en", wide: true },
            { tag: "1280×800 ar", width: 1280, height: 800, language: "ar", wide: true },
            { tag: "1366×768 fr", width: 1366, height: 768, language: "fr", wide: true },
            { tag: "400×800 ar", width: 400, height: 800, language: "ar", wide: false },
            { tag: "400×800 fr", width: 400, height: 800, language: "fr", wide: false },
            { tag: "400×420 en", width: 400, height: 420, language: "en", wide: false }
        ]
    }
    function test_pageOpensWholeInView(data) {
        const screen = openLesson("paged", Catalogs.progressRecord(data.language), data.width, data.height)
        const panel = findChild(screen, "pages-panel")
        const area = findChild(screen, "interactive-page-viewport")
        const box = findChild(screen, "interactive-page-box")
        waitForItemPolished(panel)
        const page = box.mapToItem(panel, 0, 0, box.width, box.height)
        verify(page.height > 0)
        if (data.height >= 600) {
            verify(page.y >= 0, "page top " + page.y)
            // Wide it shows at once; narrow, the page alone fits the panel.
            if (data.wide)
                verify(page.y + page.height <= panel.height + 0.5, "page bottom " + (page.y + page.height) + " of " + panel.height)
            else
                verify(page.height <= panel.height, "page height " + page.height)
        }
        verify(page.x >= 0 && page.x + page.width <= panel.width + 0.5)
        const hint = findChild(screen, "interactive-listen-and-find")
        const control = hint.mapToItem(panel, 0, 0)
        if (data.wide) {
            // Beside the page: on the right in Arabic, on the left otherwise.
            if (data.language === "ar")
                verify(control.x > page.x + page.width - 1)
            else
                verify(control.x + hint.width < page.x + 1)
        } else {
            verify(control.y + hint.height <= area.mapToItem(panel, 0, 0).y)
        }
        // Every control stays inside the window.
        for (const name of ["interactive-listen-and-find", "interactive-show-hotspots", "interactive-fit-page",
                            "interactive-enter-fullscreen", "interactive-stop-audio", "page-next", "page-previous"]) {
            const item = findChild(screen, name)
            const at = item.mapToItem(panel, 0, 0)
            verify(at.x >= 0 && at.x + item.width <= panel.width + 0.5, name + " at " + at.x)
        }
    }

    // In Arabic the score card's way back stands on the start (right) side,
    // and the selector shows its label.
    function test_arabicScoreCard() {
        const screen = openLesson("paged", Catalogs.progressRecord("ar"), 1280, 800)
        const panel = findChild(screen, "pages-panel")
        panel.selectPage(1)
        const view = panel.viewer
        compare(findChild(view, "item-selector-label").text, "الصفحة")
        verify(findChild(view, "item-selector-label").visible)
        view.viewState.startQuiz()
        while (view.viewState.quizStage !== 3) {
            view.viewState.tapSound(0)
            view.viewState.nextQuestion()
        }
        const back = findChild(view, "practice-back")
        const card = findChild(view, "practice-card")
        tryVerify(() => back.visible)
        waitForItemPolished(card)
        const at = back.mapToItem(card, 0, 0)
        verify(at.x + back.width > card.width - 40, "back at " + at.x + " in " + card.width)
    }

    // Narrow, the first click on a letter of a page not wholly in view plays
    // it: taking the keyboard does not scroll the lesson under the click.
    function test_narrowFirstClickOnALetterPlays() {
        const screen = openLesson("paged", undefined, 400, 560)
        const panel = findChild(screen, "pages-panel")
        panel.selectPage(1)
        const view = panel.viewer
        waitForItemPolished(panel)
        const letter = findChild(view, "hotspot-s1")
        const area = findChild(view, "interactive-page-viewport")
        // Park the keyboard elsewhere, as a learner's earlier click would.
        findChild(screen, "lesson-favorite").forceActiveFocus()
        const before = panel.contentY
        const at = letter.mapToItem(area, letter.width / 2, letter.height / 2)
        // A click of a real hand: a frame goes by between press and release.
        mousePress(area, at.x, at.y)
        nextFrame()
        mouseRelease(area, at.x, at.y)
        compare(view.viewState.activeHotspotId, "s1")
        compare(panel.contentY, before)
        verify(area.activeFocus)
    }

    // The video's frame, with its controls, shows whole without scrolling on
    // a laptop, under the selector and the title, which is shown once.
    function test_videoFrameFitsTheLessonBody_data() {
        return [ { tag: "1280×800", width: 1280, height: 800 }, { tag: "1366×768", width: 1366, height: 768 },
                 { tag: "400×800", width: 400, height: 800 } ]
    }
    function test_videoFrameFitsTheLessonBody(data) {
        const screen = openLesson("watched", undefined, data.width, data.height)
        const panel = findChild(screen, "videos-panel")
        const frame = findChild(screen, "lesson-video-frame")
        waitForItemPolished(panel)
        const at = frame.mapToItem(panel, 0, 0, frame.width, frame.height)
        verify(at.y >= 0 && at.y + at.height <= panel.height, "frame " + at.y + "+" + at.height + " of " + panel.height)
        verify(at.height >= 180 || at.height >= frame.width * 9 / 16 - 0.5)
        let titles = 0
        const count = item => {
            if (item.visible && item.text === "First video")
                ++titles
            for (let i = 0; i < item.children.length; ++i)
                count(item.children[i])
        }
        count(panel)
        compare(titles, 1)
    }

    // Narrow, an answer given from the keyboard keeps both the answered
    // letter and the feedback in view.
    function test_narrowQuizKeepsAnswerAndFeedbackInView() {
        const screen = openLesson("paged", undefined, 400, 560)
        const panel = findChild(screen, "pages-panel")
        panel.selectPage(1)
        // The new page's viewer (the old one goes at the end of the event).
        const view = panel.viewer
        view.viewState.startQuiz()
        verify(view.viewState.quizRunning)
        const letter = findChild(view, "hotspot-s1")
        letter.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        const feedback = findChild(view, "practice-feedback")
        tryVerify(() => feedback.visible)
        const inView = item => {
            const at = item.mapToItem(panel, 0, 0, item.width, item.height)
            return at.y >= 0 && at.y + at.height <= panel.height
        }
        tryVerify(() => inView(feedback) && inView(letter), 2000, "answer and feedback in view")
    }

    // Pages and videos that share an id, and a video without one, each
    // show their own.
    function test_duplicateAndEmptyIds() {
        const screen = openLesson("twins")
        mouseClick(findChild(screen, "tab-interactive"))
        let panel = null
        tryVerify(() => (panel = findChild(screen, "pages-panel")))
        compare(findChild(screen, "interactive-lesson-view").viewState.page.image, "assets/pages/first.png")
        panel.selectPage(1)
        tryCompare(findChild(screen, "interactive-lesson-view").viewState.page, "image", "assets/pages/second.png")

        mouseClick(findChild(screen, "tab-videos"))
        let videos = null
        tryVerify(() => (videos = findChild(screen, "videos-panel")))
        compare(findChild(screen, "lesson-video-view").viewState.video.asset, "assets/videos/one.mp4")
        videos.index = 1
        tryVerify(() => findChild(screen, "lesson-video-view").viewState.video.asset === "assets/videos/two.mp4")
        videos.index = 2
        let view = null
        tryVerify(() => (view = findChild(screen, "lesson-video-view")) && view.viewState.video.asset === "assets/videos/nameless.mp4")
        // It is opened (and, not being in this bundle, fails).
        tryVerify(() => view.viewState.error !== "", 10000)
        // The title is shown once, above the frame.
        compare(findChild(screen, "video-title").text, "Nameless")
    }

    // A quiz run to its end is stored once under its page; one ended
    // early stores nothing.
    function test_quizResultIsStoredUnderThePage() {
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
        // Placed by its row at the next polish.
        tryVerify(() => next.enabled && next.opacity === 1)
        waitForItemPolished(next.parent)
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
        nextFrame()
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
