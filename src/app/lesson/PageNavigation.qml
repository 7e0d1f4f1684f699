import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// Previous, the counter "2 / 5" and next, in reading order: in a
// right-to-left interface previous stands at the right.
RowLayout {
    id: navigation
    required property int index
    required property int count
    property string language
    signal selected(int index)

    RoundButton {
        id: previousButton
        objectName: "page-previous"
        enabled: navigation.index !== 0
        flat: true
        focusPolicy: Qt.StrongFocus
        ToolTip.visible: hovered
        ToolTip.delay: 500
        ToolTip.text: Strings.call(navigation.language, "previous")
        Accessible.name: ToolTip.text
        Accessible.onPressAction: if (enabled) clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: navigation.selected(navigation.index - 1)
        contentItem: Icon {
            name: "arrow_back"
            mirrorInRtl: true
            color: previousButton.enabled ? Theme.accent : Theme.mutedText
        }
        background: Rectangle {
            implicitWidth: 48
            implicitHeight: 48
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
        text: (navigation.index + 1) + " / " + navigation.count
        color: Theme.accent
        font.pixelSize: 15
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Item { Layout.fillWidth: true }
    RoundButton {
        id: nextButton
        objectName: "page-next"
        enabled: navigation.index + 1 !== navigation.count
        focusPolicy: Qt.StrongFocus
        ToolTip.visible: hovered
        ToolTip.delay: 500
        ToolTip.text: Strings.call(navigation.language, "next")
        Accessible.name: ToolTip.text
        Accessible.onPressAction: if (enabled) clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: navigation.selected(navigation.index + 1)
        contentItem: Icon {
            name: "arrow_forward"
            mirrorInRtl: true
            color: Theme.onPrimary
        }
        background: Rectangle {
            implicitWidth: 48
            implicitHeight: 48
            radius: width / 2
            color: nextButton.enabled ? Theme.accent : Theme.mutedText
            FocusRing { control: nextButton; controlRadius: nextButton.width / 2; gap: 0 }
        }
    }
}
