import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Tarvela.Studio
import Tarvela.Theme

// The page with what its ink proposes (dashed) and its hotspots (filled,
// numbered). A click takes a proposal or selects a hotspot; in drawing
// mode each click adds a corner of a free outline. With the keyboard the
// arrows walk the proposals and Enter takes the one shown.
FocusScope {
    id: canvas
    required property PageEditor editor
    required property string language
    readonly property int selected: editor.selected
    property int current: 0
    property bool drawing: false
    property var points: []

    function t(key) { return StudioTexts.text(language, key) }
    // To the next proposal not yet taken, either way round the page.
    function step(by) {
        const count = editor.proposals.count
        for (let i = 1; i <= count; ++i) {
            const next = ((current + by * i) % count + count) % count
            const shape = proposalShapes.itemAt(next)
            if (shape && !shape.taken) {
                current = next
                return
            }
        }
    }
    function take() {
        if (editor.takeProposal(current))
            step(1)
    }
    function finishDrawing() {
        editor.addOutline(points)
        points = []
        drawing = false
    }

    Connections {
        target: canvas.editor
        function onPageChanged() { canvas.current = 0; canvas.points = []; canvas.drawing = false }
    }

    Row {
        id: tools
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 8
        spacing: 6
        z: 1
        Button {
            objectName: "draw"
            text: canvas.drawing ? canvas.t("finishDrawing") : canvas.t("draw")
            enabled: !canvas.drawing || canvas.points.length >= 3
            Accessible.name: text
            onClicked: canvas.drawing ? canvas.finishDrawing() : (canvas.drawing = true)
        }
        Button {
            text: canvas.t("cancel")
            visible: canvas.drawing
            Accessible.name: text
            onClicked: { canvas.points = []; canvas.drawing = false }
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            visible: canvas.drawing || canvas.editor.tracing
            text: canvas.editor.tracing ? canvas.t("tracing") : canvas.t("drawHint")
            color: Theme.mutedText
        }
    }

    Item {
        id: area
        objectName: "pageArea"
        anchors.fill: parent
        anchors.margins: 8
        anchors.topMargin: tools.height + 16
        focus: true
        activeFocusOnTab: true
        readonly property real scale: canvas.editor.pageSize.width > 0
            ? Math.min(width / canvas.editor.pageSize.width, height / canvas.editor.pageSize.height) : 1
        readonly property var shown: canvas.editor.proposals.count > 0 ? proposalShapes.itemAt(canvas.current) : null
        Accessible.role: Accessible.Button
        Accessible.name: canvas.editor.proposals.count > 0
            ? canvas.t("takeProposal").arg(canvas.current + 1) + " / " + canvas.editor.proposals.count
            : canvas.t("pageTab")
        Accessible.onPressAction: canvas.take()
        Keys.onPressed: event => {
            const forward = LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right
            const back = LayoutMirroring.enabled ? Qt.Key_Right : Qt.Key_Left
            if (event.key === forward || event.key === Qt.Key_Down) {
                canvas.step(1)
            } else if (event.key === back || event.key === Qt.Key_Up) {
                canvas.step(-1)
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                canvas.take()
            } else {
                return
            }
            event.accepted = true
        }

        Item {
            id: page
            // The page's own units inside, scaled to fit; never mirrored.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            width: canvas.editor.pageSize.width
            height: canvas.editor.pageSize.height
            x: (area.width - width * area.scale) / 2
            transformOrigin: Item.TopLeft
            scale: area.scale

            Image {
                anchors.fill: parent
                source: canvas.editor.imageUrl
                asynchronous: true
                Accessible.ignored: true
            }
            Repeater {
                id: proposalShapes
                model: canvas.editor.proposals
                delegate: Shape {
                    id: proposalShape
                    required property int index
                    required property string path
                    required property bool taken
                    anchors.fill: parent
                    visible: !taken
                    ShapePath {
                        fillColor: index === canvas.current && area.activeFocus ? "#553f51b5" : "#223f51b5"
                        strokeColor: "#3f51b5"
                        strokeWidth: 1.5 / area.scale
                        strokeStyle: ShapePath.DashLine
                        fillRule: ShapePath.WindingFill
                        PathSvg { path: proposalShape.path }
                    }
                }
            }
            Repeater {
                model: canvas.editor.hotspots
                delegate: Shape {
                    id: hotspotShape
                    required property int index
                    required property string path
                    required property rect rect
                    required property string target
                    anchors.fill: parent
                    // Follows the pointer while it is dragged.
                    transform: Translate {
                        x: hotspotShape.index === pointer.dragging ? pointer.dragBy.x : 0
                        y: hotspotShape.index === pointer.dragging ? pointer.dragBy.y : 0
                    }
                    ShapePath {
                        fillColor: index === canvas.selected ? "#88e65100" : (target !== "" ? "#5500897b" : "#55e65100")
                        strokeColor: index === canvas.selected ? "#bf360c" : "transparent"
                        strokeWidth: 2 / area.scale
                        fillRule: ShapePath.WindingFill
                        PathSvg { path: hotspotShape.path }
                    }
                    Rectangle {
                        x: rect.x + rect.width - width / 2
                        y: rect.y - height / 2
                        width: 22 / area.scale
                        height: width
                        radius: width / 2
                        color: "#bf360c"
                        Text {
                            anchors.centerIn: parent
                            text: index + 1
                            color: "white"
                            font.pixelSize: 12 / area.scale
                        }
                    }
                }
            }
            // The free outline being drawn.
            Shape {
                anchors.fill: parent
                visible: canvas.points.length > 0
                ShapePath {
                    strokeColor: "#bf360c"
                    strokeWidth: 2 / area.scale
                    fillColor: "#33bf360c"
                    PathPolyline { path: canvas.points }
                }
            }
            // One pointer area over the page, in its units: a click takes the
            // proposal or chooses the hotspot under it (the editor says which
            // outline holds the point), a hotspot dragged moves by as much
            // when let go (one step to undo), and while drawing each click
            // adds a corner.
            MouseArea {
                id: pointer
                anchors.fill: parent
                property int dragging: -1
                property point pressedAt
                property point dragBy: Qt.point(0, 0)
                onPressed: mouse => {
                    pressedAt = Qt.point(mouse.x, mouse.y)
                    dragBy = Qt.point(0, 0)
                    dragging = canvas.drawing ? -1 : canvas.editor.hotspotAt(mouse.x, mouse.y)
                }
                onPositionChanged: mouse => {
                    if (dragging < 0)
                        return
                    const dx = mouse.x - pressedAt.x
                    const dy = mouse.y - pressedAt.y
                    // Past a few screen pixels: a drag, not a shaky click.
                    if (dragBy.x !== 0 || dragBy.y !== 0 || Math.hypot(dx, dy) * area.scale > 4)
                        dragBy = Qt.point(dx, dy)
                }
                onReleased: mouse => {
                    // Read as numbers: a point property read into a variable
                    // follows the property, which is reset next.
                    const index = dragging
                    const dx = dragBy.x
                    const dy = dragBy.y
                    dragging = -1
                    dragBy = Qt.point(0, 0)
                    if (canvas.drawing) {
                        canvas.points = canvas.points.concat([Qt.point(mouse.x, mouse.y)])
                    } else if (index >= 0) {
                        canvas.editor.selected = index
                        if (dx !== 0 || dy !== 0)
                            canvas.editor.nudge(index, dx, dy)
                    } else {
                        const proposal = canvas.editor.proposalAt(mouse.x, mouse.y)
                        if (proposal >= 0) {
                            canvas.current = proposal
                            canvas.take()
                        }
                    }
                }
                onCanceled: {
                    dragging = -1
                    dragBy = Qt.point(0, 0)
                }
            }
        }
        FocusFrame {}
    }

    component FocusFrame: Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: Theme.focusRing
        visible: parent.activeFocus
    }
}
