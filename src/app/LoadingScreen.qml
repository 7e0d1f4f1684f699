import QtQuick
import QtQuick.Controls
import Tarvela.Strings
import Tarvela.Widgets

// Shown while the first start-up attempt runs; always Arabic.
Page {
    objectName: "loading-screen"
    background: null
    title: Strings.call("ar", "loading")

    Column {
        anchors.centerIn: parent
        spacing: 18
        BrandMark {
            size: 66
            anchors.horizontalCenter: parent.horizontalCenter
        }
        BusyIndicator {
            running: true
            anchors.horizontalCenter: parent.horizontalCenter
        }
        AppText {
            objectName: "loading-text"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Strings.call("ar", "loading")
        }
    }
}
