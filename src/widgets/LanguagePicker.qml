import QtQuick
import Tarvela.Widgets
import QtQuick.Controls
import Tarvela.Theme
import Tarvela.Strings

// The interface-language drop-down of the header and the lesson bar.
Button {
    id: picker
    required property var progress
    readonly property string language: progress.language
    readonly property var values: ["ar", "fr", "en"]

    // Made on first use: most runs never open it, and its entries and
    // shadow would be built with every home and lesson screen.
    property Menu menu: null

    function openMenu() {
        if (!menu)
            menu = menuComponent.createObject(picker)
        // The entry in force is the one highlighted when the menu opens.
        menu.currentIndex = values.indexOf(language)
        menu.open()
    }

    objectName: "language-picker"
    flat: true
    leftPadding: 12
    rightPadding: 12
    focusPolicy: Qt.StrongFocus
    // Never drawn over its own open menu.
    ToolTip.visible: hovered && !(menu && menu.visible)
    ToolTip.text: Strings.call(language, "language")
    ToolTip.delay: 500
    Accessible.role: Accessible.ComboBox
    AccessibleRole.role: Accessible.ComboBox
    Accessible.name: Strings.call(language, "language")
    Accessible.description: faceName.text
    Accessible.onPressAction: openMenu()
    Keys.onReturnPressed: openMenu()
    Keys.onEnterPressed: openMenu()

    onClicked: openMenu()

    contentItem: Row {
        spacing: 6
        Icon {
            name: "language"
            size: 21
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: faceName
            text: WidgetTexts.text(picker.language, picker.language === "ar" ? "arabic"
                                                    : picker.language === "fr" ? "french" : "english")
            font.weight: 600
            font.pixelSize: 14
            color: Theme.textColor
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
        Icon {
            name: "keyboard_arrow_down"
            size: 18
            color: Theme.textColor
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    FocusRing { control: picker; controlRadius: 18; gap: 0 }

    Component {
        id: menuComponent
        Menu {
            objectName: "language-menu"
            y: picker.height
            Repeater {
                model: [
                    { value: "ar", textKey: "arabic" },
                    { value: "fr", textKey: "french" },
                    { value: "en", textKey: "english" }
                ]
                MenuItem {
                    id: option
                    required property var modelData
                    objectName: "language-option-" + modelData.value
                    text: WidgetTexts.text(picker.language, modelData.textKey)
                    // Each name reads in its own direction.
                    LayoutMirroring.enabled: modelData.value === "ar"
                    LayoutMirroring.childrenInherit: true
                    Accessible.name: text
                    Accessible.checkable: true
                    Accessible.checked: modelData.value === picker.language
                    // A press from a screen reader or Enter chooses like a
                    // click: the menu closes on triggered().
                    Accessible.onPressAction: triggered()
                    Keys.onReturnPressed: triggered()
                    Keys.onEnterPressed: triggered()
                    onTriggered: picker.progress.setLanguage(modelData.value)
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 2
                        radius: 4
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.focusRing
                        visible: option.highlighted && option.visualFocus
                    }
                }
            }
        }
    }
}
