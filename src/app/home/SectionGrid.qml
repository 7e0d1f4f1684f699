import QtQuick
import Tarvela.Home
import Tarvela.Widgets

// Section cards, 3 columns from 820 wide, 2 from 540, else 1; 16 apart.
Grid {
    id: grid
    property var sections: []
    property string language
    signal sectionTapped(string id)

    readonly property int columnCount: width >= 820 ? 3 : width >= 540 ? 2 : 1
    readonly property real cardWidth: (width - (columnCount - 1) * 16) / columnCount

    objectName: "section-grid"
    columns: columnCount
    spacing: 16

    Repeater {
        model: grid.sections
        SectionCard {
            required property var modelData
            width: grid.cardWidth
            section: modelData
            language: grid.language
            onClicked: grid.sectionTapped(modelData.id)
        }
    }
}
