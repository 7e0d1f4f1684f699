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
    function tabFrom(row, forward) {
        if (focusRow(row + (forward ? 1 : -1), !forward))
            return
        const leave = forward ? focusAfter : focusBefore
        if (leave)
            leave()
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
