import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Theme
import Tarvela.Widgets

// A drop-down of a lesson's videos or pages, "n. title" each, with a label
// and an icon in front.
RowLayout {
    id: selector
    required property var items
    property int currentIndex: 0
    property string label
    property string iconName
    property bool iconOutlined: false
    signal chosen(int index)

    spacing: 12
    Icon {
        name: selector.iconName
        outlined: selector.iconOutlined
    }
    ComboBox {
        id: box
        objectName: "item-selector-box"
        Layout.fillWidth: true
        model: selector.items
        textRole: "label"
        currentIndex: selector.currentIndex
        Accessible.name: selector.label
        Accessible.description: displayText
        onActivated: index => selector.chosen(index)
        Keys.onReturnPressed: popup.open()
        Keys.onEnterPressed: popup.open()
        delegate: ItemDelegate {
            required property int index
            required property string label
            width: box.width
            text: label
            highlighted: box.highlightedIndex === index
            Accessible.name: label
            Accessible.onPressAction: { box.currentIndex = index; box.activated(index); box.popup.close() }
            contentItem: Text {
                text: parent.text
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textColor
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                Accessible.ignored: true
            }
        }
        FocusRing { control: box; controlRadius: 6; gap: 0 }
    }
}
