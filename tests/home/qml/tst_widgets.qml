import QtQuick
import QtQuick.Controls
import QtTest
import Tarvela.Testing
import Tarvela.Home
import Tarvela.Widgets
import "catalogs.js" as Catalogs

TestCase {
    id: testCase
    name: "Widgets"
    when: windowShown
    visible: true
    width: 900
    height: 600

    Component {
        id: tileComponent
        LessonTile {
            width: 600
            lessonId: "l1"
        }
    }
    Component {
        id: pickerComponent
        LanguagePicker {}
    }
    Component {
        id: emptyStateComponent
        EmptyState {
            width: 500
            icon: "search_off"
            title: "Title"
            body: "Body"
        }
    }
    Component {
        id: buttonComponent
        FilledButton { text: "Go" }
    }
    Component {
        id: mirroredIcons
        Item {
            property alias paired: paired
            property alias single: single
            property alias still: still
            property bool rtl: true
            LayoutMirroring.enabled: rtl
            LayoutMirroring.childrenInherit: true
            Icon { id: paired; name: "navigate_next"; mirrorInRtl: true }
            Icon { id: single; name: "send"; mirrorInRtl: true }
            Icon { id: still; name: "navigate_next" }
        }
    }
    SignalSpy { id: openSpy; signalName: "openRequested" }

    // Right to left, a directional icon points the other way: a paired one
    // by its other half, another one drawn flipped; undirected ones stay.
    function test_directionalIconsTurnInRightToLeft() {
        const icons = createTemporaryObject(mirroredIcons, testCase)
        const glyph = icon => findChild(icon, "icon-glyph")
        compare(glyph(icons.paired).text, "navigate_before")
        compare(glyph(icons.paired).transform[0].xScale, 1)
        compare(glyph(icons.single).text, "send")
        compare(glyph(icons.single).transform[0].xScale, -1)
        compare(glyph(icons.still).text, "navigate_next")
        icons.rtl = false
        compare(glyph(icons.paired).text, "navigate_next")
        compare(glyph(icons.single).transform[0].xScale, 1)
    }

    // Given less room than its label needs, a filled button wraps the label
    // inside itself.
    function test_filledButtonWrapsInsideItsWidth() {
        const button = createTemporaryObject(buttonComponent, testCase, {
            text: "Écoutez, puis touchez la réponse sur la page", iconName: "volume_up" })
        const natural = button.implicitWidth
        const height = button.height
        button.width = natural / 2
        waitForItemPolished(button)
        const label = button.contentItem.children[1]
        verify(label.x + label.width <= button.availableWidth + 0.5)
        verify(button.implicitHeight > height)
    }
    SignalSpy { id: changedSpy; signalName: "changed" }
    Component { id: spyComponent; SignalSpy {} }

    function lessonOf(catalog, id) { return catalog.lessonById(id) }

    function test_tileShowsNumberOrCompletedBadge() {
        const tile = createTemporaryObject(tileComponent, testCase, { lessonId: "l1", number: 7, language: "ar" })
        compare(tile.objectName, "lesson-l1")
        const number = findChild(tile, "lesson-number")
        const check = findChild(tile, "lesson-completed-check")
        verify(number.visible)
        compare(number.text, "7")
        verify(!check.visible)
        tile.completed = true
        verify(!number.visible)
        verify(check.visible)
        compare(check.Accessible.name, "مكتمل")
    }

    function test_detailLine_data() {
        return [
            { tag: "videos and pages", id: "l1", language: "en", detail: "1 videos · 1 interactive pages" },
            { tag: "videos only, no separator", id: "l2", language: "en", detail: "2 videos" },
            { tag: "pages only", id: "l3", language: "fr", detail: "1 pages interactives" },
            { tag: "neither", id: "l4", language: "ar", detail: "" }
        ]
    }
    function test_detailLine(data) {
        const catalog = Fixture.catalog(Catalogs.basic)
        compare(LessonText.detailLine(lessonOf(catalog, data.id), data.language), data.detail)
    }

    // An empty detail line keeps its place: a row without videos or pages
    // is as tall as one with them, in every script.
    function test_emptyDetailKeepsRowHeight_data() {
        return [
            { tag: "ar", language: "ar", detail: "فيديوهان · صفحة تفاعلية واحدة", title: "الدرس الأوّل" },
            { tag: "en", language: "en", detail: "2 videos · 1 interactive pages", title: "First lesson" },
            { tag: "fr", language: "fr", detail: "2 vidéos", title: "Première leçon" }
        ]
    }
    function test_emptyDetailKeepsRowHeight(data) {
        const full = createTemporaryObject(tileComponent, testCase, { lessonId: "a", title: data.title, detail: data.detail, language: data.language })
        const empty = createTemporaryObject(tileComponent, testCase, { lessonId: "b", title: data.title, detail: "", language: data.language })
        compare(empty.height, full.height)
        compare(findChild(empty, "lesson-detail").height, findChild(full, "lesson-detail").height)
    }

    function test_favoriteButtonTogglesWithoutOpening() {
        const tile = createTemporaryObject(tileComponent, testCase, { lessonId: "l2", title: "Second", language: "en" })
        const toggled = createTemporaryObject(spyComponent, testCase, { target: tile, signalName: "favoriteToggled" })
        openSpy.target = tile
        openSpy.clear()
        const button = findChild(tile, "favorite-l2")
        compare(button.Accessible.name, "Add to favorites")
        mouseClick(button)
        compare(toggled.count, 1)
        compare(openSpy.count, 0)
        tile.favorite = true
        compare(button.Accessible.name, "Remove from favorites")
        mouseClick(tile, 80, tile.height / 2)
        compare(openSpy.count, 1)
    }

    function test_pickerSetsLanguageEvenWhenUnchanged() {
        const progress = Fixture.progress()
        const picker = createTemporaryObject(pickerComponent, testCase, { progress: progress })
        compare(picker.objectName, "language-picker")
        compare(picker.Accessible.description, "العربية")
        changedSpy.target = progress
        changedSpy.clear()
        mouseClick(picker)
        const menu = findChild(picker, "language-menu")
        tryCompare(menu, "opened", true)
        const french = findChild(menu.contentItem, "language-option-fr")
        compare(menu.currentIndex, 0)
        verify(findChild(menu.contentItem, "language-option-ar").highlighted)
        mouseClick(french)
        compare(progress.language, "fr")
        compare(picker.Accessible.description, "Français")
        compare(picker.ToolTip.text, "Langue de l’interface")
        mouseClick(picker)
        tryCompare(menu, "opened", true)
        compare(menu.currentIndex, 1)
        verify(findChild(menu.contentItem, "language-option-fr").highlighted)
        mouseClick(findChild(menu.contentItem, "language-option-fr"))
        compare(progress.language, "fr")
        compare(changedSpy.count, 2)
    }

    function test_emptyStateEndsWithBodyWithoutAction() {
        const state = createTemporaryObject(emptyStateComponent, testCase)
        const body = findChild(state, "empty-state-body")
        verify(!findChild(state, "empty-state-action").visible)
        compare(state.height, body.y + body.height)
        const withAction = createTemporaryObject(emptyStateComponent, testCase, { action: buttonComponent })
        const action = findChild(withAction, "empty-state-action")
        verify(action.visible)
        verify(withAction.height > findChild(withAction, "empty-state-body").y + findChild(withAction, "empty-state-body").height)
    }
}
