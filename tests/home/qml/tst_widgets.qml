import QtQuick
import QtQuick.Controls
import QtTest
import Tarvela.Testing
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
    SignalSpy { id: openSpy; signalName: "openRequested" }
    SignalSpy { id: changedSpy; signalName: "changed" }

    function lessonOf(catalog, id) { return catalog.lessonById(id) }

    function test_tileShowsNumberUntilCompleted() {
        const catalog = Fixture.catalog(Catalogs.basic)
        const progress = Fixture.progress()
        const tile = createTemporaryObject(tileComponent, testCase, { lesson: lessonOf(catalog, "l1"), number: 7, progress: progress })
        compare(tile.objectName, "lesson-l1")
        const number = findChild(tile, "lesson-number")
        const check = findChild(tile, "lesson-completed-check")
        verify(number.visible)
        compare(number.text, "7")
        verify(!check.visible)
        progress.setCompleted("l1", true)
        verify(!number.visible)
        verify(check.visible)
        compare(check.Accessible.name, "مكتمل")
        progress.setCompleted("l1", false)
        verify(number.visible)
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
        const progress = Fixture.progress(Catalogs.progressRecord(data.language))
        const tile = createTemporaryObject(tileComponent, testCase, { lesson: lessonOf(catalog, data.id), number: 1, progress: progress })
        compare(findChild(tile, "lesson-detail").text, data.detail)
        // An empty line keeps its place in the row.
        verify(findChild(tile, "lesson-detail").height > 0)
        compare(findChild(tile, "lesson-title").text, lessonOf(catalog, data.id).titleIn(data.language))
    }

    function test_favoriteButtonTogglesWithoutOpening() {
        const catalog = Fixture.catalog(Catalogs.basic)
        const progress = Fixture.progress(Catalogs.progressRecord("en"))
        const tile = createTemporaryObject(tileComponent, testCase, { lesson: lessonOf(catalog, "l2"), number: 1, progress: progress })
        openSpy.target = tile
        openSpy.clear()
        changedSpy.target = progress
        changedSpy.clear()
        const button = findChild(tile, "favorite-l2")
        compare(button.Accessible.name, "Add to favorites")
        mouseClick(button)
        compare(progress.favorites, ["l2"])
        compare(button.Accessible.name, "Remove from favorites")
        mouseClick(button)
        compare(progress.favorites, [])
        compare(changedSpy.count, 2)
        compare(openSpy.count, 0)
        mouseClick(tile, 80, tile.height / 2)
        compare(openSpy.count, 1)
        compare(openSpy.signalArguments[0][0].id, "l2")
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
