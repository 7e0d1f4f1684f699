import QtQuick
import Tarvela.Home
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The resources destination: the two websites, the offline note, the credit.
Column {
    id: screen
    property string language

    objectName: "resources-screen"
    spacing: 14

    // A message for the page's snack bar, which outlives this body.
    signal messageRequested(string text)

    LinkOpener {
        id: opener
        // Destroyed with this body: an answer that comes after the learner
        // left the destination shows nothing.
        onFailed: screen.messageRequested(Strings.call(screen.language, "linkError"))
    }

    AppText {
        width: parent.width
        textStyle: "headlineMedium"
        text: Strings.call(screen.language, "resources")
        Accessible.role: Accessible.Heading
    }
    AppText {
        width: parent.width
        color: Theme.mutedText
        text: Strings.call(screen.language, "resourcesBody")
    }

    Repeater {
        model: [
            { key: "arabicSite", address: Strings.arabicSite() },
            { key: "englishSite", address: Strings.englishSite() }
        ]
        ItemDelegate {
            id: link
            required property var modelData
            objectName: "link-" + modelData.key
            width: screen.width
            padding: 16
            text: Strings.call(screen.language, modelData.key)
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Link
            AccessibleRole.role: Accessible.Link
            Accessible.name: text
            Accessible.description: host.text
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: opener.open(modelData.address)

            background: Rectangle {
                radius: 18
                color: link.down ? Theme.surfaceContainerLow : Theme.cardBackground
                border.width: link.visualFocus ? 2 : 1
                border.color: link.visualFocus ? Theme.focusRing : Theme.cardBorder
            }
            contentItem: RowLayout {
                spacing: 16
                Rectangle {
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    radius: 22
                    color: Theme.paleGreen
                    Icon {
                        anchors.centerIn: parent
                        name: "language"
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    AppText {
                        Layout.fillWidth: true
                        textStyle: "bodyLarge"
                        text: link.text
                        Accessible.ignored: true
                    }
                    Text {
                        id: host
                        objectName: "link-host"
                        Layout.fillWidth: true
                        text: Strings.hostOf(link.modelData.address)
                        color: Theme.mutedText
                        font.pixelSize: 14
                        // Host names read left to right in every language.
                        LayoutMirroring.enabled: false
                        Accessible.ignored: true
                        horizontalAlignment: screen.LayoutMirroring.enabled ? Text.AlignRight : Text.AlignLeft
                    }
                }
                Icon {
                    name: "open_in_new"
                }
            }
        }
    }

    Rectangle {
        objectName: "resource-note"
        width: parent.width
        height: noteRow.implicitHeight + 32
        radius: 18
        color: Theme.paleGreen
        RowLayout {
            id: noteRow
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
            Icon {
                Layout.alignment: Qt.AlignTop
                name: "wifi"
            }
            AppText {
                Layout.fillWidth: true
                text: Strings.call(screen.language, "resourceNote")
            }
        }
    }

    Text {
        objectName: "content-credit"
        width: parent.width
        wrapMode: Text.Wrap
        color: Theme.mutedText
        font.pixelSize: 12
        horizontalAlignment: Text.AlignLeft
        text: Strings.call(screen.language, "contentCredit")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
