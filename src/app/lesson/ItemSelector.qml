import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Theme
import Tarvela.Widgets

// A drop-down of a lesson's videos or pages, "n. title" each, with its
// icon and its label in front of it.
RowLayout {
    id: selector
    required property var items
    property int currentIndex: 0
    property string label
    property string iconName
    property bool iconOutlined: false
    readonly property alias box: box
    signal chosen(int index)

    spacing: 8
    Icon {
        name: selector.iconName
        outlined: selector.iconOutlined
    }
    AppText {
        objectName: "item-selector-label"
        textStyle: "bodyMedium"
        color: Theme.onSurfaceVariant
        wrapMode: Text.NoWrap
        text: selector.label
        // The drop-down says it in its own name.
        Accessible.ignored: true
    }
    ComboBox {
        id: box
        objectName: "item-selector-box"
        Layout.fillWidth: true
        Layout.minimumWidth: 120
        model: selector.items
        textRole: "label"
        currentIndex: selector.currentIndex
        Accessible.name: selector.label
        Accessible.description: displayText
        function openList() {
            forceActiveFocus(Qt.OtherFocusReason)
            popup.open()
        }
        // Opens the list, as Space and Enter do; the keyboard is then on it.
        Accessible.onPressAction: openList()
        onActivated: index => selector.chosen(index)
        Keys.onReturnPressed: openList()
        Keys.onEnterPressed: openList()
        // Never left open behind a hidden page or a closing window (see the
        // popup below).
        onVisibleChanged: if (!visible) popup.close()
        Connections {
            target: box.Window.window
            function onClosing() { box.popup.close() }
        }
        // The shown choice is part of the drop-down's description, not a
        // text of its own.
        contentItem: Text {
            leftPadding: 12
            rightPadding: box.indicator ? box.indicator.width : 0
            text: box.displayText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textColor
            font.pixelSize: 15
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            Accessible.ignored: true
        }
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
        // The list's entries exist only while it shows (and it leaves
        // without a closing transition). A drop-down taken down later, with
        // its page or its tab, then has no entries to take with it: a
        // screen reader's bridge follows each item that disappears, and
        // entries destroyed with the drop-down are already half gone.
        popup: Popup {
            y: box.height
            width: box.width
            implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding,
                                     box.Window.height ? box.Window.height * 0.6 : 400)
            padding: 0
            topPadding: 4
            bottomPadding: 4
            enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 } }
            contentItem: ListView {
                objectName: "item-selector-list"
                clip: true
                implicitHeight: contentHeight
                model: box.popup.visible ? box.delegateModel : null
                currentIndex: box.highlightedIndex
                highlightMoveDuration: 0
                ScrollIndicator.vertical: ScrollIndicator {}
            }
            background: Rectangle {
                radius: 6
                color: Theme.cardBackground
                border.width: 1
                border.color: Theme.cardBorder
            }
        }
        FocusRing { control: box; controlRadius: 6; gap: 0 }
    }
}
