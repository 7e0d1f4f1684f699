import QtQuick
import QtQuick.Controls
import QtTest
import Tarvela.Testing
import Tarvela.Home
import "catalogs.js" as Catalogs

TestCase {
    id: testCase
    name: "Home"
    when: windowShown
    visible: true
    width: 1300
    height: 900

    Component {
        id: homeStack
        // Mirrored for Arabic, as the application window does.
        StackView {
            property bool rightToLeft: false
            LayoutMirroring.enabled: rightToLeft
            LayoutMirroring.childrenInherit: true
        }
    }
    Component {
        id: homeComponent
        LearningHome {}
    }
    Component {
        id: welcomeComponent
        WelcomeCard {
            language: "en"
        }
    }

    function makeHome(width, record, catalogJson) {
        const language = record ? JSON.parse(record).language : "ar"
        const stack = createTemporaryObject(homeStack, testCase, { width: width, height: 800, rightToLeft: language === "ar" })
        const home = homeComponent.createObject(null, {
            catalog: Fixture.catalog(catalogJson || Catalogs.basic),
            progress: Fixture.progress(record || "")
        })
        stack.push(home, {}, StackView.Immediate)
        settle()
        return home
    }

    SignalSpy {
        id: frames
        target: testCase.Window.window
        signalName: "frameSwapped"
    }

    // Layouts are polished before the next frame: wait until one is shown.
    function settle() {
        frames.clear()
        testCase.Window.window.update()
        frames.wait()
    }

    function click(item) {
        verify(item, "item to click")
        settle()
        mouseClick(item)
        settle()
    }

    function visibleChild(item, name) {
        const found = findChild(item, name)
        return found && found.visible ? found : null
    }

    function test_layoutSwitchesAt1040_data() {
        return [ { tag: "1039 narrow", width: 1039, wide: false }, { tag: "1040 wide", width: 1040, wide: true } ]
    }
    function test_layoutSwitchesAt1040(data) {
        const home = makeHome(data.width, Catalogs.progressRecord("en"))
        compare(findChild(home, "desktop-navigation").visible, data.wide)
        compare(findChild(home, "mobile-navigation").visible, !data.wide)
        // The narrow header always names the application.
        compare(findChild(home, "home-title").text, data.wide ? "Learn" : "Tarvela")
        if (data.wide)
            compare(findChild(home, "desktop-navigation").width, 250)
    }

    // Long and short labels alike: four equal shares of the bar, in order.
    function test_bottomBarSharesTheWidth_data() {
        return [ { tag: "English", language: "en" }, { tag: "French", language: "fr" } ]
    }
    function test_bottomBarSharesTheWidth(data) {
        const home = makeHome(800, Catalogs.progressRecord(data.language))
        const bar = findChild(home, "mobile-navigation")
        let x = 0
        for (let i = 0; i < 4; ++i) {
            const entry = findChild(bar, "mobile-nav-" + i)
            fuzzyCompare(entry.width, bar.width / 4, 1)
            fuzzyCompare(entry.mapToItem(bar, 0, 0).x, x, 1)
            x += entry.width
        }
    }

    function test_resizeKeepsDestinationSearchFilterAndOffsets() {
        const home = makeHome(1200, Catalogs.progressRecord("en"), Catalogs.sections(12))
        home.query = "Lesson"
        home.sectionId = "s3"
        click(findChild(home, "nav-entry-2"))
        compare(home.destination, 2)
        home.parent.width = 900
        compare(home.destination, 2)
        compare(findChild(home, "home-title").text, "Tarvela")
        click(findChild(home, "mobile-nav-0"))
        compare(findChild(home, "lesson-search").text, "Lesson")
        verify(findChild(home, "section-chip-s3").checked)
    }

    function test_resizeKeepsTheTopOfTheCurriculum_data() {
        return [ { tag: "wide to narrow", from: 1200, to: 400 }, { tag: "narrow to wide", from: 400, to: 1200 } ]
    }
    // The header's texts wrap anew at another width and change its height:
    // a list shown from its top still starts at its header's top.
    function test_resizeKeepsTheTopOfTheCurriculum(data) {
        const home = makeHome(data.from, Catalogs.progressRecord("ar"), Catalogs.sections(12))
        const content = findChild(home, "destination-0")
        compare(home.scrollOffsetOf(content), 0)
        const headerHeight = content.headerItem.height
        home.parent.width = data.to
        settle()
        verify(content === findChild(home, "destination-0"), "another list")
        verify(content.headerItem.height !== headerHeight, "the header kept its height")
        compare(home.scrollOffsetOf(content), 0)
        compare(content.headerItem.mapToItem(content, 0, 0).y, content.topMargin)
    }

    function test_scrollOffsetsKeptPerDestination() {
        const home = makeHome(1200, Catalogs.progressRecord("en"), Catalogs.sections(30))
        const content = findChild(home, "destination-0")
        tryVerify(() => content.contentHeight > content.height + 300)
        home.setScrollOffset(content, 300)
        click(findChild(home, "nav-entry-3"))
        tryVerify(() => findChild(home, "destination-3") && home.scrollOffsetOf(findChild(home, "destination-3")) === 0)
        click(findChild(home, "nav-entry-0"))
        tryVerify(() => home.scrollOffsetOf(findChild(home, "destination-0")) === 300)
    }

    function test_sideNavigationEntriesAndTexts() {
        const home = makeHome(1300, Catalogs.progressRecord("fr"))
        const labels = ["Apprendre", "Favoris", "Mes progrès", "Ressources"]
        for (let i = 0; i < 4; ++i)
            compare(findChild(home, "nav-entry-" + i).text, labels[i])
        verify(findChild(home, "nav-entry-0").selected)
        compare(findChild(home, "brand-subtitle").text, "Votre parcours de lecture arabe")
        compare(findChild(home, "pace").text, "À votre rythme, pas à pas.")
        click(findChild(home, "nav-entry-1"))
        verify(findChild(home, "nav-entry-1").selected)
        compare(findChild(home, "home-title").text, "Favoris")
    }

    function test_gridColumns_data() {
        return [
            { tag: "539", width: 539, columns: 1 }, { tag: "540", width: 540, columns: 2 },
            { tag: "819", width: 819, columns: 2 }, { tag: "820", width: 820, columns: 3 },
            { tag: "1240", width: 1240, columns: 3 }
        ]
    }
    // The body is the home's width less its margins: 16 a side when
    // narrow, 32 and the 250 panel when wide.
    function test_gridColumns(data) {
        const homeWidth = data.width + 2 * 16 < 1040 ? data.width + 2 * 16 : data.width + 2 * 32 + 250
        const home = makeHome(homeWidth, Catalogs.progressRecord("en"), Catalogs.sections(4))
        // Rows exist only near the screen: bring the grid up.
        findChild(home, "destination-0").positionViewAtIndex(0, ListView.Beginning)
        settle()
        const expected = (data.width - (data.columns - 1) * 16) / data.columns
        const first = findChild(home, "section-s0")
        const second = findChild(home, "section-s1")
        fuzzyCompare(first.width, expected, 0.001)
        const a = first.mapToItem(home, 0, 0)
        const b = second.mapToItem(home, 0, 0)
        if (data.columns > 1) {
            compare(b.y, a.y)
            fuzzyCompare(b.x - a.x, expected + 16, 0.001)
        } else {
            fuzzyCompare(b.y - a.y, first.height + 16, 0.001)
        }
    }

    function test_welcomeCardOffersFirstThenRemembered() {
        const home = makeHome(1300, Catalogs.progressRecord("en"))
        const button = findChild(home, "continue-lesson")
        compare(button.text, "Start learning")
        verify(!findChild(home, "last-lesson").visible)
        home.progress.remember("l3")
        compare(button.text, "Continue learning")
        verify(findChild(home, "last-lesson").visible)
        compare(findChild(home, "last-lesson").text, "Last opened lesson: Third lesson")
        // A remembered id the catalog no longer has counts as none.
        home.progress.remember("gone")
        compare(button.text, "Start learning")
    }

    function test_welcomeCardWithoutLessonsHasNoButton() {
        const home = makeHome(1300, Catalogs.progressRecord("en"), Catalogs.noLessons)
        verify(!findChild(home, "continue-lesson").visible)
        compare(findChild(home, "stat-lessons").label, "0 lessons")
    }

    function test_welcomeCardWidthRules_data() {
        return [
            { tag: "inner 499", inner: 499, size: 25, tile: false },
            { tag: "inner 500", inner: 500, size: 30, tile: false },
            { tag: "inner 659", inner: 659, size: 30, tile: false },
            { tag: "inner 660", inner: 660, size: 30, tile: true }
        ]
    }
    function test_welcomeCardWidthRules(data) {
        const card = createTemporaryObject(welcomeComponent, testCase, { hasLastLesson: false })
        card.width = data.inner + 2 * card.padding
        compare(card.innerWidth, data.inner)
        compare(findChild(card, "welcome-title").font.pixelSize, data.size)
        compare(findChild(card, "welcome-decoration").visible, data.tile)
        verify(findChild(card, "welcome-decoration").Accessible.ignored)
    }

    function test_openingALessonRemembersAndPushes() {
        const home = makeHome(1300, Catalogs.progressRecord("en"))
        click(findChild(home, "continue-lesson"))
        compare(home.progress.lastLessonId, "l1")
        const stack = home.StackView.view
        compare(stack.depth, 2)
        tryCompare(stack, "busy", false)
        compare(stack.currentItem.objectName, "lesson-screen")
        compare(findChild(stack.currentItem, "lesson-title").text, "First lesson")
        stack.pop(StackView.Immediate)
        compare(findChild(home, "continue-lesson").text, "Continue learning")
    }

    function test_statistics() {
        // l1 and l2 share one video file: three videos, two files.
        const home = makeHome(1300, Catalogs.progressRecord("en", ["l1", "stray"]))
        compare(findChild(home, "stat-lessons").label, "4 lessons")
        compare(findChild(home, "stat-videos").label, "2 videos")
        compare(findChild(home, "stat-completed").label, "1 lessons completed")
    }

    function test_searchFiltersAndClears() {
        const home = makeHome(1300, Catalogs.progressRecord("en"))
        const field = findChild(home, "lesson-search")
        verify(!visibleChild(home, "clear-search"))
        mouseClick(field)
        keyClick("T"); keyClick("h"); keyClick("i"); keyClick("r")
        compare(home.query, "Thir")
        verify(!visibleChild(home, "welcome-card"))
        verify(!visibleChild(home, "curriculum-statistics"))
        verify(visibleChild(home, "clear-search"))
        compare(findChild(home, "results-title").text, "Search results")
        verify(findChild(home, "lesson-l3"))
        tryVerify(() => !findChild(home, "lesson-l1"))
        click(findChild(home, "clear-search"))
        compare(home.query, "")
        compare(field.text, "")
        verify(visibleChild(home, "welcome-card"))
        verify(visibleChild(home, "section-letters"))
    }

    function test_spacesOnlyQueryShowsGrid() {
        const home = makeHome(1300, Catalogs.progressRecord("en"))
        click(findChild(home, "lesson-search"))
        keyClick(Qt.Key_Space); keyClick(Qt.Key_Space)
        compare(home.query, "  ")
        verify(!visibleChild(home, "welcome-card"))
        verify(visibleChild(home, "clear-search"))
        verify(visibleChild(home, "section-letters"))
        verify(!visibleChild(home, "curriculum-results"))
    }

    function test_sectionFilterAndSearchCombine() {
        const home = makeHome(1300, Catalogs.progressRecord("en"))
        click(findChild(home, "section-chip-letters"))
        compare(home.sectionId, "letters")
        compare(findChild(home, "results-title").text, "Letters")
        compare(findChild(home, "results-description").text, "Meet the letters")
        verify(findChild(home, "lesson-l1") && findChild(home, "lesson-l3"))
        tryVerify(() => !findChild(home, "lesson-l4"))
        click(findChild(home, "lesson-search"))
        keyClick("R"); keyClick("e"); keyClick("a"); keyClick("d")
        // "Reading" is in another section: nothing here matches.
        verify(visibleChild(home, "no-results"))
        verify(!visibleChild(home, "results-title"))
        // Choosing "all" keeps the search.
        click(findChild(home, "section-chip-all"))
        compare(home.query, "Read")
        verify(findChild(home, "lesson-l4"))
        compare(findChild(home, "results-title").text, "Search results")
        // Clearing the search keeps the chosen section.
        click(findChild(home, "section-chip-words"))
        mouseClick(findChild(home, "clear-search"))
        compare(home.sectionId, "words")
    }

    function test_emptySectionShowsNoResults() {
        const home = makeHome(1300, Catalogs.progressRecord("en"))
        click(findChild(home, "section-chip-empty"))
        verify(visibleChild(home, "no-results"))
        compare(findChild(findChild(home, "no-results"), "empty-state-title").text, "No matching lessons")
    }

    function test_sectionCardChoosesAndScrollsToTop() {
        const home = makeHome(1300, Catalogs.progressRecord("en", ["l1"]))
        const card = findChild(home, "section-letters")
        compare(findChild(card, "section-number").text, "01")
        compare(findChild(card, "section-fraction").text, "1 / 3")
        compare(findChild(card, "section-bar").value, 1 / 3)
        verify(!findChild(findChild(home, "section-words"), "section-fraction").visible)
        compare(findChild(findChild(home, "section-words"), "section-icon").name, "fact_check")
        verify(card.height >= 238)
        const content = findChild(home, "destination-0")
        home.setScrollOffset(content, 60)
        compare(home.scrollOffsetOf(content), 60)
        click(findChild(home, "section-letters"))
        compare(home.sectionId, "letters")
        compare(home.scrollOffsetOf(findChild(home, "destination-0")), 0)
    }

    function test_favoritesInCatalogOrderAndEmptyAtOnce() {
        const home = makeHome(1300, Catalogs.progressRecord("en", [], ["l4", "l1"]))
        click(findChild(home, "nav-entry-1"))
        const body = findChild(home, "destination-1")
        const first = findChild(body, "lesson-l1")
        const second = findChild(body, "lesson-l4")
        verify(first.y < second.y)
        compare(findChild(first, "lesson-number").text, "1")
        compare(findChild(second, "lesson-number").text, "2")
        verify(!findChild(body, "no-favorites").visible)
        click(findChild(body, "favorite-l1"))
        mouseClick(findChild(findChild(home, "destination-1"), "favorite-l4"))
        verify(findChild(findChild(home, "destination-1"), "no-favorites").visible)
    }

    function test_progressPercentages_data() {
        return [
            { tag: "1 of 3", json: Catalogs.sections(3), done: ["x0"], percent: "33%" },
            { tag: "2 of 3", json: Catalogs.sections(3), done: ["x0", "x1"], percent: "67%" },
            { tag: "1 of 8", json: Catalogs.sections(8), done: ["x7"], percent: "13%" },
            { tag: "empty catalog", json: Catalogs.noLessons, done: ["x0"], percent: "0%" },
            { tag: "stray ids ignored", json: Catalogs.sections(3), done: ["gone", "x2"], percent: "33%" }
        ]
    }
    function test_progressPercentages(data) {
        const home = makeHome(1300, Catalogs.progressRecord("en", data.done), data.json)
        click(findChild(home, "nav-entry-2"))
        const screen = findChild(home, "progress-screen")
        compare(findChild(screen, "progress-percent").text, data.percent)
    }

    function test_progressQuizAndCompleted() {
        const record = Catalogs.progressRecord("fr", ["l3", "stray"], [], { p3: { correct: 3, total: 5 }, ghost: { correct: 1, total: 1 } })
        const home = makeHome(1300, record)
        click(findChild(home, "nav-entry-2"))
        const screen = findChild(home, "progress-screen")
        compare(findChild(screen, "progress-completed-count").text, "1 leçons terminées")
        compare(findChild(screen, "progress-lesson-count").text, "4 leçons")
        compare(findChild(findChild(screen, "progress-section-letters"), "progress-section-count").text, "1 / 3")
        compare(findChild(findChild(screen, "progress-section-empty"), "progress-section-count").text, "0 / 0")
        verify(!findChild(screen, "no-practice").visible)
        compare(findChild(findChild(screen, "practice-p3"), "practice-score").text, "3 / 5")
        verify(!findChild(screen, "practice-ghost"))
        verify(findChild(screen, "finished-heading").visible)
        verify(findChild(screen, "lesson-l3"))
        home.progress.recordQuiz("p3", 4, 5)
        compare(findChild(findChild(findChild(home, "progress-screen"), "practice-p3"), "practice-score").text, "4 / 5")
    }

    function test_progressOnlyStrayResultsShowsNoQuiz() {
        const home = makeHome(1300, Catalogs.progressRecord("en", [], [], { ghost: { correct: 1, total: 2 } }))
        click(findChild(home, "nav-entry-2"))
        const screen = findChild(home, "progress-screen")
        verify(findChild(screen, "no-practice").visible)
        verify(!findChild(screen, "finished-heading").visible)
    }

    function test_linkOpening_data() {
        return [
            { tag: "success shows nothing", mode: "succeed", launches: 1, snack: false },
            { tag: "failure shows the snack bar", mode: "fail", launches: 1, snack: true },
            { tag: "launcher error shows the snack bar", mode: "throw", launches: 1, snack: true }
        ]
    }
    function test_linkOpening(data) {
        Fixture.setLauncher(data.mode)
        const home = makeHome(1300, Catalogs.progressRecord("en"))
        click(findChild(home, "nav-entry-3"))
        const screen = findChild(home, "resources-screen")
        click(findChild(screen, "link-englishSite"))
        compare(Fixture.launches, data.launches)
        verify(Fixture.lastUrl.startsWith("https://"))
        const snack = findChild(home, "snack-bar")
        compare(snack.visible, data.snack)
        if (data.snack)
            compare(findChild(snack, "snack-bar-text").text, "This device could not open the link.")
        Fixture.setLauncher("succeed")
    }

    function test_linkFailureAfterLeavingShowsNothing() {
        Fixture.setLauncher("defer")
        const home = makeHome(1300, Catalogs.progressRecord("en"))
        click(findChild(home, "nav-entry-3"))
        mouseClick(findChild(findChild(home, "resources-screen"), "link-arabicSite"))
        compare(Fixture.launches, 1)
        click(findChild(home, "nav-entry-0"))
        verify(!findChild(home, "resources-screen"))
        Fixture.answer(false)
        settle()
        verify(!findChild(home, "snack-bar").visible)
        Fixture.setLauncher("succeed")
    }

    // The snack bar belongs to the page: it clears the bottom bar of the
    // narrow layout and stays when the learner switches destination.
    function test_snackBarBelongsToThePage() {
        Fixture.setLauncher("fail")
        const home = makeHome(800, Catalogs.progressRecord("en"))
        click(findChild(home, "mobile-nav-3"))
        click(findChild(findChild(home, "resources-screen"), "link-englishSite"))
        const snack = findChild(home, "snack-bar")
        tryCompare(snack, "opened", true)
        const bar = findChild(home, "mobile-navigation")
        const barTop = bar.mapToItem(null, 0, 0).y
        const snackBottom = snack.contentItem.mapToItem(null, 0, snack.contentItem.height).y
        verify(snackBottom <= barTop, "snack bar bottom " + snackBottom + " over the bar at " + barTop)
        click(findChild(home, "mobile-nav-0"))
        verify(!findChild(home, "resources-screen"))
        verify(snack.visible)
        Fixture.setLauncher("succeed")
    }

    function test_resourcesHostsAndCredit() {
        const home = makeHome(1300, Catalogs.progressRecord("ar"))
        click(findChild(home, "nav-entry-3"))
        const screen = findChild(home, "resources-screen")
        const host = findChild(findChild(screen, "link-englishSite"), "link-host")
        verify(host.text.length > 0 && host.text.indexOf("/") < 0)
        verify(!host.LayoutMirroring.enabled)
        verify(findChild(screen, "content-credit").text.indexOf(host.text) > 0)
    }

    function test_languageSwitchKeepsStateAndRelabels() {
        const home = makeHome(1300, Catalogs.progressRecord("ar"))
        home.query = "l"
        click(findChild(home, "section-chip-letters"))
        compare(findChild(home, "home-title").text, "المنهج")
        home.progress.setLanguage("en")
        compare(home.destination, 0)
        compare(home.query, "l")
        compare(home.sectionId, "letters")
        compare(findChild(home, "home-title").text, "Learn")
        compare(findChild(home, "nav-entry-0").text, "Learn")
        verify(findChild(home, "section-chip-letters").checked)
        compare(findChild(home, "section-chip-letters").text, "Letters")
    }

    // ---- keyboard ----

    function focusedName() {
        const item = testCase.Window.activeFocusItem
        return item ? item.objectName : ""
    }
    function tabWalk(count, backwards) {
        const names = []
        for (let i = 0; i < count; ++i) {
            // As the platform sends Shift+Tab.
            if (backwards)
                keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            else
                keyClick(Qt.Key_Tab)
            names.push(focusedName())
        }
        return names
    }

    function test_tabWalksTheWideShellInReadingOrder_data() {
        return [ { tag: "ar", language: "ar" }, { tag: "en", language: "en" } ]
    }
    function test_tabWalksTheWideShellInReadingOrder(data) {
        const home = makeHome(1300, Catalogs.progressRecord(data.language))
        findChild(home, "nav-entry-0").forceActiveFocus(Qt.TabFocusReason)
        const forward = ["nav-entry-1", "nav-entry-2", "nav-entry-3", "language-picker", "continue-lesson",
                         "lesson-search", "section-chip-all", "section-chip-letters", "section-chip-words",
                         "section-chip-empty", "section-letters", "section-words", "section-empty", "nav-entry-0"]
        compare(tabWalk(forward.length, false), forward)
        const backward = forward.slice(0, -1).reverse()
        compare(tabWalk(backward.length, true), backward)
        // Every focused control shows a ring, drawn by the control itself.
        verify(testCase.Window.activeFocusItem.visualFocus)
    }

    function test_tabReachesTheBottomBarInTheNarrowShell() {
        const home = makeHome(800, Catalogs.progressRecord("en"))
        findChild(home, "language-picker").forceActiveFocus(Qt.TabFocusReason)
        const names = tabWalk(14, false)
        compare(names.slice(0, 5), ["continue-lesson", "lesson-search", "section-chip-all", "section-chip-letters", "section-chip-words"])
        const bar = names.indexOf("mobile-nav-0")
        verify(bar > names.indexOf("section-empty"), names.join(" "))
        compare(names.slice(bar, bar + 4), ["mobile-nav-0", "mobile-nav-1", "mobile-nav-2", "mobile-nav-3"])
    }

    function test_enterAndSpaceActivate_data() {
        return [ { tag: "Enter", key: Qt.Key_Return }, { tag: "keypad Enter", key: Qt.Key_Enter },
                 { tag: "Space", key: Qt.Key_Space } ]
    }
    function test_enterAndSpaceActivate(data) {
        const home = makeHome(1300, Catalogs.progressRecord("en"))
        findChild(home, "nav-entry-2").forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(home.destination, 2)
        findChild(home, "nav-entry-0").forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(home.destination, 0)
        settle()
        findChild(home, "section-chip-words").forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(home.sectionId, "words")
        findChild(home, "section-chip-all").forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(home.sectionId, null)
        settle()
        findChild(home, "section-letters").forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(home.sectionId, "letters")
    }

    // Arrows move on screen: in Arabic the next entry is to the left.
    function test_arrowsMoveWithinNavigationChipsAndGrid_data() {
        return [ { tag: "ar", language: "ar", next: Qt.Key_Left, previous: Qt.Key_Right },
                 { tag: "en", language: "en", next: Qt.Key_Right, previous: Qt.Key_Left } ]
    }
    function test_arrowsMoveWithinNavigationChipsAndGrid(data) {
        const home = makeHome(1300, Catalogs.progressRecord(data.language), Catalogs.sections(7))
        findChild(home, "nav-entry-0").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Down); keyClick(Qt.Key_Down)
        compare(focusedName(), "nav-entry-2")
        keyClick(Qt.Key_Up)
        compare(focusedName(), "nav-entry-1")

        findChild(home, "section-chip-all").forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.next)
        compare(focusedName(), "section-chip-s0")
        keyClick(data.next)
        compare(focusedName(), "section-chip-s1")
        keyClick(data.previous)
        compare(focusedName(), "section-chip-s0")

        // Three columns: down from the second card is the fifth.
        findChild(home, "section-s0").forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.next)
        compare(focusedName(), "section-s1")
        keyClick(Qt.Key_Down)
        compare(focusedName(), "section-s4")
        keyClick(data.next); keyClick(data.next)
        compare(focusedName(), "section-s6")
        keyClick(Qt.Key_Up)
        compare(focusedName(), "section-s3")
    }

    function test_arrowsMoveWithinTheBottomBar_data() {
        return [ { tag: "ar", language: "ar", next: Qt.Key_Left }, { tag: "en", language: "en", next: Qt.Key_Right } ]
    }
    function test_arrowsMoveWithinTheBottomBar(data) {
        const home = makeHome(800, Catalogs.progressRecord(data.language))
        findChild(home, "mobile-nav-0").forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.next); keyClick(data.next)
        compare(focusedName(), "mobile-nav-2")
        keyClick(Qt.Key_Return)
        compare(home.destination, 2)
    }

    function test_ctrlFFocusesTheSearch() {
        const home = makeHome(1300, Catalogs.progressRecord("en"))
        findChild(home, "nav-entry-3").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        compare(home.destination, 3)
        keySequence(StandardKey.Find)
        compare(home.destination, 0)
        tryCompare(findChild(home, "lesson-search"), "activeFocus", true)
        keyClick("R"); keyClick("e")
        compare(home.query, "Re")
    }

    // The row and its buttons stay when the store changes: focus too.
    function test_focusStaysOnTheRowAcrossAFavoriteToggle_data() {
        return [ { tag: "Space", key: Qt.Key_Space }, { tag: "Enter", key: Qt.Key_Return } ]
    }
    function test_focusStaysOnTheRowAcrossAFavoriteToggle(data) {
        const home = makeHome(1300, Catalogs.progressRecord("en"))
        home.query = "lesson"
        settle()
        findChild(home, "lesson-search").forceActiveFocus(Qt.TabFocusReason)
        let names = []
        for (let i = 0; i < 20 && focusedName() !== "favorite-l3"; ++i)
            names = names.concat(tabWalk(1, false))
        compare(focusedName(), "favorite-l3", names.join(" "))
        const button = testCase.Window.activeFocusItem
        keyClick(data.key)
        compare(home.progress.favorites, ["l3"])
        verify(testCase.Window.activeFocusItem === button)
        keyClick(data.key)
        compare(home.progress.favorites, [])
        verify(testCase.Window.activeFocusItem === button)
        // Shift+Tab goes back through the rows in order.
        compare(tabWalk(3, true), ["lesson-l3", "favorite-l2", "lesson-l2"])
    }

    // Removing the focused favourite moves focus to the row that takes its place.
    function test_unfavoritingFromTheListKeepsFocusInTheList() {
        const home = makeHome(1300, Catalogs.progressRecord("en", [], ["l1", "l3"]))
        findChild(home, "nav-entry-1").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        settle()
        findChild(home, "favorite-l1").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        compare(home.progress.favorites, ["l3"])
        tryVerify(() => focusedName() === "favorite-l3", 1000, focusedName())
    }

    function test_focusedControlIsScrolledIntoView() {
        const home = makeHome(1300, Catalogs.progressRecord("en"), Catalogs.sections(30))
        const view = findChild(home, "destination-0")
        findChild(home, "section-s0").forceActiveFocus(Qt.TabFocusReason)
        for (let i = 0; i < 24; ++i)
            keyClick(Qt.Key_Tab)
        compare(focusedName(), "section-s24")
        const focused = testCase.Window.activeFocusItem
        const box = focused.mapToItem(view, 0, 0, focused.width, focused.height)
        verify(box.y >= 0 && box.y + box.height <= view.height, "card at " + box.y + ".." + (box.y + box.height) + " in " + view.height)
        // And back up to the search field at the top.
        findChild(home, "lesson-search").forceActiveFocus(Qt.TabFocusReason)
        const field = findChild(home, "lesson-search")
        verify(field.mapToItem(view, 0, 0).y >= 0)
    }

    function test_escapeAndAltLeftLeaveTheLesson_data() {
        return [ { tag: "Escape", key: Qt.Key_Escape, modifiers: Qt.NoModifier },
                 { tag: "Alt+Left", key: Qt.Key_Left, modifiers: Qt.AltModifier } ]
    }
    function test_escapeAndAltLeftLeaveTheLesson(data) {
        const home = makeHome(1300, Catalogs.progressRecord("en"))
        const stack = home.StackView.view
        findChild(home, "continue-lesson").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        compare(stack.depth, 2)
        tryCompare(stack, "busy", false)
        // The way back is the first stop.
        compare(focusedName(), "lesson-back")
        keyClick(data.key, data.modifiers)
        compare(stack.depth, 1)
    }

    function test_longChipFitsANarrowWindow() {
        const home = makeHome(360, Catalogs.progressRecord("en"), Catalogs.longSection)
        const chips = findChild(home, "section-chips")
        const chip = findChild(home, "section-chip-long")
        verify(chip.width <= chips.width, chip.width + " > " + chips.width)
        const label = findChild(chip, "chip-label")
        verify(label.truncated)
        const right = chip.mapToItem(home, chip.width, 0).x
        verify(right <= home.width, "chip ends at " + right)
    }

    function test_headerTitleCentredWithThePicker_data() {
        return [ { tag: "ar", language: "ar" }, { tag: "en", language: "en" } ]
    }
    function test_headerTitleCentredWithThePicker(data) {
        const home = makeHome(1300, Catalogs.progressRecord(data.language))
        const title = findChild(home, "home-title")
        const picker = findChild(home, "language-picker")
        const titleMiddle = title.mapToItem(home, 0, title.y === undefined ? 0 : 0).y + (title.height - title.contentHeight) / 2 + title.contentHeight / 2
        const pickerMiddle = picker.mapToItem(home, 0, 0).y + picker.height / 2
        verify(Math.abs(titleMiddle - pickerMiddle) <= 2, "title centre " + titleMiddle + ", picker centre " + pickerMiddle)
    }

    // Every destination by keys alone, and Tab through each one's controls.
    function test_keysVisitEveryDestination_data() {
        return [ { tag: "wide", width: 1300, entry: "nav-entry-", move: Qt.Key_Down },
                 { tag: "narrow", width: 800, entry: "mobile-nav-", move: Qt.Key_Right } ]
    }
    function test_keysVisitEveryDestination(data) {
        const home = makeHome(data.width, Catalogs.progressRecord("en", ["l1"], ["l3"]))
        const bodies = [ "curriculum", "lesson-l3", "progress-screen", "resources-screen" ]
        findChild(home, data.entry + "0").forceActiveFocus(Qt.TabFocusReason)
        for (let i = 1; i < 4; ++i) {
            keyClick(data.move)
            compare(focusedName(), data.entry + i)
            keyClick(Qt.Key_Return)
            compare(home.destination, i)
            tryVerify(() => visibleChild(home, bodies[i]), 1000, bodies[i])
        }
        // The resources links are stops on the way from the picker.
        findChild(home, "language-picker").forceActiveFocus(Qt.TabFocusReason)
        compare(tabWalk(2, false), ["link-arabicSite", "link-englishSite"])
        findChild(home, data.entry + "2").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        findChild(home, "language-picker").forceActiveFocus(Qt.TabFocusReason)
        // The progress page's one control: the completed lesson's row.
        compare(tabWalk(2, false), ["lesson-l1", "favorite-l1"])
    }
}
