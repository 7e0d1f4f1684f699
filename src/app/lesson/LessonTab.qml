import QtQuick
import QtQuick.Controls
import Tarvela.Theme
import Tarvela.Widgets

// One of the lesson's two tabs: icon and label.
TabButton {
    id: tab
    property string iconName
    property bool iconOutlined: false

    // As a click does: the tab becomes the bar's current one.
    function choose() { TabBar.tabBar.currentIndex = TabBar.index }

    focusPolicy: Qt.StrongFocus
    AccessibleRole.role: Accessible.PageTab
    Accessible.name: text
    Accessible.onPressAction: choose()
    Keys.onReturnPressed: choose()
    Keys.onEnterPressed: choose()
    contentItem: Row {
        spacing: 8
        Icon {
            name: tab.iconName
            outlined: tab.iconOutlined
            color: tab.checked ? Theme.accent : Theme.textColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: tab.text
            font.pixelSize: 14
            font.weight: tab.checked ? Font.Bold : Font.Medium
            color: tab.checked ? Theme.accent : Theme.textColor
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }
    FocusRing { control: tab; controlRadius: 4; gap: 0 }
}
