import QtQuick

// Makes its item anew whenever the key changes, so that what the item
// holds (a player, a page's zoom) goes with the old key.
Loader {
    id: loader
    property string key
    // Whether there is anything to show at all.
    property bool wanted: true

    function reload() {
        active = false
        active = wanted
    }

    active: false
    onKeyChanged: reload()
    onWantedChanged: reload()
    Component.onCompleted: reload()
}
