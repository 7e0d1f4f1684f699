import QtQuick
import Tarvela.Home
import QtQuick.Controls
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The lesson search: filled white, rounded, with a clear button while it
// holds text. Every change is reported at once, whether typed, pasted or
// set by a screen reader through the accessibility interface.
TextField {
    id: field
    property string language
    signal edited(string text)

    objectName: "lesson-search"
    placeholderText: Strings.call(language, "search")
    placeholderTextColor: Theme.mutedText
    color: Theme.textColor
    font.pixelSize: 15
    selectByMouse: true
    // Room for the search icon at the start and the clear button at the end.
    readonly property real startPadding: 20 + 32
    readonly property real endPadding: 20 + (clearButton.visible ? 40 : 0)
    leftPadding: mirrored ? endPadding : startPadding
    rightPadding: mirrored ? startPadding : endPadding
    topPadding: 17
    bottomPadding: 17
    Accessible.name: placeholderText
    Accessible.searchEdit: true
    onTextChanged: edited(text)

    background: Rectangle {
        implicitHeight: 56
        radius: 18
        color: Theme.cardBackground
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.accent : Theme.inputBorder
    }

    Icon {
        name: "search"
        size: 22
        color: Theme.mutedText
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
    }

    IconButton {
        id: clearButton
        objectName: "clear-search"
        visible: field.text !== ""
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        padding: 8
        iconName: "close"
        iconSize: 22
        iconColor: Theme.textColor
        tooltip: Strings.call(field.language, "clearSearch")
        onClicked: {
            field.clear()
            field.forceActiveFocus(Qt.OtherFocusReason)
        }
    }
}
