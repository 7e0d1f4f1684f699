import QtQuick
import QtQuick.Controls
import Tarvela.Strings
import Tarvela.Widgets

// Shown when start-up failed; stays, and can be pressed again, while a retry
// runs. Always Arabic.
Page {
    id: page
    signal retryRequested()

    objectName: "error-screen"
    background: null
    title: Strings.call("ar", "loadError")

    EmptyState {
        anchors.centerIn: parent
        width: page.width - 48
        icon: "menu_book"
        title: Strings.call("ar", "loadError")
        body: Strings.call("ar", "loadErrorBody")
        action: Component {
            FilledButton {
                objectName: "retry-button"
                iconName: "refresh"
                text: Strings.call("ar", "retry")
                onClicked: page.retryRequested()
            }
        }
    }
}
