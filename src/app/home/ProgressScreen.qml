import QtQuick
import Tarvela.Home
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Catalog
import Tarvela.Progress
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The progress destination: completion, sections, quiz, completed lessons.
Column {
    id: screen
    required property Catalog catalog
    required property LearningProgress progress
    signal openRequested(var lesson)

    readonly property string language: progress.language

    objectName: "progress-screen"
    spacing: 14

    ProgressSummary {
        id: summary
        catalog: screen.catalog
        progress: screen.progress
    }

    AppText {
        width: parent.width
        textStyle: "headlineMedium"
        text: Strings.call(screen.language, "progressTitle")
        Accessible.role: Accessible.Heading
    }
    AppText {
        width: parent.width
        color: Theme.mutedText
        text: Strings.call(screen.language, "progressBody")
    }

    Rectangle {
        objectName: "progress-summary"
        width: parent.width
        height: summaryRow.implicitHeight + 40
        radius: 22
        color: Theme.cardBackground
        border.color: Theme.cardBorder
        RowLayout {
            id: summaryRow
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 20
            Item {
                Layout.preferredWidth: 94
                Layout.preferredHeight: 94
                ProgressRing {
                    objectName: "progress-ring"
                    anchors.fill: parent
                    value: summary.ratio
                    strokeWidth: 8
                    color: Theme.accent
                    trackColor: Theme.beige
                    Accessible.role: Accessible.ProgressBar
                    Accessible.name: Strings.call(screen.language, "progressTitle")
                    Accessible.description: percent.text
                }
                AppText {
                    id: percent
                    objectName: "progress-percent"
                    anchors.centerIn: parent
                    textStyle: "titleLarge"
                    text: summary.percent + "%"
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    objectName: "progress-completed-count"
                    Layout.fillWidth: true
                    textStyle: "titleLarge"
                    text: Strings.number(screen.language, "completeCount", summary.completedCount)
                }
                AppText {
                    objectName: "progress-lesson-count"
                    Layout.fillWidth: true
                    color: Theme.mutedText
                    text: Strings.number(screen.language, "lessonCount", summary.lessonCount)
                }
            }
        }
    }

    Repeater {
        model: summary.sections
        Column {
            id: sectionBlock
            required property string sectionId
            required property string title
            required property int done
            required property int total
            required property real ratio
            readonly property string count: done + " / " + total
            objectName: "progress-section-" + sectionId
            width: screen.width
            spacing: 6
            RowLayout {
                width: parent.width
                AppText {
                    Layout.fillWidth: true
                    textStyle: "titleMedium"
                    text: sectionBlock.title
                }
                Text {
                    objectName: "progress-section-count"
                    text: sectionBlock.count
                    color: Theme.accent
                    font.pixelSize: 14
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            ProgressLine {
                width: parent.width
                height: 7
                value: sectionBlock.ratio
                name: sectionBlock.title
                Accessible.description: sectionBlock.count
            }
        }
    }

    AppText {
        width: parent.width
        topPadding: 10
        textStyle: "titleLarge"
        text: Strings.call(screen.language, "practiceResults")
        Accessible.role: Accessible.Heading
    }
    AppText {
        objectName: "no-practice"
        visible: summary.quizResults.count === 0
        width: parent.width
        color: Theme.mutedText
        text: Strings.call(screen.language, "noPractice")
    }
    Repeater {
        model: summary.quizResults
        Rectangle {
            id: quizCard
            required property string pageId
            required property string title
            required property string lessonTitle
            required property var correct
            required property var total
            readonly property string score: correct + " / " + total
            objectName: "practice-" + pageId
            width: screen.width
            height: quizRow.implicitHeight + 24
            radius: 12
            color: Theme.cardBackground
            // One entry for screen readers: the page, what the figure is, the figure.
            Accessible.role: Accessible.StaticText
            Accessible.name: title + ", " + lessonTitle + ", " + Strings.call(screen.language, "quizScore") + ": " + score
            RowLayout {
                id: quizRow
                x: 16
                y: 12
                width: parent.width - 32
                spacing: 16
                Icon {
                    name: "fact_check"
                    outlined: true
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    AppText {
                        Layout.fillWidth: true
                        textStyle: "bodyLarge"
                        text: quizCard.title
                        Accessible.ignored: true
                    }
                    // Which lesson: two lessons may have pages of one title.
                    AppText {
                        objectName: "practice-lesson"
                        Layout.fillWidth: true
                        text: quizCard.lessonTitle
                        Accessible.ignored: true
                    }
                    AppText {
                        Layout.fillWidth: true
                        color: Theme.mutedText
                        text: Strings.call(screen.language, "quizScore")
                        Accessible.ignored: true
                    }
                }
                Text {
                    objectName: "practice-score"
                    text: quizCard.score
                    color: Theme.accent
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    Accessible.ignored: true
                }
            }
        }
    }

    AppText {
        objectName: "finished-heading"
        visible: summary.completedLessons.count > 0
        width: parent.width
        topPadding: 10
        textStyle: "titleLarge"
        text: Strings.call(screen.language, "finished")
        Accessible.role: Accessible.Heading
    }
    Repeater {
        model: summary.completedLessons
        LessonTile {
            required property int index
            required property var model
            width: screen.width
            lessonId: model.lessonId
            title: model.title
            detail: model.detail
            completed: model.completed
            favorite: model.favorite
            number: index + 1
            language: screen.language
            onOpenRequested: screen.openRequested(model.lesson)
            onFavoriteToggled: screen.progress.toggleFavorite(model.lessonId)
        }
    }
}
