import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvela.Lesson
import Tarvela.Progress
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The lesson: its videos and its interactive pages in two tabs, a bar to
// mark it complete and to open its source page.
Page {
    id: screen
    required property var lesson
    required property LearningProgress progress
    readonly property string language: progress.language

    function back() {
        if (screen.StackView.view && screen.StackView.status === StackView.Active)
            screen.StackView.view.pop()
    }

    objectName: "lesson-screen"
    title: screen.lesson.titleIn(screen.language)
    background: Rectangle { color: Theme.scaffoldBackground }

    LessonContents {
        id: lessonContents
        lesson: screen.lesson
        progress: screen.progress
    }
    LinkOpener {
        id: opener
        onFailed: snackBar.show(Strings.call(screen.language, "linkError"))
    }

    // Escape and Alt+Left (the desktop's "back") leave the lesson.
    Shortcut {
        sequences: [StandardKey.Back]
        enabled: screen.StackView.status === StackView.Active
        onActivated: screen.back()
    }
    // Escape in a listening quiz ends the quiz first.
    Shortcut {
        sequence: "Escape"
        enabled: screen.StackView.status === StackView.Active
        onActivated: {
            if (panel.item && panel.item.endQuiz && panel.item.endQuiz())
                return
            screen.back()
        }
    }
    // The first Tab after opening lands on the way back.
    Component.onCompleted: backButton.forceActiveFocus(Qt.OtherFocusReason)

    header: ToolBar {
        Material.background: Theme.appBarBackground
        Material.elevation: 0
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                IconButton {
                    id: backButton
                    objectName: "lesson-back"
                    iconName: "arrow_back"
                    iconMirrored: true
                    iconColor: Theme.textColor
                    tooltip: Strings.call(screen.language, "back")
                    onClicked: screen.back()
                }
                HeaderTitle {
                    objectName: "lesson-title"
                    Layout.fillWidth: true
                    font.pixelSize: 17
                    font.weight: Font.Bold
                    text: screen.lesson.titleIn(screen.language)
                }
                IconButton {
                    id: favoriteButton
                    objectName: "lesson-favorite"
                    iconName: lessonContents.favorite ? "bookmark" : "bookmark_border"
                    tooltip: Strings.call(screen.language, lessonContents.favorite ? "removeFavorite" : "addFavorite")
                    onClicked: screen.progress.toggleFavorite(screen.lesson.id)
                }
                LanguagePicker {
                    progress: screen.progress
                }
            }
            TabBar {
                id: tabs
                objectName: "lesson-tabs"
                Layout.fillWidth: true
                // Decided once, when the screen opens.
                Component.onCompleted: currentIndex = lessonContents.initialTab
                LessonTab {
                    objectName: "tab-videos"
                    text: Strings.call(screen.language, "videos")
                    iconName: "play_circle_outline"
                }
                LessonTab {
                    objectName: "tab-interactive"
                    text: Strings.call(screen.language, "interactive")
                    iconName: "touch_app"
                    iconOutlined: true
                }
            }
        }
    }

    // Only the shown tab exists: coming back to a tab starts it afresh.
    Loader {
        id: panel
        objectName: "lesson-panel"
        anchors.fill: parent
        sourceComponent: tabs.currentIndex === 1 ? pagesPanel : videosPanel
    }
    Component {
        id: videosPanel
        VideosPanel {
            contents: lessonContents
            summary: screen.lesson.summaryIn(screen.language)
            language: screen.language
        }
    }
    Component {
        id: pagesPanel
        PagesPanel {
            contents: lessonContents
            language: screen.language
            onQuizFinished: (pageId, correct, total) => screen.progress.recordQuiz(pageId, correct, total)
        }
    }

    footer: Rectangle {
        implicitHeight: bar.implicitHeight + 24
        color: Theme.cardBackground
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.cardBorder
        }
        RowLayout {
            id: bar
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 1100)
            spacing: 12
            FilledButton {
                objectName: "mark-complete"
                Layout.fillWidth: true
                iconName: lessonContents.completed ? "task_alt" : "check_circle_outline"
                text: Strings.call(screen.language, lessonContents.completed ? "undoComplete" : "markComplete")
                fillColor: lessonContents.completed ? Theme.completedFill : Theme.accent
                textColor: lessonContents.completed ? Theme.accent : Theme.onPrimary
                onClicked: screen.progress.setCompleted(screen.lesson.id, !lessonContents.completed)
            }
            IconButton {
                id: sourceButton
                objectName: "lesson-source"
                visible: screen.lesson.sourceUrl !== ""
                iconName: "open_in_new"
                fillColor: Theme.cardBackground
                borderColor: Theme.cardBorder
                tooltip: Strings.call(screen.language, "source")
                onClicked: opener.open(screen.lesson.sourceUrl)
            }
        }
    }

    SnackBar {
        id: snackBar
        parent: screen
    }
}
