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
        scrollOffsets[destination] = content.contentY
        destination = index
        const offset = scrollOffsets[index] || 0
        // The new body sizes itself first; then its offset is restored.
        content.contentY = 0
        Qt.callLater(() => content.contentY = Math.min(offset, Math.max(0, content.contentHeight - content.height)))
    }

    function open(lesson) {
        progress.remember(lesson.id)
        StackView.view.push(lessonScreen, { lesson: lesson, progress: home.progress })
    }

    function scrollToTop() {
        content.contentY = 0
    }

    objectName: "learning-home"
    background: Rectangle { color: Theme.scaffoldBackground }

    Component {
        id: lessonScreen
        LessonScreen {}
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        SideNavigation {
            visible: home.wide
            Layout.fillHeight: true
            Layout.preferredWidth: 250
            language: home.language
            destinations: home.destinations
            current: home.destination
            onSelected: index => home.selectDestination(index)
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
                AppText {
                    objectName: "home-title"
                    Layout.fillWidth: true
                    textStyle: "titleLarge"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: Strings.call(home.language, home.wide ? home.destinations[home.destination].key : "app")
                    Accessible.role: Accessible.Heading
                }
                LanguagePicker {
                    progress: home.progress
                }
            }

            Flickable {
                id: content
                objectName: "destination-" + home.destination
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: body.height + 48
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                readonly property real bodyWidth: Math.min(width - 2 * (home.wide ? 32 : 16), 1240)

                Loader {
                    id: body
                    objectName: "destination-body"
                    x: (content.width - width) / 2
                    y: 16
                    width: content.bodyWidth
                    sourceComponent: [curriculum, favorites, progressBody, resources][home.destination] || curriculum
                }
            }
        }
    }

    footer: BottomNavigation {
        visible: !home.wide
        language: home.language
        destinations: home.destinations
        current: home.destination
        onSelected: index => home.selectDestination(index)
    }

    Component {
        id: curriculum
        Curriculum {
            catalog: home.catalog
            progress: home.progress
            query: home.query
            sectionId: home.sectionId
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
            onOpenRequested: lesson => home.open(lesson)
        }
    }
    Component {
        id: progressBody
        ProgressScreen {
            catalog: home.catalog
            progress: home.progress
            onOpenRequested: lesson => home.open(lesson)
        }
    }
    Component {
        id: resources
        ResourcesScreen {
            language: home.language
            onMessageRequested: text => snackBar.show(text)
        }
    }

    SnackBar {
        id: snackBar
        // The whole page, footer included, rather than its content item.
        parent: home
        bottomSpace: 24 + (home.footer.visible ? home.footer.height : 0)
    }
}
