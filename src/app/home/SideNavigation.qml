import QtQuick
import Tarvela.Home
import QtQuick.Controls
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The side panel of the wide layout.
Rectangle {
    id: panel
    property string language
    property var destinations
    property int current
    signal selected(int index)
    // Shift+Tab on the first entry; the handler accepts the event to take it.
    signal backtabbedPastStart(var event)

    function focusEntry(index) {
        const entry = entries.itemAt(Math.max(0, Math.min(entries.count - 1, index)))
        if (entry)
            entry.forceActiveFocus(Qt.TabFocusReason)
    }

    objectName: "desktop-navigation"
    color: Theme.cardBackground

    // Separator on the inner edge; anchors mirror with the layout.
    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: Theme.cardBorder
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 16
            y: 28
            width: panel.width - 32
            spacing: 6

            BrandMark {
                size: 58
                anchors.horizontalCenter: parent.horizontalCenter
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: "headlineMedium"
                text: Strings.call(panel.language, "app")
                Accessible.role: Accessible.Heading
            }
            Text {
                objectName: "brand-subtitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.mutedText
                text: Strings.call(panel.language, "brandSubtitle")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 18 }
            Repeater {
                id: entries
                model: panel.destinations
                NavigationEntry {
                    required property var modelData
                    required property int index
                    objectName: "nav-entry-" + index
                    width: column.width
                    iconName: modelData.icon
                    iconOutlined: modelData.outlined
                    text: Strings.call(panel.language, modelData.key)
                    selected: panel.current === index
                    onClicked: panel.selected(index)
                    onFocusNext: panel.focusEntry(index + 1)
                    onFocusPrevious: panel.focusEntry(index - 1)
                    Keys.onBacktabPressed: event => {
                        event.accepted = false
                        if (index === 0)
                            panel.backtabbedPastStart(event)
                    }
                }
            }
            Item { width: 1; height: 24 }
            Icon {
                name: "spa"
                outlined: true
                anchors.horizontalCenter: parent.horizontalCenter
            }
            AppText {
                objectName: "pace"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                color: Theme.mutedText
                text: Strings.call(panel.language, "pace")
            }
        }
    }
}
