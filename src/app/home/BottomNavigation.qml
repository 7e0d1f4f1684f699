import QtQuick
import Tarvela.Home
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The bottom bar of the narrow layout.
Rectangle {
    id: bar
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

    objectName: "mobile-navigation"
    implicitHeight: 72
    color: Theme.cardBackground

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: Theme.cardBorder
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Repeater {
            id: entries
            model: bar.destinations
            AbstractButton {
                id: item
                required property var modelData
                required property int index
                readonly property bool selected: bar.current === index
                objectName: "mobile-nav-" + index
                // Equal shares of the bar, whatever the labels' lengths.
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                text: Strings.call(bar.language, modelData.key)
                Accessible.role: Accessible.PageTab
                AccessibleRole.role: Accessible.PageTab
                Accessible.name: text
                Accessible.selected: selected
                focusPolicy: Qt.StrongFocus
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                // Arrows move on screen: mirrored, the entry on the right
                // is the one before.
                Keys.onRightPressed: bar.focusEntry(index + (LayoutMirroring.enabled ? -1 : 1))
                Keys.onLeftPressed: bar.focusEntry(index + (LayoutMirroring.enabled ? 1 : -1))
                onClicked: bar.selected(index)
                Keys.onBacktabPressed: event => {
                    event.accepted = false
                    if (index === 0)
                        bar.backtabbedPastStart(event)
                }

                contentItem: Column {
                    spacing: 4
                    topPadding: 10
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 60
                        height: 30
                        radius: 15
                        color: item.selected ? Theme.paleGreen : "transparent"
                        Icon {
                            anchors.centerIn: parent
                            name: item.modelData.icon
                            outlined: item.modelData.outlined
                            color: item.selected ? Theme.accent : Theme.textColor
                        }
                    }
                    Text {
                        Accessible.ignored: true
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: item.text
                        font.pixelSize: 12
                        font.weight: item.selected ? Font.Bold : Font.Normal
                        color: item.selected ? Theme.accent : Theme.textColor
                    }
                }
                background: Rectangle {
                    color: "transparent"
                    radius: 12
                    border.width: item.visualFocus ? 2 : 0
                    border.color: Theme.focusRing
                }
            }
        }
    }
}
