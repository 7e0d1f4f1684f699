import QtQuick
import Tarvela.Home
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Catalog
import Tarvela.Progress
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The curriculum destination: welcome, statistics, search, section chips,
// then the section grid or the matching lessons.
Column {
    id: curriculum
    required property Catalog catalog
    required property LearningProgress progress
    property string query
    property var sectionId
    signal queryEdited(string text)
    signal sectionChosen(var id)
    signal sectionCardTapped(string id)
    signal openRequested(var lesson)

    readonly property string language: progress.language

    objectName: "curriculum"
    spacing: 18

    CurriculumModel {
        id: browser
        catalog: curriculum.catalog
        progress: curriculum.progress
        query: curriculum.query
        sectionId: curriculum.sectionId
    }

    WelcomeCard {
        visible: browser.showWelcome
        width: parent.width
        language: curriculum.language
        lesson: browser.welcomeLesson
        hasLastLesson: browser.hasLastLesson
        onOpenRequested: lesson => curriculum.openRequested(lesson)
    }

    Flow {
        objectName: "curriculum-statistics"
        visible: browser.showWelcome
        width: parent.width
        spacing: 10
        InfoChip {
            objectName: "stat-lessons"
            icon: "menu_book"
            label: Strings.number(curriculum.language, "lessonCount", browser.lessonCount)
        }
        InfoChip {
            objectName: "stat-videos"
            icon: "play_circle_outline"
            label: Strings.number(curriculum.language, "videoCount", browser.videoCount)
        }
        InfoChip {
            objectName: "stat-completed"
            icon: "task_alt"
            label: Strings.number(curriculum.language, "completeCount", browser.completeCount)
        }
    }

    Column {
        width: parent.width
        spacing: 2
        AppText {
            width: parent.width
            textStyle: "headlineMedium"
            text: Strings.call(curriculum.language, "curriculum")
            Accessible.role: Accessible.Heading
        }
        AppText {
            width: parent.width
            color: Theme.mutedText
            text: Strings.call(curriculum.language, "curriculumHint")
        }
    }

    SearchField {
        width: parent.width
        language: curriculum.language
        text: curriculum.query
        onEdited: text => curriculum.queryEdited(text)
    }

    Flow {
        objectName: "section-chips"
        width: parent.width
        spacing: 8
        SectionChip {
            objectName: "section-chip-all"
            text: Strings.call(curriculum.language, "all")
            checked: browser.sectionId === undefined || browser.sectionId === null
            onClicked: curriculum.sectionChosen(null)
        }
        Repeater {
            model: browser.sectionChips
            SectionChip {
                required property var modelData
                objectName: "section-chip-" + modelData.id
                text: modelData.title
                checked: modelData.selected
                onClicked: curriculum.sectionChosen(modelData.id)
            }
        }
    }

    Loader {
        width: parent.width
        sourceComponent: browser.showResults ? results : grid
    }

    Component {
        id: grid
        SectionGrid {
            sections: browser.sectionCards
            language: curriculum.language
            onSectionTapped: id => curriculum.sectionCardTapped(id)
        }
    }

    Component {
        id: results
        Column {
            objectName: "curriculum-results"
            spacing: 10
            AppText {
                objectName: "results-title"
                visible: browser.results.length > 0
                width: parent.width
                textStyle: "titleLarge"
                text: browser.resultsTitle
                Accessible.role: Accessible.Heading
            }
            AppText {
                objectName: "results-description"
                visible: browser.results.length > 0 && browser.normalizedQuery === "" && text !== ""
                width: parent.width
                text: browser.resultsDescription
            }
            Repeater {
                model: browser.results
                LessonTile {
                    required property var modelData
                    required property int index
                    width: parent.width
                    lesson: modelData
                    number: index + 1
                    progress: curriculum.progress
                    onOpenRequested: lesson => curriculum.openRequested(lesson)
                }
            }
            EmptyState {
                objectName: "no-results"
                visible: browser.results.length === 0
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 24
                icon: "search_off"
                title: Strings.call(curriculum.language, "noResults")
                body: Strings.call(curriculum.language, "noResultsBody")
            }
        }
    }
}
