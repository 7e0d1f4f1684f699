import QtQuick
import QtQuick.Controls

// A vertical list whose rows exist only near the screen. Rows are moved
// between by their index, not through the toolkit's focus chain, which
// follows the order rows happened to be created in. Each row offers
// focusFirst() and focusLast() and reports when Tab leaves it.
ListView {
    id: list
    // Called when Tab leaves the last row or Shift+Tab the first.
    property var focusBefore: null
    property var focusAfter: null

    function focusRow(row, last) {
        // Rows removed or inserted just now are laid out only at the next
        // frame; until then an index may still name the old row.
        forceLayout()
        if (row < 0 || row >= count)
            return false
        positionViewAtIndex(row, ListView.Contain)
        const item = itemAtIndex(row)
        if (!item)
            return false
        if (last)
            item.focusLast()
        else
            item.focusFirst()
        return true
    }
    // Whether the keyboard focus is on the row or one of its controls.
    function rowHoldsFocus(row) {
        const rowItem = itemAtIndex(row)
        for (let item = Window.activeFocusItem; item; item = item.parent) {
            if (item === rowItem)
                return true
        }
        return false
    }

    // Shift+Tab from past the content lands on its last control.
    function focusLastControl() {
        if (!focusRow(count - 1, true) && focusBefore)
            focusBefore()
    }
    function tabFrom(row, forward) {
        if (focusRow(row + (forward ? 1 : -1), !forward))
            return
        const leave = forward ? focusAfter : focusBefore
        if (leave)
            leave()
    }

    // A list at its top stays there when its header changes height (a
    // narrower window wraps the header's texts): the toolkit keeps
    // contentY as the origin moves, which scrolled the header's start
    // under the top bar.
    property bool atTop: true
    onContentYChanged: atTop = contentY <= originY - topMargin + 0.5
    onOriginYChanged: {
        if (atTop)
            contentY = originY - topMargin
    }

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    // Rows ahead of the screen exist, so the next Tab always finds one.
    cacheBuffer: 400
    currentIndex: -1
    highlightFollowsCurrentItem: false
    keyNavigationEnabled: false
    ScrollBar.vertical: ScrollBar {}
}
