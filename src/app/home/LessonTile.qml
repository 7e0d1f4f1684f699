import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Home
import Tarvela.Theme
import Tarvela.Strings
import Tarvela.Widgets

// One lesson row: number or completed badge, title and detail, favourite.
// Lists give it a row of their lesson model; the row itself keeps nothing.
AbstractButton {
    id: tile
    required property string lessonId
    property string title
    property string detail
    property int number: 1
    property bool completed: false
    property bool favorite: false
    property string language: "ar"
    signal openRequested()
    signal favoriteToggled()
    // Lists that create rows lazily move focus between rows themselves:
    // they set managedFocus and follow these two signals.
    property bool managedFocus: false
    signal tabbedPastEnd()
    signal backtabbedPastStart()

    function focusFirst() { tile.forceActiveFocus(Qt.TabFocusReason) }
    function focusLast() { favoriteButton.forceActiveFocus(Qt.TabFocusReason) }

    objectName: "lesson-" + lessonId
    implicitHeight: Math.max(74, row.implicitHeight + 24)
    padding: 12
    leftPadding: 14
    rightPadding: 8
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: (completed ? Strings.call(language, "completed") + " · " : "") + detail
    Accessible.onPressAction: tile.openRequested()
    onClicked: tile.openRequested()
    Keys.onReturnPressed: tile.openRequested()
    Keys.onEnterPressed: tile.openRequested()
    Keys.onTabPressed: event => favoriteButton.forceActiveFocus(Qt.TabFocusReason)
    Keys.onBacktabPressed: event => {
        event.accepted = tile.managedFocus
        if (tile.managedFocus)
            tile.backtabbedPastStart()
    }

    background: Rectangle {
        radius: 17
        color: tile.down ? Theme.surfaceContainerLow : Theme.cardBackground
        border.color: tile.visualFocus ? Theme.focusRing : Theme.cardBorder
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
                Accessible.ignored: true
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            AppText {
                objectName: "lesson-title"
                Layout.fillWidth: true
                textStyle: "titleMedium"
                text: tile.title
                elide: Text.ElideRight
                maximumLineCount: 2
                // The row's own name says it.
                Accessible.ignored: true
            }
            Text {
                id: detailText
                objectName: "lesson-detail"
                Layout.fillWidth: true
                // The line keeps its place when empty: as tall as a line
                // holding both scripts, whose fonts differ in height.
                Layout.preferredHeight: Math.max(implicitHeight, lineProbe.implicitHeight)
                text: tile.detail
                color: Theme.mutedText
                font.pixelSize: 12
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                Accessible.ignored: true
                Text {
                    id: lineProbe
                    visible: false
                    text: HomeTexts.text(tile.language, "lineProbe")
                    font: detailText.font
                }
            }
        }

        IconButton {
            id: favoriteButton
            objectName: "favorite-" + tile.lessonId
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            padding: 10
            iconName: tile.favorite ? "bookmark" : "bookmark_border"
            iconColor: tile.favorite ? Theme.accent : Theme.favoriteOff
            tooltip: Strings.call(tile.language, tile.favorite ? "removeFavorite" : "addFavorite")
            // Which lesson: every row has one of these buttons.
            Accessible.description: tile.title
            Accessible.checkable: true
            Accessible.checked: tile.favorite
            onClicked: tile.favoriteToggled()
            Keys.onTabPressed: event => {
                event.accepted = tile.managedFocus
                if (tile.managedFocus)
                    tile.tabbedPastEnd()
            }
            Keys.onBacktabPressed: event => tile.forceActiveFocus(Qt.BacktabFocusReason)
        }

        Icon {
            name: "chevron_right"
            size: 20
            mirrorInRtl: true
        }
    }
}
