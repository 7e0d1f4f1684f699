import QtQuick
import QtQuick.Controls
import Tarvela.Strings
import Tarvela.Widgets

// Shown when start-up failed; stays while a retry runs. Always Arabic.
Page {
    id: page
    property bool retrying: false
    signal retryRequested()

    objectName: "error-screen"
    background: null

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(page.width - 48, 520)
        icon: "menu_book"
        title: Strings.call("ar", "loadError")
        body: Strings.call("ar", "loadErrorBody")
        action: Component {
            FilledButton {
                objectName: "retry-button"
                iconName: "refresh"
                text: Strings.call("ar", "retry")
                enabled: !page.retrying
                onClicked: page.retryRequested()
            }
        }
    }
}
