import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Catalog
import Tarvela.InteractiveLesson
import Tarvela.Lesson
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The interactive tab: the page selector, the page viewer, previous and
// next with the counter.
Flickable {
    id: panel
    required property LessonContents contents
    property string language
    property int index: 0
    signal quizFinished(string pageId, int correct, int total)

    readonly property LessonItems pages: contents.pages
    readonly property real bodyWidth: Math.min(width - 48, 1100)

    function selectPage(index) {
        if (index < 0 || index >= pages.count)
            return
        panel.index = index
        contentY = 0
    }
    // A link from a page to another page of the lesson, by id.
    function navigateTo(pageId) {
        const target = pages.indexOf(pageId)
        if (target >= 0)
            selectPage(target)
    }

    objectName: "pages-panel"
    contentHeight: body.height + 48
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: body
        x: (panel.width - width) / 2
        y: 24
        width: panel.bodyWidth
        spacing: 16

        EmptyState {
            objectName: "no-pages"
            visible: panel.pages.count === 0
            icon: "play_circle_outline"
            title: Strings.call(panel.language, "noPages")
            body: Strings.call(panel.language, "noPagesBody")
        }
        ItemSelector {
            objectName: "page-selector-" + panel.index
            visible: panel.pages.count > 1
            width: parent.width
            items: panel.pages
            currentIndex: panel.index
            label: Strings.call(panel.language, "page")
            iconName: "auto_stories"
            iconOutlined: true
            onChosen: index => panel.selectPage(index)
        }
        // One viewer per page id: another page gets a fresh viewer, with
        // its own zoom, highlight and player.
        KeyedLoader {
            id: viewerHost
            objectName: "interactive-viewer-host"
            key: panel.pages.idAt(panel.index)
            wanted: panel.pages.count > 0
            width: parent.width
            visible: wanted
            onLoaded: item.page = panel.pages.pageAt(panel.index)
            sourceComponent: InteractiveLessonView {
                objectName: "interactive-lesson-view"
                language: panel.language
                surroundColor: Theme.scaffoldBackground
                onNavigate: targetPageId => panel.navigateTo(targetPageId)
                onQuizFinished: (correct, total) => panel.quizFinished(page.id, correct, total)
            }
        }
        RowLayout {
            objectName: "page-navigation"
            visible: panel.pages.count > 1
            width: parent.width
            RoundButton {
                id: previousButton
                objectName: "page-previous"
                enabled: panel.index !== 0
                flat: true
                focusPolicy: Qt.StrongFocus
                ToolTip.visible: hovered
                ToolTip.text: Strings.call(panel.language, "previous")
                Accessible.name: ToolTip.text
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: panel.selectPage(panel.index - 1)
                contentItem: Icon {
                    name: "arrow_back"
                    mirrorInRtl: true
                    color: previousButton.enabled ? Theme.accent : Theme.mutedText
                }
                background: Rectangle {
                    radius: width / 2
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.cardBorder
                    FocusRing { control: previousButton; controlRadius: previousButton.width / 2; gap: 0 }
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "page-counter"
                text: (panel.index + 1) + " / " + panel.pages.count
                color: Theme.accent
                font.pixelSize: 15
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { Layout.fillWidth: true }
            RoundButton {
                id: nextButton
                objectName: "page-next"
                enabled: panel.index + 1 !== panel.pages.count
                focusPolicy: Qt.StrongFocus
                ToolTip.visible: hovered
                ToolTip.text: Strings.call(panel.language, "next")
                Accessible.name: ToolTip.text
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: panel.selectPage(panel.index + 1)
                contentItem: Icon {
                    name: "arrow_forward"
                    mirrorInRtl: true
                    color: Theme.onPrimary
                }
                background: Rectangle {
                    radius: width / 2
                    color: nextButton.enabled ? Theme.accent : Theme.mutedText
                    FocusRing { control: nextButton; controlRadius: nextButton.width / 2; gap: 0 }
                }
            }
        }
    }
}
