import QtQuick
import Tarvela.Home
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// One section of the grid: icon, number, title, description, count, bar.
AbstractButton {
    id: card
    // {id, index, title, description, total, done, icon, iconOutlined, accent, number}
    property var section
    property string language

    objectName: "section-" + section.id
    implicitHeight: Math.max(238, column.implicitHeight + topPadding + bottomPadding)
    padding: 20
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: section.title
    Accessible.description: lessonsLabel.text
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: 20
        color: card.down ? Theme.surfaceContainerLow : "white"
        border.width: card.visualFocus ? 2 : 1
        border.color: card.visualFocus ? Theme.accent : Theme.cardBorder
    }

    contentItem: ColumnLayout {
        id: column
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Rectangle {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                radius: 12
                color: Qt.rgba(card.section.accent.r, card.section.accent.g, card.section.accent.b, 0.10)
                Icon {
                    objectName: "section-icon"
                    anchors.centerIn: parent
                    name: card.section.icon
                    outlined: card.section.iconOutlined
                    color: card.section.accent
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "section-number"
                text: card.section.number
                font.pixelSize: 20
                font.weight: Font.Bold
                color: Qt.rgba(card.section.accent.r, card.section.accent.g, card.section.accent.b, 0.60)
            }
        }
        AppText {
            objectName: "section-title"
            Layout.fillWidth: true
            textStyle: "titleMedium"
            text: card.section.title
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            objectName: "section-description"
            Layout.fillWidth: true
            text: card.section.description
            font.pixelSize: 12
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(12 * 1.8)
            color: Theme.mutedText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Item { Layout.fillHeight: true }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                id: lessonsLabel
                Layout.fillWidth: true
                text: Strings.number(card.language, "lessonCount", card.section.total)
                font.pixelSize: 12
                font.weight: Font.Bold
                color: Theme.accent
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "section-fraction"
                visible: card.section.done >= 1
                text: card.section.done + " / " + card.section.total
                font.pixelSize: 12
                color: Theme.mutedText
            }
            Icon {
                name: "arrow_forward"
                size: 19
                mirrorInRtl: true
            }
        }
        ProgressLine {
            objectName: "section-bar"
            Layout.fillWidth: true
            Layout.preferredHeight: 4
            value: card.section.total > 0 ? card.section.done / card.section.total : 0
            barColor: card.section.accent
        }
    }
}
