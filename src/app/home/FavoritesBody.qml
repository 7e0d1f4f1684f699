import QtQuick
import Tarvela.Home
import Tarvela.Catalog
import Tarvela.Progress
import Tarvela.Strings
import Tarvela.Widgets

// The favourites destination: favourite lessons in catalog order.
Column {
    id: favoritesBody
    required property Catalog catalog
    required property LearningProgress progress
    signal openRequested(var lesson)

    readonly property string language: progress.language

    objectName: "favorites-body"
    spacing: 10

    FavoriteLessons {
        id: favorites
        catalog: favoritesBody.catalog
        progress: favoritesBody.progress
    }

    AppText {
        width: parent.width
        textStyle: "headlineMedium"
        text: Strings.call(favoritesBody.language, "favorites")
        Accessible.role: Accessible.Heading
    }
    Repeater {
        model: favorites.lessons
        LessonTile {
            required property var modelData
            required property int index
            width: favoritesBody.width
            lesson: modelData
            number: index + 1
            progress: favoritesBody.progress
            onOpenRequested: lesson => favoritesBody.openRequested(lesson)
        }
    }
    EmptyState {
        objectName: "no-favorites"
        visible: favorites.lessons.length === 0
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 24
        icon: "bookmark_border"
        title: Strings.call(favoritesBody.language, "noFavorites")
        body: Strings.call(favoritesBody.language, "noFavoritesBody")
    }
}
