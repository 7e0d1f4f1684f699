import QtQuick
import Tarvela.Home
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets

// The curriculum's banner: greeting, and the lesson to continue or begin.
Item {
    id: card
    property string language
    // A lesson value; not valid when the catalog has no lesson.
    property var lesson
    property bool hasLastLesson: false
    signal openRequested(var lesson)

    readonly property int padding: 28
    readonly property real innerWidth: width - 2 * padding
    readonly property bool hasLesson: !!lesson && lesson.valid

    objectName: "welcome-card"
    implicitHeight: Math.max(content.implicitHeight, tile.visible ? tile.height : 0) + 2 * padding

    RoundedPanel {
        anchors.fill: parent
        topRadius: 26
        bottomRadius: 26
        color: Theme.welcomeGradientStart
        gradientEnd: Theme.welcomeGradientEnd
        mirrored: card.LayoutMirroring.enabled
    }

    RowLayout {
        x: card.padding
        y: card.padding
        width: card.innerWidth
        spacing: 24

        ColumnLayout {
            id: content
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 12

            AppText {
                objectName: "welcome-title"
                Layout.fillWidth: true
                textStyle: "headlineMedium"
                color: Theme.welcomeTitle
                font.pixelSize: card.innerWidth >= 500 ? 30 : 25
                text: Strings.call(card.language, "welcome")
                Accessible.role: Accessible.Heading
            }
            Text {
                Layout.fillWidth: true
                color: Theme.welcomeText
                font.pixelSize: 15
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(15 * 1.8)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                text: Strings.call(card.language, "heroBody")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            FilledButton {
                objectName: "continue-lesson"
                visible: card.hasLesson
                Layout.topMargin: 6
                iconName: "play_arrow"
                fillColor: Theme.welcomeAccent
                textColor: Theme.textColor
                boldLabel: true
                focusRingColor: Theme.focusRingOnDark
                text: Strings.call(card.language, card.hasLastLesson ? "continue" : "begin")
                onClicked: card.openRequested(card.lesson)
            }
            Text {
                objectName: "last-lesson"
                visible: card.hasLesson && card.hasLastLesson
                Layout.fillWidth: true
                color: Theme.welcomeText
                font.pixelSize: 12
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                text: card.hasLesson ? Strings.call(card.language, "lastLesson") + ": " + card.lesson.titleIn(card.language) : ""
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        // Decoration only; screen readers skip it.
        RoundedPanel {
            id: tile
            objectName: "welcome-decoration"
            visible: card.innerWidth >= 660
            Layout.preferredWidth: 160
            Layout.preferredHeight: 190
            Layout.alignment: Qt.AlignTop
            topRadius: 90
            bottomRadius: 22
            color: Theme.welcomeDecoration
            borderColor: Theme.welcomeDecorationBorder
            borderWidth: 1
            Accessible.ignored: true
            Text {
                anchors.centerIn: parent
                text: HomeTexts.text(card.language, "welcomeLetter")
                font.pixelSize: 100
                font.weight: 700
                color: Theme.welcomeLetter
                LayoutMirroring.enabled: true
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
