import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvela.Progress
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The lesson page: for now its title, summary and a way back.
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

    // Escape and Alt+Left (the desktop's "back") leave the lesson.
    Shortcut {
        sequences: [StandardKey.Back, "Escape"]
        enabled: screen.StackView.status === StackView.Active
        onActivated: screen.back()
    }
    // The first Tab after opening lands on the way back.
    Component.onCompleted: backButton.forceActiveFocus(Qt.OtherFocusReason)

    header: ToolBar {
        Material.background: Theme.appBarBackground
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            ToolButton {
                id: backButton
                objectName: "lesson-back"
                focusPolicy: Qt.StrongFocus
                Accessible.name: Strings.call(screen.language, "back")
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                ToolTip.visible: hovered
                ToolTip.text: Strings.call(screen.language, "back")
                contentItem: Icon {
                    name: "arrow_back"
                    mirrorInRtl: true
                    color: Theme.textColor
                }
                onClicked: screen.back()
                FocusRing { controlRadius: 20; gap: 0 }
            }
            HeaderTitle {
                objectName: "lesson-title"
                Layout.fillWidth: true
                text: screen.lesson.titleIn(screen.language)
            }
            LanguagePicker {
                progress: screen.progress
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: body.implicitHeight + 48
        clip: true
        ColumnLayout {
            id: body
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 12
            AppText {
                Layout.fillWidth: true
                textStyle: "bodyLarge"
                text: screen.lesson.summaryIn(screen.language)
            }
            AppText {
                Layout.fillWidth: true
                text: LessonText.detailLine(screen.lesson, screen.language)
                color: Theme.mutedText
            }
        }
    }
}
