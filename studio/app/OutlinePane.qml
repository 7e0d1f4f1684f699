import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Tarvela.Studio
import Tarvela.Theme

// The bundle's sections, lessons and pages as one list, with what can be
// done to the chosen row: add, import pages, retitle, move, remove.
Pane {
    id: pane
    required property StudioDocument document
    required property string language
    readonly property int currentRow: list.currentIndex
    readonly property int currentKind: list.currentItem ? list.currentItem.kind : -1
    signal pageChosen()

    function t(key) { return StudioTexts.text(language, key) }
    function choose(row) {
        if (row < 0)
            return
        list.currentIndex = row
        list.positionViewAtIndex(row, ListView.Contain)
    }

    padding: 8
    background: Rectangle { color: Theme.surfaceContainerLow }

    FileDialog {
        id: importDialog
        title: pane.t("importPages")
        nameFilters: [pane.t("pageFiles") + " (*.png *.jpg *.jpeg *.pdf)"]
        onAccepted: pane.document.importPages(pane.currentRow, selectedFile, dpiBox.currentValue, pdfPages.text)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        Label {
            text: pane.t("outline")
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        ListView {
            id: list
            objectName: "outlineList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pane.document.outline
            currentIndex: -1
            keyNavigationEnabled: true
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: pane.t("outline")
            highlightMoveDuration: 0
            onCurrentIndexChanged: if (currentItem && currentItem.kind === 2) pane.pageChosen()
            Connections {
                target: pane.document
                function onOpenedChanged() { list.currentIndex = -1 }
                function onPagesImported(row) { pane.choose(row) }
            }
            delegate: ItemDelegate {
                required property int index
                required property int kind
                required property int depth
                required property string title
                width: ListView.view.width
                text: title
                leftPadding: 8 + depth * 18
                highlighted: ListView.isCurrentItem
                font.bold: kind === 0
                Accessible.role: Accessible.ListItem
                Accessible.name: title
                Accessible.selected: ListView.isCurrentItem
                onClicked: {
                    ListView.view.currentIndex = index
                    ListView.view.forceActiveFocus()
                }
            }
        }
        TextField {
            id: titleField
            objectName: "titleField"
            Layout.fillWidth: true
            enabled: pane.currentRow >= 0
            placeholderText: pane.t("title")
            Accessible.name: pane.t("title")
            // Read again whenever the document or the language changes.
            property int revision: 0
            Connections {
                target: pane.document
                function onPagesChanged() { titleField.revision++ }
                function onLanguageChanged() { titleField.revision++ }
            }
            text: (revision, pane.currentRow >= 0 ? pane.document.titleAt(pane.currentRow) : "")
            onEditingFinished: {
                const row = pane.currentRow
                pane.document.setTitle(row, text)
                pane.choose(row)
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 4
            Button {
                objectName: "addSection"
                text: pane.t("addSection")
                enabled: pane.document.isOpen
                Accessible.name: text
                onClicked: pane.choose(pane.document.addSection())
            }
            Button {
                objectName: "addLesson"
                text: pane.t("addLesson")
                enabled: pane.currentRow >= 0
                Accessible.name: text
                onClicked: pane.choose(pane.document.addLesson(pane.currentRow))
            }
            Button {
                objectName: "importPages"
                text: pane.t("importPages")
                enabled: (pane.currentKind === 1 || pane.currentKind === 2) && !pane.document.importing
                Accessible.name: text
                onClicked: importDialog.open()
            }
            BusyIndicator {
                objectName: "importBusy"
                running: pane.document.importing
                visible: running
                width: 40
                height: 40
                Accessible.name: pane.t("importing")
            }
            ComboBox {
                id: dpiBox
                objectName: "dpi"
                model: [150, 200, 300]
                currentIndex: 1
                displayText: currentValue + " dpi"
                Accessible.name: pane.t("pdfResolution") + " " + currentValue
                ToolTip.visible: hovered
                ToolTip.text: pane.t("pdfResolution")
            }
            TextField {
                id: pdfPages
                objectName: "pdfPages"
                width: 150
                placeholderText: pane.t("pdfPagesShort")
                Accessible.name: pane.t("pdfPages")
                ToolTip.visible: hovered || activeFocus
                ToolTip.text: pane.t("pdfPages")
                inputMethodHints: Qt.ImhPreferNumbers
            }
            Button {
                objectName: "moveUp"
                text: pane.t("moveUp")
                enabled: pane.currentRow >= 0
                Accessible.name: text
                onClicked: pane.choose(pane.document.moveRow(pane.currentRow, -1))
            }
            Button {
                objectName: "moveDown"
                text: pane.t("moveDown")
                enabled: pane.currentRow >= 0
                Accessible.name: text
                onClicked: pane.choose(pane.document.moveRow(pane.currentRow, 1))
            }
            Button {
                objectName: "removeRow"
                text: pane.t("remove")
                enabled: pane.currentRow >= 0
                Accessible.name: text
                onClicked: {
                    const row = pane.currentRow
                    pane.document.removeRow(row)
                    list.currentIndex = Math.min(row, list.count - 1)
                }
            }
        }
    }
}
