import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Theme
import Tarvela.Strings
import Tarvela.Widgets

// One lesson row: number or completed badge, title and detail, favourite.
AbstractButton {
    id: tile
    required property var lesson
    required property int number
    required property var progress
    signal openRequested(var lesson)

    readonly property string language: progress.language
    readonly property bool completed: progress.completed.indexOf(lesson.id) >= 0
    readonly property bool favorite: progress.favorites.indexOf(lesson.id) >= 0

    objectName: "lesson-" + lesson.id
    implicitHeight: Math.max(74, row.implicitHeight + 24)
    padding: 12
    leftPadding: 14
    rightPadding: 8
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: lesson.titleIn(language)
    Accessible.description: detail.text
    Accessible.onPressAction: tile.openRequested(tile.lesson)
    onClicked: tile.openRequested(tile.lesson)

    background: Rectangle {
        radius: 17
        color: tile.down ? Theme.surfaceContainerLow : "white"
        border.color: tile.visualFocus ? Theme.accent : Theme.cardBorder
        border.width: tile.visualFocus ? 2 : 1
    }

    contentItem: RowLayout {
        id: row
        spacing: 14

        Rectangle {
            objectName: "lesson-badge"
            Layout.preferredWidth: 42
            Layout.preferredHeight: 42
            radius: 12
            color: tile.completed ? Theme.paleGreen : Theme.beige
            Icon {
                objectName: "lesson-completed-check"
                anchors.centerIn: parent
                visible: tile.completed
                name: "check"
                Accessible.ignored: false
                Accessible.role: Accessible.Graphic
                Accessible.name: Strings.call(tile.language, "completed")
            }
            Text {
                objectName: "lesson-number"
                anchors.centerIn: parent
                visible: !tile.completed
                text: tile.number
                color: Theme.accent
                font.weight: Font.Bold
                font.pixelSize: 16
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            AppText {
                objectName: "lesson-title"
                Layout.fillWidth: true
                textStyle: "titleMedium"
                text: tile.lesson.titleIn(tile.language)
                elide: Text.ElideRight
                maximumLineCount: 2
            }
            Text {
                id: detail
                objectName: "lesson-detail"
                Layout.fillWidth: true
                // The line keeps its place when empty.
                Layout.minimumHeight: 16
                text: LessonText.detailLine(tile.lesson, tile.language)
                color: Theme.mutedText
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }

        ToolButton {
            id: favoriteButton
            objectName: "favorite-" + tile.lesson.id
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            readonly property string tip: Strings.call(tile.language, tile.favorite ? "removeFavorite" : "addFavorite")
            ToolTip.visible: hovered
            ToolTip.text: tip
            ToolTip.delay: 500
            Accessible.name: tip
            Accessible.onPressAction: clicked()
            onClicked: tile.progress.toggleFavorite(tile.lesson.id)
            contentItem: Icon {
                name: tile.favorite ? "bookmark" : "bookmark_border"
                color: tile.favorite ? Theme.accent : "#88948E"
                size: 24
            }
        }

        Icon {
            name: "chevron_right"
            size: 20
            mirrorInRtl: true
        }
    }
}
