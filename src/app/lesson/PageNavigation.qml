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

    IconButton {
        objectName: "page-previous"
        enabled: navigation.index !== 0
        iconName: "arrow_back"
        iconMirrored: true
        borderColor: Theme.cardBorder
        tooltip: Strings.call(navigation.language, "previous")
        onClicked: navigation.selected(navigation.index - 1)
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
    IconButton {
        id: nextButton
        objectName: "page-next"
        enabled: navigation.index + 1 !== navigation.count
        iconName: "arrow_forward"
        iconMirrored: true
        iconColor: Theme.onPrimary
        disabledIconColor: Theme.onPrimary
        fillColor: enabled ? Theme.accent : Theme.mutedText
        tooltip: Strings.call(navigation.language, "next")
        onClicked: navigation.selected(navigation.index + 1)
    }
}
