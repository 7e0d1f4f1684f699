import QtQuick
import Tarvela.Home
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Catalog
import Tarvela.Progress
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The progress destination: completion, sections, practice, completed lessons.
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
        color: "white"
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
                }
                AppText {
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
            required property var modelData
            objectName: "progress-section-" + modelData.id
            width: screen.width
            spacing: 6
            RowLayout {
                width: parent.width
                AppText {
                    Layout.fillWidth: true
                    textStyle: "titleMedium"
                    text: modelData.title
                }
                Text {
                    objectName: "progress-section-count"
                    text: modelData.done + " / " + modelData.total
                    color: Theme.accent
                    font.pixelSize: 14
                }
            }
            ProgressLine {
                width: parent.width
                height: 7
                value: modelData.ratio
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
        visible: summary.practiceResults.length === 0
        width: parent.width
        color: Theme.mutedText
        text: Strings.call(screen.language, "noPractice")
    }
    Repeater {
        model: summary.practiceResults
        Rectangle {
            required property var modelData
            objectName: "practice-" + modelData.pageId
            width: screen.width
            height: practiceRow.implicitHeight + 24
            radius: 12
            color: "white"
            RowLayout {
                id: practiceRow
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
                        text: modelData.title
                    }
                    AppText {
                        Layout.fillWidth: true
                        color: Theme.mutedText
                        text: Strings.call(screen.language, "quizScore")
                    }
                }
                Text {
                    objectName: "practice-score"
                    text: modelData.correct + " / " + modelData.total
                    color: Theme.accent
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
            }
        }
    }

    AppText {
        objectName: "finished-heading"
        visible: summary.completedLessons.length > 0
        width: parent.width
        topPadding: 10
        textStyle: "titleLarge"
        text: Strings.call(screen.language, "finished")
        Accessible.role: Accessible.Heading
    }
    Repeater {
        model: summary.completedLessons
        LessonTile {
            required property var modelData
            required property int index
            width: screen.width
            lesson: modelData
            number: index + 1
            progress: screen.progress
            onOpenRequested: lesson => screen.openRequested(lesson)
        }
    }
}
