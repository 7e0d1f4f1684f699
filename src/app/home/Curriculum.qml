import QtQuick
import Tarvela.Home
import QtQuick.Controls
import Tarvela.Catalog
import Tarvela.Progress
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The curriculum destination: welcome, statistics, search, section chips,
// then the section grid or the matching lessons. Everything above the rows
// is the list's header; the rows (lessons, or rows of section cards) are
// created only near the screen.
RowListView {
    id: curriculum
    required property Catalog catalog
    required property LearningProgress progress
    property string query
    property var sectionId
    // The width the content is laid out in, centred in the view.
    property real bodyWidth: width
    signal queryEdited(string text)
    signal sectionChosen(var id)
    signal sectionCardTapped(string id)
    signal openRequested(var lesson)

    readonly property string language: progress.language
    readonly property bool showResults: curriculumModel.showResults
    readonly property real bodyX: (width - bodyWidth) / 2
    readonly property int columnCount: bodyWidth >= 820 ? 3 : bodyWidth >= 540 ? 2 : 1
    readonly property real cardWidth: (bodyWidth - (columnCount - 1) * 16) / columnCount
    readonly property Item searchField: headerItem ? headerItem.searchField : null

    function focusSearch() {
        positionViewAtBeginning()
        if (searchField)
            searchField.forceActiveFocus(Qt.ShortcutFocusReason)
    }

    spacing: showResults ? 10 : 16
    model: SwitchedModel {
        models: [curriculumModel.results, gridRows]
        current: curriculum.showResults ? 0 : 1
    }
    focusBefore: () => headerItem.focusLastControl()

    CurriculumModel {
        id: curriculumModel
        catalog: curriculum.catalog
        progress: curriculum.progress
        query: curriculum.query
        sectionId: curriculum.sectionId
    }
    SectionGridRows {
        id: gridRows
        sections: curriculumModel.sections
        columns: curriculum.columnCount
    }

    header: CurriculumTop {
        x: curriculum.bodyX
        width: curriculum.bodyWidth
        browser: curriculumModel
        language: curriculum.language
        query: curriculum.query
        onQueryEdited: text => curriculum.queryEdited(text)
        onSectionChosen: id => curriculum.sectionChosen(id)
        onOpenRequested: lesson => curriculum.openRequested(lesson)
        // Tab or Down from the chips goes to the rows, or past them.
        onRowsRequested: {
            if (!curriculum.focusRow(0, false) && curriculum.focusAfter)
                curriculum.focusAfter()
        }
    }
    footer: Item { height: 48 }

    // Rows of both kinds come from one delegate: the model and the kind
    // change together, and every row is made anew when they do.
    delegate: Loader {
        id: rowLoader
        required property int index
        required property var model
        readonly property var row: model
        x: curriculum.bodyX
        width: curriculum.bodyWidth
        // Chosen by the row's own data, so a row never meets the other kind.
        sourceComponent: row.cards === undefined ? lessonRow : cardRow

        function focusFirst() { item.focusFirst() }
        function focusLast() { item.focusLast() }

        Component {
            id: lessonRow
            LessonTile {
                lessonId: rowLoader.row.lessonId
                title: rowLoader.row.title
                detail: rowLoader.row.detail
                completed: rowLoader.row.completed
                favorite: rowLoader.row.favorite
                number: rowLoader.index + 1
                language: curriculum.language
                managedFocus: true
                onOpenRequested: curriculum.openRequested(rowLoader.row.lesson)
                onFavoriteToggled: curriculum.progress.toggleFavorite(rowLoader.row.lessonId)
                onTabbedPastEnd: curriculum.tabFrom(rowLoader.index, true)
                onBacktabbedPastStart: curriculum.tabFrom(rowLoader.index, false)
                Keys.onDownPressed: curriculum.focusRow(rowLoader.index + 1, false)
                Keys.onUpPressed: {
                    if (!curriculum.focusRow(rowLoader.index - 1, false))
                        curriculum.focusBefore()
                }
            }
        }
        Component {
            id: cardRow
            SectionGridRow {
                cards: rowLoader.row.cards
                first: rowLoader.row.first
                index: rowLoader.index
                columns: curriculum.columnCount
                cardWidth: curriculum.cardWidth
                language: curriculum.language
                onSectionTapped: id => curriculum.sectionCardTapped(id)
                onTabbedPastEnd: curriculum.tabFrom(rowLoader.index, true)
                onBacktabbedPastStart: curriculum.tabFrom(rowLoader.index, false)
                onVerticalMove: (column, step) => {
                    const target = rowLoader.index + step
                    if (target < 0) {
                        curriculum.focusBefore()
                        return
                    }
                    if (target >= curriculum.count)
                        return
                    curriculum.positionViewAtIndex(target, ListView.Contain)
                    const other = curriculum.itemAtIndex(target)
                    if (other)
                        other.item.focusColumn(column)
                }
            }
        }
    }
}
