import QtQuick
import Tarvela.Home
import QtQuick.Controls
import QtQuick.Layouts
import Tarvela.Catalog
import Tarvela.Progress
import Tarvela.Strings
import Tarvela.Theme
import Tarvela.Widgets
import Tarvela.Lesson

// The home screen: four destinations, side panel on wide windows and a
// bottom bar on narrow ones. Holds the browsing state for the whole run.
Page {
    id: home
    required property Catalog catalog
    required property LearningProgress progress

    // 0 curriculum, 1 favourites, 2 progress, 3 resources
    property int destination: 0
    property var sectionId: null
    property string query: ""
    // Scroll offset of each destination, kept while the application runs.
    property var scrollOffsets: ({})

    readonly property string language: progress.language
    readonly property bool wide: width >= 1040
    readonly property var destinations: [
        { key: "learn", icon: "auto_stories", outlined: false },
        { key: "favorites", icon: "bookmark_border", outlined: false },
        { key: "progress", icon: "insights", outlined: false },
        { key: "resources", icon: "explore", outlined: true }
    ]

    function selectDestination(index) {
        if (index === destination)
            return
        scrollOffsets[destination] = scrollOffsetOf(content.item)
        destination = index
        const offset = scrollOffsets[index] || 0
        // The new body sizes itself first; then its offset is restored.
        Qt.callLater(() => { if (content) setScrollOffset(content.item, offset) })
    }

    // Offsets are measured from the top of the content, whatever the
    // view's origin (a list's origin moves with its header).
    function scrollOffsetOf(view) {
        return view ? view.contentY - view.originY + view.topMargin : 0
    }
    function setScrollOffset(view, offset) {
        if (!view)
            return
        const range = view.contentHeight + view.topMargin + view.bottomMargin - view.height
        view.contentY = view.originY - view.topMargin + Math.max(0, Math.min(offset, range))
    }

    // The lesson screen and all it holds are compiled when a lesson is
    // first opened rather than before the home can show.
    property Component lessonScreen: null
    function open(lesson) {
        progress.remember(lesson.id)
        if (!lessonScreen)
            lessonScreen = Qt.createComponent("qrc:/Tarvela/Lesson/LessonScreen.qml")
        StackView.view.push(lessonScreen, { lesson: lesson, progress: home.progress })
    }

    function scrollToTop() {
        setScrollOffset(content.item, 0)
    }

    // Tab order around the content: the header's picker before it, and
    // after it the bottom bar or, in the wide layout, back to the panel.
    function focusBeforeContent() {
        picker.forceActiveFocus(Qt.BacktabFocusReason)
    }
    // Shift+Tab from the first navigation entry: the content's last
    // control. Pages built whole are last in the focus chain already.
    function focusContentEnd(event) {
        const view = content.item
        event.accepted = !!view && typeof view.focusLastControl === "function"
        if (event.accepted)
            view.focusLastControl()
    }
    function focusAfterContent() {
        if (home.wide)
            sideNavigation.focusEntry(0)
        else
            bottomNavigation.focusEntry(0)
    }

    function focusSearch() {
        selectDestination(0)
        Qt.callLater(() => { if (content && content.item) content.item.focusSearch() })
    }

    // Keeps the focused control on screen when Tab or an arrow reaches
    // one that is scrolled away, in whichever scrolling area holds it.
    function revealFocus() {
        const focused = home.Window.activeFocusItem
        let view = null
        for (let item = focused; item && !view; item = item.parent) {
            if (item.parent && item.parent.contentItem === item && item.parent.contentY !== undefined)
                view = item.parent
        }
        if (!view)
            return
        const box = focused.mapToItem(view.contentItem, 0, 0, focused.width, focused.height)
        view.contentY = ScrollReveal.contentY(view.contentY, view.height, box, 16, view.originY - view.topMargin,
                                              view.originY + view.contentHeight + view.bottomMargin - view.height)
    }

    objectName: "learning-home"
    // The page's accessible name.
    title: Strings.call(home.language, "app")
    background: Rectangle { color: Theme.scaffoldBackground }

    Connections {
        target: home.Window.window
        function onActiveFocusItemChanged() { home.revealFocus() }
    }
    Shortcut {
        sequence: StandardKey.Find
        enabled: home.StackView.status === StackView.Active
        onActivated: home.focusSearch()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        SideNavigation {
            id: sideNavigation
            visible: home.wide
            Layout.fillHeight: true
            Layout.preferredWidth: 250
            language: home.language
            destinations: home.destinations
            current: home.destination
            onSelected: index => home.selectDestination(index)
            onBacktabbedPastStart: event => home.focusContentEnd(event)
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            RowLayout {
                objectName: "home-header"
                Layout.fillWidth: true
                Layout.leftMargin: home.wide ? 32 : 16
                Layout.rightMargin: home.wide ? 24 : 8
                Layout.topMargin: 12
                Layout.bottomMargin: 8
                spacing: 12
                BrandMark {
                    visible: !home.wide
                    size: 38
                }
                HeaderTitle {
                    objectName: "home-title"
                    Layout.fillWidth: true
                    text: Strings.call(home.language, home.wide ? home.destinations[home.destination].key : "app")
                }
                LanguagePicker {
                    id: picker
                    progress: home.progress
                }
            }

            Loader {
                id: content
                objectName: "destination-loader"
                Layout.fillWidth: true
                Layout.fillHeight: true
                readonly property real bodyWidth: Math.min(width - 2 * (home.wide ? 32 : 16), 1240)
                sourceComponent: [curriculum, favorites, progressBody, resources][home.destination] || curriculum
                onLoaded: item.objectName = "destination-" + home.destination
            }
        }
    }

    footer: BottomNavigation {
        id: bottomNavigation
        visible: !home.wide
        language: home.language
        destinations: home.destinations
        current: home.destination
        onSelected: index => home.selectDestination(index)
        onBacktabbedPastStart: event => home.focusContentEnd(event)
    }

    Component {
        id: curriculum
        Curriculum {
            catalog: home.catalog
            progress: home.progress
            bodyWidth: content.bodyWidth
            topMargin: 16
            query: home.query
            sectionId: home.sectionId
            focusAfter: home.focusAfterContent
            onQueryEdited: text => home.query = text
            onSectionChosen: id => home.sectionId = id
            onSectionCardTapped: id => { home.sectionId = id; home.scrollToTop() }
            onOpenRequested: lesson => home.open(lesson)
        }
    }
    Component {
        id: favorites
        FavoritesBody {
            catalog: home.catalog
            progress: home.progress
            bodyWidth: content.bodyWidth
            topMargin: 16
            focusBefore: home.focusBeforeContent
            focusAfter: home.focusAfterContent
            onOpenRequested: lesson => home.open(lesson)
        }
    }
    Component {
        id: progressBody
        DestinationPage {
            bodyWidth: content.bodyWidth
            body: Component {
                ProgressScreen {
                    catalog: home.catalog
                    progress: home.progress
                    onOpenRequested: lesson => home.open(lesson)
                }
            }
        }
    }
    Component {
        id: resources
        DestinationPage {
            bodyWidth: content.bodyWidth
            body: Component {
                ResourcesScreen {
                    language: home.language
                    onMessageRequested: text => snackBar.show(text)
                }
            }
        }
    }

    SnackBar {
        id: snackBar
        // The whole page, footer included, rather than its content item.
        parent: home
        bottomSpace: 24 + (home.footer.visible ? home.footer.height : 0)
    }
}
