import QtQuick
import QtQuick.Controls
import Tarvela.InteractiveLesson
import Tarvela.Theme
import Tarvela.Widgets

// A page viewport: the page image and its hotspots in a zoom-and-pan box.
// In the lesson screen the box is at most 980 wide, as tall as the page at
// that width but never taller than maxHeight (the page is fitted inside
// it), with rounded corners; in the fullscreen presentation it takes all
// the space it is given.
Item {
    id: viewport
    required property InteractiveLessonViewState viewState
    property bool fullscreen: false
    readonly property string language: viewState.language
    // What lies around the box, for its rounded corners.
    property color surroundColor: Theme.scaffoldBackground
    // In the lesson screen: the height left in view for the page.
    property real maxHeight: Infinity
    // The lesson's pages, for the links' names (see HotspotLayer).
    property var pageList: null
    readonly property alias area: area
    readonly property alias hotspots: layer

    readonly property size pageSize: Qt.size(viewState.page.width, viewState.page.height)
    readonly property size boxSize: viewState.viewportSize(fullscreen, width, fullscreen ? height : maxHeight, pageSize)
    readonly property real pageScale: viewState.pageScale(boxSize, pageSize)
    readonly property real radius: fullscreen ? 0 : 16

    implicitHeight: boxSize.height

    Rectangle {
        id: box
        x: (viewport.width - width) / 2
        y: (viewport.height - height) / 2
        width: viewport.boxSize.width
        height: viewport.boxSize.height
        color: Theme.surfaceContainerLow
        clip: true

        ZoomPanArea {
            id: area
            objectName: viewport.fullscreen ? "interactive-fullscreen-viewport" : "interactive-page-viewport"
            anchors.fill: parent
            pageTransform: viewport.fullscreen ? viewport.viewState.fullscreenTransform : viewport.viewState.pageTransform
            gestures: viewport.viewState.gestures
            hotspots: layer
            content: contentBox
            Accessible.role: Accessible.Graphic
            Accessible.name: viewport.viewState.page.titleIn(viewport.viewState.language)
            Accessible.description: viewport.viewState.text(viewport.language, "zoomKeys")

            Item {
                id: contentBox
                width: box.width
                height: box.height

                // Page units run left to right whatever the interface language.
                Item {
                    id: pageBox
                    objectName: "interactive-page-box"
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    width: viewport.viewState.page.width * viewport.pageScale
                    height: viewport.viewState.page.height * viewport.pageScale
                    x: (contentBox.width - width) / 2
                    y: (contentBox.height - height) / 2

                    PageImage {
                        id: image
                        objectName: "page-image"
                        anchors.fill: parent
                        assets: viewport.viewState.assets
                        source: viewport.viewState.page.image
                        zoom: area.pageTransform ? area.pageTransform.zoom : 1
                    }
                    Text {
                        objectName: "page-failure"
                        visible: image.status === PageImage.Error
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 16)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: viewport.viewState.text(viewport.language, "pageFailed")
                        color: Theme.onSurfaceVariant
                        font.pixelSize: 15
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    HotspotLayer {
                        id: layer
                        anchors.fill: parent
                        page: viewport.viewState.page
                        pageScale: viewport.pageScale
                        language: viewport.viewState.language
                        showNavigation: !viewport.viewState.quizRunning
                        showHotspots: viewport.viewState.showHotspots
                        highlightedId: viewport.viewState.quizRunning ? "" : viewport.viewState.activeHotspotId
                        answering: viewport.viewState.quizStage === InteractiveLessonViewState.Asking
                                   || viewport.viewState.quizStage === InteractiveLessonViewState.Answered
                        pageList: viewport.pageList
                        color: Theme.primary
                        focusColor: Theme.focusRing
                        onSoundTapped: index => viewport.viewState.tapSound(index)
                        onNavigationTapped: targetPageId => viewport.viewState.navigateToPage(targetPageId)
                    }
                }
            }
        }

        // The page itself has the keyboard focus: a ring inside the box.
        Rectangle {
            anchors.fill: parent
            radius: viewport.radius
            color: "transparent"
            border.width: 2
            border.color: Theme.focusRing
            visible: area.activeFocus
            Accessible.ignored: true
        }

        RoundedCorners {
            anchors.fill: parent
            radius: viewport.radius
            surroundColor: viewport.surroundColor
        }
    }

    // One tooltip for the page: the sound hotspot under the pointer or with
    // the keyboard focus.
    ToolTip {
        id: hotspotTip
        objectName: "hotspot-tooltip"
        parent: layer.tooltipTarget
        visible: layer.tooltipTarget !== null
        delay: 500
        text: viewport.viewState.text(viewport.language, "tapToListen")
        contentItem: Text {
            text: hotspotTip.text
            color: Theme.inverseOnSurface
            font.pixelSize: 13
        }
        background: Rectangle {
            radius: 4
            color: Theme.inverseSurface
        }
    }
}
