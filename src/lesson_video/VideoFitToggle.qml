import QtQuick
import Tarvela.LessonVideo
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// Switches the picture between letterboxed (all of it shown) and filling
// the frame (cropped). The fit is the player's: a new view starts
// letterboxed.
IconButton {
    id: toggle
    required property VideoPlayer player
    property string language

    readonly property bool fills: player !== null && player.fillsFrame

    objectName: "video-fit-toggle"
    padding: 8
    iconName: fills ? "fit_screen" : "crop_free"
    tooltip: Strings.call(language, fills ? "fitVideo" : "fillVideo")
    fillColor: Theme.secondaryContainer
    iconColor: Theme.onSecondaryContainer
    ringColor: Theme.focusRingOnDark
    // Read as a toggle: its name says what pressing it does, its state
    // whether the picture fills the frame now. The press action and Enter
    // come with IconButton.
    Accessible.role: Accessible.Button
    Accessible.checkable: true
    Accessible.checked: fills
    onClicked: player.fillsFrame = !fills
}
