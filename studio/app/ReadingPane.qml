import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Tarvela.Studio

// The fast way to give every hotspot its sound: one recording of the page
// read aloud, cut at its pauses. Each piece can be heard and each cut
// moved, added or removed before the pieces go to the hotspots in order.
ColumnLayout {
    id: pane
    required property PageEditor editor
    required property string language
    function t(key) { return StudioTexts.text(language, key) }
    spacing: 6

    FileDialog {
        id: readingDialog
        title: pane.t("importReading")
        nameFilters: [pane.t("audioFiles") + " (*.ogg *.opus *.mp3 *.wav *.m4a *.flac)"]
        onAccepted: pane.editor.importReading(selectedFile)
    }

    Label { text: pane.t("reading"); font.bold: true; Accessible.role: Accessible.Heading; Accessible.name: text }
    Button {
        objectName: "importReading"
        text: pane.t("importReading")
        Accessible.name: text
        onClicked: readingDialog.open()
    }
    Label {
        objectName: "pieceCount"
        visible: pane.editor.reading.hasReading
        text: pane.t("piecesFor").arg(pane.editor.reading.count + 1).arg(pane.editor.soundCount)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Repeater {
        model: pane.editor.reading.hasReading ? pane.editor.reading.count + 1 : 0
        delegate: RowLayout {
            id: piece
            required property int index
            Layout.fillWidth: true
            spacing: 4
            Button {
                text: pane.t("listen") + " · " + pane.t("pieceNumber").arg(piece.index + 1)
                Accessible.name: text
                onClicked: pane.editor.playPiece(piece.index)
            }
            Button {
                text: "+"
                Accessible.name: pane.t("addCut").arg(piece.index + 1)
                ToolTip.visible: hovered
                ToolTip.text: Accessible.name
                onClicked: pane.editor.reading.addCut(piece.index)
            }
        }
    }
    Repeater {
        model: pane.editor.reading.hasReading ? pane.editor.reading : null
        delegate: RowLayout {
            id: cut
            required property int index
            required property real seconds
            Layout.fillWidth: true
            Label { text: pane.t("cutNumber").arg(cut.index + 1) }
            TextField {
                Layout.preferredWidth: 90
                text: cut.seconds.toFixed(2)
                validator: DoubleValidator { bottom: 0; decimals: 2; notation: DoubleValidator.StandardNotation; locale: "C" }
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Accessible.name: pane.t("cutNumber").arg(cut.index + 1)
                onEditingFinished: pane.editor.reading.setCut(cut.index, Number(text))
            }
            Button {
                text: "−"
                Accessible.name: pane.t("removeCut").arg(cut.index + 1)
                ToolTip.visible: hovered
                ToolTip.text: Accessible.name
                onClicked: pane.editor.reading.removeCut(cut.index)
            }
        }
    }
    Button {
        objectName: "applyReading"
        visible: pane.editor.reading.hasReading
        text: pane.t("applyReading")
        Accessible.name: text
        onClicked: pane.editor.applyReading()
    }
}
