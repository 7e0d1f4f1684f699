import QtQuick
import Tarvela.Home
import QtQuick.Controls
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The upper part of the curriculum: welcome card and statistics, heading,
// search field, section chips, and the heading or empty state of the results.
Column {
    id: curriculumTop
    required property CurriculumModel browser
    property string language
    property string query
    signal queryEdited(string text)
    signal sectionChosen(var id)
    signal openRequested(var lesson)
    signal rowsRequested()

    readonly property Item searchField: search
    // The section filter: null or undefined for all sections.
    readonly property var chosenSectionId: browser ? browser.sectionId : null
    readonly property bool noResults: browser.showResults && browser.results.count === 0

    function focusLastControl() {
        const last = chipRepeater.count > 0 ? chipRepeater.itemAt(chipRepeater.count - 1) : allChip
        last.forceActiveFocus(Qt.BacktabFocusReason)
    }
    function focusChip(index) {
        if (index < 0)
            search.forceActiveFocus(Qt.BacktabFocusReason)
        else if (index === 0)
            allChip.forceActiveFocus(Qt.TabFocusReason)
        else if (index <= chipRepeater.count)
            chipRepeater.itemAt(index - 1).forceActiveFocus(Qt.TabFocusReason)
    }

    objectName: "curriculum"
    spacing: 18
    bottomPadding: 18

    WelcomeCard {
        visible: curriculumTop.browser.showWelcome
        width: parent.width
        language: curriculumTop.language
        lesson: curriculumTop.browser.welcomeLesson
        hasLastLesson: curriculumTop.browser.hasLastLesson
        onOpenRequested: lesson => curriculumTop.openRequested(lesson)
    }

    Flow {
        objectName: "curriculum-statistics"
        visible: curriculumTop.browser.showWelcome
        width: parent.width
        spacing: 10
        InfoChip {
            objectName: "stat-lessons"
            icon: "menu_book"
            label: Strings.number(curriculumTop.language, "lessonCount", curriculumTop.browser.lessonCount)
        }
        InfoChip {
            objectName: "stat-videos"
            icon: "play_circle_outline"
            label: Strings.number(curriculumTop.language, "videoCount", curriculumTop.browser.videoCount)
        }
        InfoChip {
            objectName: "stat-completed"
            icon: "task_alt"
            label: Strings.number(curriculumTop.language, "completeCount", curriculumTop.browser.completeCount)
        }
    }

    Column {
        width: parent.width
        spacing: 2
        AppText {
            width: parent.width
            textStyle: "headlineMedium"
            text: Strings.call(curriculumTop.language, "curriculum")
            Accessible.role: Accessible.Heading
        }
        AppText {
            width: parent.width
            color: Theme.mutedText
            text: Strings.call(curriculumTop.language, "curriculumHint")
        }
    }

    SearchField {
        id: search
        width: parent.width
        language: curriculumTop.language
        text: curriculumTop.query
        onEdited: text => curriculumTop.queryEdited(text)
    }

    Flow {
        id: chips
        objectName: "section-chips"
        width: parent.width
        spacing: 8
        SectionChip {
            id: allChip
            objectName: "section-chip-all"
            maximumWidth: chips.width
            text: Strings.call(curriculumTop.language, "all")
            checked: curriculumTop.chosenSectionId === undefined || curriculumTop.chosenSectionId === null
            onClicked: curriculumTop.sectionChosen(null)
            onFocusNext: curriculumTop.focusChip(1)
            onFocusPrevious: curriculumTop.focusChip(-1)
            Keys.onDownPressed: curriculumTop.rowsRequested()
            // The rows are not next in the toolkit's focus chain.
            Keys.onTabPressed: event => {
                event.accepted = chipRepeater.count === 0
                if (event.accepted)
                    curriculumTop.rowsRequested()
            }
        }
        Repeater {
            id: chipRepeater
            model: curriculumTop.browser.sections
            SectionChip {
                required property int index
                required property string sectionId
                required property string title
                objectName: "section-chip-" + sectionId
                maximumWidth: chips.width
                text: title
                checked: curriculumTop.chosenSectionId === sectionId
                onClicked: curriculumTop.sectionChosen(sectionId)
                onFocusNext: curriculumTop.focusChip(index + 2)
                onFocusPrevious: curriculumTop.focusChip(index)
                Keys.onDownPressed: curriculumTop.rowsRequested()
                Keys.onTabPressed: event => {
                    event.accepted = index === chipRepeater.count - 1
                    if (event.accepted)
                        curriculumTop.rowsRequested()
                }
            }
        }
    }

    Column {
        objectName: "curriculum-results"
        visible: curriculumTop.browser.showResults
        width: parent.width
        spacing: 10
        AppText {
            objectName: "results-title"
            visible: curriculumTop.browser.results.count > 0
            width: parent.width
            textStyle: "titleLarge"
            text: curriculumTop.browser.resultsTitle
            Accessible.role: Accessible.Heading
        }
        AppText {
            objectName: "results-description"
            visible: curriculumTop.browser.results.count > 0 && curriculumTop.browser.normalizedQuery === "" && text !== ""
            width: parent.width
            text: curriculumTop.browser.resultsDescription
        }
        EmptyState {
            objectName: "no-results"
            visible: curriculumTop.noResults
            topPadding: 24
            icon: "search_off"
            title: Strings.call(curriculumTop.language, "noResults")
            body: Strings.call(curriculumTop.language, "noResultsBody")
        }
    }
}
