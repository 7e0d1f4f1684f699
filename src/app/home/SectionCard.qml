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
    // A row of the section model: {sectionId, sectionIndex, title,
    // description, total, done, ratio, icon, iconOutlined, accent, number}
    property var section
    property string language
    readonly property bool hasSection: !!section
    readonly property color accent: hasSection ? section.accent : Theme.accent
    readonly property string fraction: hasSection && section.done >= 1 ? section.done + " / " + section.total : ""

    objectName: hasSection ? "section-" + section.sectionId : ""
    implicitHeight: Math.max(238, column.implicitHeight + topPadding + bottomPadding)
    padding: 20
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: hasSection ? section.title : ""
    Accessible.description: [lessonsLabel.text, fraction, hasSection ? section.description : ""]
        .filter(part => part !== "").join(" · ")
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 20
        color: card.down ? Theme.surfaceContainerLow : Theme.cardBackground
        border.width: card.visualFocus ? 2 : 1
        border.color: card.visualFocus ? Theme.focusRing : Theme.cardBorder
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
                color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.10)
                Icon {
                    objectName: "section-icon"
                    anchors.centerIn: parent
                    name: card.hasSection ? card.section.icon : ""
                    outlined: card.hasSection && card.section.iconOutlined
                    color: card.accent
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "section-number"
                text: card.hasSection ? card.section.number : ""
                font.pixelSize: 20
                font.weight: Font.Bold
                color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.60)
                Accessible.ignored: true
            }
        }
        AppText {
            objectName: "section-title"
            Layout.fillWidth: true
            textStyle: "titleMedium"
            text: card.hasSection ? card.section.title : ""
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Text {
            objectName: "section-description"
            Layout.fillWidth: true
            text: card.hasSection ? card.section.description : ""
            font.pixelSize: 12
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(12 * 1.8)
            color: Theme.mutedText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            Accessible.ignored: true
        }
        Item { Layout.fillHeight: true }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                id: lessonsLabel
                Layout.fillWidth: true
                text: card.hasSection ? Strings.number(card.language, "lessonCount", card.section.total) : ""
                font.pixelSize: 12
                font.weight: Font.Bold
                color: Theme.accent
                horizontalAlignment: Text.AlignLeft
                Accessible.ignored: true
            }
            Text {
                objectName: "section-fraction"
                visible: card.fraction !== ""
                text: card.fraction
                font.pixelSize: 12
                color: Theme.mutedText
                Accessible.ignored: true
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
            value: card.hasSection ? card.section.ratio : 0
            barColor: card.accent
            name: card.hasSection ? card.section.title : ""
        }
    }
}
