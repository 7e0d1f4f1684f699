import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Tarvela.Studio
import Tarvela.Theme

// Studio's window: the bundle's outline, the page with its proposals and
// hotspots (or its preview in the application's own viewer), and the
// selected hotspot's sound. Wide, the three stand side by side; narrow, a
// tab each.
ApplicationWindow {
    id: window
    property string language: "ar"
    // A bundle to open once the window is up (from the command line).
    property url startBundle
    readonly property bool wide: width >= 1000
    property bool previewing: false

    function t(key) { return StudioTexts.text(language, key) }

    width: 1280
    height: 800
    minimumWidth: 400
    minimumHeight: 500
    visible: true
    title: t("windowTitle") + (document.isOpen ? " — " + document.root : "") + (document.modified ? " •" : "")
    color: Theme.scaffoldBackground
    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.scaffoldBackground
    Material.foreground: Theme.textColor
    LayoutMirroring.enabled: language === "ar"
    LayoutMirroring.childrenInherit: true

    StudioDocument {
        id: document
        objectName: "document"
        language: window.language
    }
    PageEditor {
        id: editor
        objectName: "editor"
        document: document
        row: outline.currentRow
    }
    Component.onCompleted: if (startBundle.toString() !== "") document.open(startBundle)

    FolderDialog {
        id: bundleDialog
        title: window.t("openBundle")
        onAccepted: document.open(selectedFolder)
    }

    // Unsaved changes are never lost without asking: before the window
    // closes and before another bundle opens.
    property var afterAsking: null
    function askFirst(then) {
        if (!document.modified)
            return then()
        afterAsking = then
        unsavedDialog.open()
    }
    // What was asked for, once the changes are saved or discarded.
    function goOn() {
        const then = afterAsking
        afterAsking = null
        if (then)
            then()
    }
    function openBundle() { askFirst(() => bundleDialog.open()) }
    onClosing: close => {
        if (!document.modified)
            return
        close.accepted = false
        askFirst(() => window.close())
    }
    Dialog {
        id: unsavedDialog
        objectName: "unsavedDialog"
        anchors.centerIn: parent
        width: Math.min(window.width - 32, 440)
        modal: true
        title: window.t("unsavedTitle")
        Label {
            width: parent.width
            text: window.t("unsavedText")
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            Button {
                objectName: "saveAndGoOn"
                text: window.t("save")
                Accessible.name: text
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
            Button {
                objectName: "discard"
                text: window.t("discard")
                Accessible.name: text
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: {
                    unsavedDialog.close()
                    document.discard()
                    window.goOn()
                }
            }
            Button {
                objectName: "keepEditing"
                text: window.t("cancel")
                Accessible.name: text
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
        }
        onAccepted: {
            if (document.save())
                window.goOn()
        }
        onRejected: window.afterAsking = null
    }

    Shortcut { sequences: [StandardKey.Open]; onActivated: window.openBundle() }
    Shortcut { sequences: [StandardKey.Save]; enabled: document.isOpen; onActivated: document.save() }
    Shortcut { sequences: [StandardKey.Undo]; enabled: editor.canUndo; onActivated: editor.undo() }
    Shortcut { sequences: [StandardKey.Redo, "Ctrl+Y"]; enabled: editor.canRedo; onActivated: editor.redo() }

    header: Pane {
        padding: 0
        background: Rectangle { color: Theme.surfaceContainer }
        contentHeight: tools.implicitHeight
        // Wraps onto a second line in a narrow window.
        Flow {
            id: tools
            width: parent.width
            spacing: 4
            padding: 4
            ToolButton {
                objectName: "open-bundle"
                text: window.t("openBundle")
                enabled: !document.importing
                Accessible.name: text
                onClicked: window.openBundle()
            }
            ToolButton {
                objectName: "save"
                text: window.t("save")
                enabled: document.isOpen
                Accessible.name: text
                onClicked: document.save()
            }
            ToolButton {
                objectName: "undo"
                text: window.t("undo")
                enabled: editor.canUndo
                Accessible.name: text
                onClicked: editor.undo()
            }
            ToolButton {
                objectName: "redo"
                text: window.t("redo")
                enabled: editor.canRedo
                Accessible.name: text
                onClicked: editor.redo()
            }
            ToolButton {
                objectName: "preview"
                text: window.previewing ? window.t("backToEditing") : window.t("preview")
                enabled: editor.hasPage
                checkable: true
                checked: window.previewing
                Accessible.name: text
                onToggled: window.previewing = checked
            }
            ComboBox {
                id: languageBox
                objectName: "language"
                Accessible.name: window.t("language")
                model: [{ code: "ar", name: "العربية" }, { code: "fr", name: "Français" }, { code: "en", name: "English" }]
                textRole: "name"
                valueRole: "code"
                currentIndex: ["ar", "fr", "en"].indexOf(window.language)
                onActivated: window.language = currentValue
            }
        }
    }

    footer: Label {
        objectName: "message"
        text: document.message !== "" ? document.message : (document.modified ? window.t("unsaved") : "")
        padding: 8
        wrapMode: Text.Wrap
        color: Theme.textColor
        background: Rectangle { color: Theme.surfaceContainerLow }
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Item {
        id: body
        anchors.fill: parent
        readonly property real paneTop: window.wide ? 0 : tabs.height

        // Narrow: a tab each.
        TabBar {
            id: tabs
            objectName: "tabs"
            visible: !window.wide
            width: parent.width
            TabButton { text: window.t("contentsTab"); Accessible.name: window.t("outline") }
            TabButton { text: window.t("pageTab"); Accessible.name: text }
            TabButton { text: window.t("hotspotsTab"); Accessible.name: window.t("hotspots") }
        }
        OutlinePane {
            id: outline
            objectName: "outline"
            document: document
            language: window.language
            anchors.top: parent.top
            anchors.topMargin: body.paneTop
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            width: window.wide ? 280 : parent.width
            visible: window.wide || tabs.currentIndex === 0
            onPageChosen: if (!window.wide) tabs.currentIndex = 1
        }
        Item {
            id: pageArea
            anchors.top: parent.top
            anchors.topMargin: body.paneTop
            anchors.bottom: parent.bottom
            anchors.left: window.wide ? outline.right : parent.left
            anchors.right: window.wide ? hotspotPane.left : parent.right
            visible: window.wide || tabs.currentIndex === 1
            clip: true

            Label {
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 480)
                visible: !editor.hasPage
                text: document.isOpen ? window.t("noPage") : window.t("noBundle")
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.mutedText
            }
            PageCanvas {
                objectName: "canvas"
                anchors.fill: parent
                visible: editor.hasPage && !window.previewing
                editor: editor
                language: window.language
            }
            Loader {
                objectName: "previewLoader"
                anchors.fill: parent
                active: editor.hasPage && window.previewing
                sourceComponent: PreviewPane {
                    editor: editor
                    language: window.language
                    wide: window.wide
                }
            }
        }
        HotspotPane {
            id: hotspotPane
            objectName: "hotspotPane"
            editor: editor
            language: window.language
            anchors.top: parent.top
            anchors.topMargin: body.paneTop
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            width: window.wide ? 360 : parent.width
            visible: window.wide || tabs.currentIndex === 2
        }
    }
}
