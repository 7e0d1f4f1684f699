import QtQuick
import Tarvela.Widgets
import Tarvela.Theme

// A centred badge, title, body and optional action. When it appears (or its
// texts change while shown) screen readers are told, so a learner who
// searches hears that nothing matched.
Column {
    id: emptyState
    property string icon
    property bool outlinedIcon: false
    property string title
    property string body
    property Component action: null

    spacing: 12
    width: parent ? parent.width : 480
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title + ". " + body

    function announce() {
        if (visible)
            Announcer.announce(emptyState)
    }
    onVisibleChanged: announce()
    onTitleChanged: Qt.callLater(announce)
    onBodyChanged: Qt.callLater(announce)
    Component.onCompleted: Qt.callLater(announce)

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 76
        height: 76
        radius: 38
        color: Theme.paleGreen
        Accessible.ignored: true
        Icon {
            anchors.centerIn: parent
            name: emptyState.icon
            outlined: emptyState.outlinedIcon
            size: 36
        }
    }
    AppText {
        objectName: "empty-state-title"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        textStyle: "titleLarge"
        text: emptyState.title
        Accessible.role: Accessible.Heading
    }
    AppText {
        objectName: "empty-state-body"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 480)
        horizontalAlignment: Text.AlignHCenter
        color: Theme.mutedText
        text: emptyState.body
    }
    Loader {
        objectName: "empty-state-action"
        anchors.horizontalCenter: parent.horizontalCenter
        active: emptyState.action !== null
        visible: active
        sourceComponent: emptyState.action
    }
}
