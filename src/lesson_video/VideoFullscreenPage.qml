import QtQuick
import QtQuick.Controls
import Tarvela.Theme
import Tarvela.Widgets

// The page that covers the whole window while a video plays fullscreen.
// The view moves its player area onto it; Escape closes it, as do the
// controls' fullscreen button and the view going away.
FullscreenPopup {
    id: page

    objectName: "lesson-video-fullscreen"
    background: Rectangle { color: Theme.videoBackground }
    contentItem: Item {
        Accessible.role: Accessible.Dialog
        Accessible.name: page.title
    }
}
