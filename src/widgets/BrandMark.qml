import QtQuick
import Tarvela.Widgets
import Tarvela.Catalog

// The brand image in a rounded square.
Item {
    id: mark
    property real size: 58
    // The brand reads the same in every interface language.
    property string language: "ar"

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: WidgetTexts.text(mark.language, "brandName")

    RoundedImage {
        anchors.centerIn: parent
        width: mark.size
        height: mark.size
        radius: 0.2 * mark.size
        source: Assets.url("assets/branding/app-icon-1024.png")
    }
}
