import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Tarvela.Studio
import Tarvela.Theme
import Tarvela.Widgets as Widgets

// The grain of the proposals, the page's hotspots in reading order and,
// for the one selected, its label, its sound or the page it goes to, and
// the edits that change its place and shape. Below, the page read aloud.
Pane {
    id: pane
    required property PageEditor editor
    required property string language
    readonly property int selected: editor.selected
    readonly property bool hasSelection: selected >= 0

    function t(key) { return StudioTexts.text(language, key) }
    function select(index) { editor.selected = index }

    padding: 8
    enabled: editor.hasPage
    background: Rectangle { color: Theme.surfaceContainerLow }

    FileDialog {
        id: recordingDialog
        title: pane.t("chooseRecording")
        nameFilters: [pane.t("audioFiles") + " (*.ogg *.opus *.mp3 *.wav *.m4a *.flac)"]
        onAccepted: pane.editor.chooseRecording(pane.selected, selectedFile)
    }

    // The control the keyboard reaches is scrolled into view.
    Connections {
        target: pane.Window.window
        function onActiveFocusItemChanged() {
            let item = pane.Window.activeFocusItem
            let inside = item
            while (inside && inside !== column)
                inside = inside.parent
            // A button the mouse presses stays where it is, or the release
            // would miss it.
            if (!inside || item.pressed)
                return
            const flick = scroller.contentItem
            const box = item.mapToItem(column, 0, 0, item.width, item.height)
            flick.contentY = Widgets.ScrollReveal.contentY(flick.contentY, flick.height, box, 0, 0,
                                                           Math.max(0, flick.contentHeight - flick.height))
        }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true
        ColumnLayout {
            id: column
            width: scroller.availableWidth
            spacing: 6

            Label { text: pane.t("grain"); font.bold: true; Accessible.role: Accessible.Heading; Accessible.name: text }
            Flow {
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: ["letters", "words", "lines"]
                    delegate: RadioButton {
                        required property int index
                        required property string modelData
                        objectName: "grain-" + modelData
                        text: pane.t(modelData)
                        checked: pane.editor.grain === index
                        Accessible.name: text
                        onToggled: if (checked) pane.editor.grain = index
                    }
                }
            }
            Button {
                objectName: "takeAll"
                text: pane.t("takeAll")
                enabled: pane.editor.proposals.count > 0 && !pane.editor.tracing
                Accessible.name: text
                onClicked: pane.editor.takeAllProposals()
            }

            Label { text: pane.t("hotspots"); font.bold: true; Accessible.role: Accessible.Heading; Accessible.name: text }
            ListView {
                id: hotspotList
                objectName: "hotspotList"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 220)
                clip: true
                model: pane.editor.hotspots
                activeFocusOnTab: true
                keyNavigationEnabled: true
                highlightMoveDuration: 0
                Accessible.role: Accessible.List
                Accessible.name: pane.t("hotspots")
                // The editor holds the selection: a model reset after an edit
                // moves the list's current row, never the selection.
                onCurrentIndexChanged: if (activeFocus && currentIndex !== pane.selected) pane.select(currentIndex)
                Connections {
                    target: pane.editor
                    function onSelectedChanged() { hotspotList.currentIndex = pane.selected }
                    function onHotspotsChanged() { hotspotList.currentIndex = pane.selected }
                }
                // Ctrl with the arrows moves the hotspot on the page (Shift: further).
                Keys.onPressed: event => {
                    if (!(event.modifiers & Qt.ControlModifier) || !pane.hasSelection)
                        return
                    const by = (event.modifiers & Qt.ShiftModifier) ? 10 : 2
                    const dx = event.key === Qt.Key_Left ? -by : event.key === Qt.Key_Right ? by : 0
                    const dy = event.key === Qt.Key_Up ? -by : event.key === Qt.Key_Down ? by : 0
                    if (dx === 0 && dy === 0)
                        return
                    pane.editor.nudge(pane.selected, dx, dy)
                    event.accepted = true
                }
                delegate: ItemDelegate {
                    required property int index
                    required property string label
                    required property string audio
                    required property string target
                    width: ListView.view.width
                    highlighted: ListView.isCurrentItem
                    readonly property string summary: pane.t("hotspotNumber").arg(index + 1)
                        + (label !== "" ? " · " + label : "")
                        + " · " + pane.t(target !== "" ? "isLink" : audio !== "" ? "hasRecording" : "noRecording")
                    text: summary
                    Accessible.role: Accessible.ListItem
                    Accessible.name: summary
                    onClicked: pane.select(index)
                }
            }
            Label {
                Layout.fillWidth: true
                visible: pane.hasSelection
                text: pane.t("moveHotspot")
                color: Theme.mutedText
                wrapMode: Text.Wrap
                font.pixelSize: 12
            }

            Flow {
                Layout.fillWidth: true
                spacing: 4
                visible: pane.hasSelection
                Button {
                    text: pane.t("moveUp")
                    enabled: pane.selected > 0
                    Accessible.name: text
                    onClicked: pane.editor.reorder(pane.selected, -1)
                }
                Button {
                    text: pane.t("moveDown")
                    enabled: pane.selected < pane.editor.hotspots.count - 1
                    Accessible.name: text
                    onClicked: pane.editor.reorder(pane.selected, 1)
                }
                Button {
                    objectName: "merge"
                    text: pane.t("merge")
                    enabled: pane.selected < pane.editor.hotspots.count - 1
                    Accessible.name: text
                    onClicked: pane.editor.mergeWithNext(pane.selected)
                }
                Button {
                    objectName: "split"
                    text: pane.t("split")
                    Accessible.name: text
                    onClicked: pane.editor.split(pane.selected)
                }
                Button {
                    objectName: "deleteHotspot"
                    text: pane.t("delete")
                    Accessible.name: text
                    onClicked: pane.editor.remove(pane.selected)
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                visible: pane.hasSelection
                spacing: 6

                TextField {
                    id: labelField
                    objectName: "labelField"
                    Layout.fillWidth: true
                    placeholderText: pane.t("label")
                    Accessible.name: pane.t("label")
                    text: pane.editor.selectedLabel
                    horizontalAlignment: TextInput.AlignRight
                    // What was typed and for which hotspot, kept from the first
                    // key: given on Enter, on leaving the field, before the
                    // label is spoken, and before another hotspot is chosen.
                    property int labelling: -1
                    property string typed
                    function commit() {
                        if (labelling >= 0)
                            pane.editor.setLabel(labelling, typed)
                        labelling = -1
                    }
                    onTextEdited: {
                        if (labelling < 0)
                            labelling = pane.selected
                        typed = text
                    }
                    onEditingFinished: commit()
                    Connections {
                        target: pane.editor
                        function onSelectedChanged() { labelField.commit() }
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 4
                    visible: pane.editor.canSuggest
                    Button {
                        objectName: "suggest"
                        text: pane.t("suggest")
                        Accessible.name: text
                        onClicked: pane.editor.suggestLabel(pane.selected)
                    }
                    Label {
                        objectName: "suggestion"
                        visible: pane.editor.suggestionFor === pane.selected
                        text: pane.editor.suggestion !== "" ? pane.t("suggestion").arg(pane.editor.suggestion) : pane.t("nothingRead")
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Button {
                        objectName: "useSuggestion"
                        visible: pane.editor.suggestionFor === pane.selected && pane.editor.suggestion !== ""
                        text: pane.t("useSuggestion")
                        Accessible.name: text
                        onClicked: pane.editor.useSuggestion()
                    }
                }

                Label { text: pane.t("action") }
                ComboBox {
                    id: actionBox
                    objectName: "action"
                    Layout.fillWidth: true
                    Accessible.name: pane.t("action")
                    model: pane.editor.targets
                    textRole: "title"
                    valueRole: "id"
                    // Read again when the lesson's pages change the rows.
                    currentIndex: (pane.editor.targets.count, pane.hasSelection ? Math.max(0, indexOfValue(pane.editor.selectedTarget)) : 0)
                    onActivated: pane.editor.setTarget(pane.selected, currentValue)
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    visible: pane.editor.selectedTarget === ""
                    Label {
                        text: pane.t("recording") + ": " + (pane.editor.selectedAudio !== "" ? pane.editor.selectedAudio : pane.t("noRecording"))
                        Layout.fillWidth: true
                        elide: Text.ElideMiddle
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 4
                        Button {
                            objectName: "chooseRecording"
                            text: pane.t("chooseRecording")
                            Accessible.name: text
                            onClicked: recordingDialog.open()
                        }
                        Button {
                            objectName: "speakLabel"
                            text: pane.t("speakLabel")
                            Accessible.name: text
                            onClicked: {
                                labelField.commit()
                                pane.editor.speakLabel(pane.selected)
                            }
                        }
                        Button {
                            objectName: "listen"
                            text: pane.t("listen")
                            enabled: pane.editor.selectedAudio !== ""
                            Accessible.name: text
                            onClicked: pane.editor.play(pane.selected)
                        }
                    }
                }
            }

            ReadingPane {
                Layout.fillWidth: true
                editor: pane.editor
                language: pane.language
            }
        }
    }
}
