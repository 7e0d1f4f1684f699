import QtQuick
import Tarvela.Home

// One row of the section grid: up to `columns` cards, 16 apart. The cards
// stay when the row's data changes; only their values follow.
Item {
    id: gridRow
    required property var cards
    required property int first
    required property int index
    property int columns: 1
    property real cardWidth: 100
    property string language
    signal sectionTapped(string id)
    // Keyboard moves that leave the row, handled by the list.
    signal tabbedPastEnd()
    signal backtabbedPastStart()
    signal verticalMove(int column, int step)

    function focusFirst() { cardAt(0).focusCard() }
    function focusLast() { cardAt(cards.length - 1).focusCard() }
    function focusColumn(column) { cardAt(Math.min(column, cards.length - 1)).focusCard() }
    function cardAt(column) { return repeater.itemAt(column) }

    height: row.height
    Row {
        id: row
        // From the start side: the right in a mirrored layout.
        anchors.left: parent.left
        spacing: 16
        Repeater {
            id: repeater
            model: gridRow.columns
            SectionCard {
                id: card
                required property int index
                readonly property bool present: index < gridRow.cards.length
                visible: present
                Accessible.ignored: !present
                width: gridRow.cardWidth
                // Cards of one row share its height.
                height: Math.max(implicitHeight, row.rowHeight)
                section: present ? gridRow.cards[index] : null
                language: gridRow.language
                onClicked: gridRow.sectionTapped(section.sectionId)
                function focusCard() { card.forceActiveFocus(Qt.TabFocusReason) }
                function focusNext() {
                    if (index + 1 < gridRow.cards.length)
                        gridRow.cardAt(index + 1).focusCard()
                    else
                        gridRow.tabbedPastEnd()
                }
                function focusPrevious() {
                    if (index > 0)
                        gridRow.cardAt(index - 1).focusCard()
                    else
                        gridRow.backtabbedPastStart()
                }
                Keys.onTabPressed: focusNext()
                Keys.onBacktabPressed: focusPrevious()
                // Arrows move on screen: in a mirrored layout the card on
                // the right is the one before.
                Keys.onRightPressed: LayoutMirroring.enabled ? focusPrevious() : focusNext()
                Keys.onLeftPressed: LayoutMirroring.enabled ? focusNext() : focusPrevious()
                Keys.onUpPressed: gridRow.verticalMove(index, -1)
                Keys.onDownPressed: gridRow.verticalMove(index, 1)
            }
        }
        readonly property real rowHeight: {
            let tallest = 0
            for (let i = 0; i < repeater.count; ++i) {
                const item = repeater.itemAt(i)
                if (item && item.present)
                    tallest = Math.max(tallest, item.implicitHeight)
            }
            return tallest
        }
    }
}
