import QtQuick
import Tarvela.Home
import Tarvela.Catalog
import Tarvela.Progress
import Tarvela.Strings
import Tarvela.Widgets

// The favourites destination: favourite lessons in catalog order.
RowListView {
    id: favoritesBody
    required property Catalog catalog
    required property LearningProgress progress
    property real bodyWidth: width
    signal openRequested(var lesson)

    readonly property string language: progress.language
    readonly property real bodyX: (width - bodyWidth) / 2

    function toggle(row, lessonId) {
        // Removing the focused row would drop the focus: it moves to the
        // row that takes its place, or the one before.
        const hadFocus = rowHoldsFocus(row)
        favoritesBody.progress.toggleFavorite(lessonId)
        // Once the view has let the removed row go.
        if (hadFocus) {
            Qt.callLater(() => {
                if (!focusRow(Math.min(row, count - 1), true) && focusBefore)
                    focusBefore()
            })
        }
    }

    spacing: 10
    model: FavoriteLessons {
        id: favorites
        catalog: favoritesBody.catalog
        progress: favoritesBody.progress
    }

    header: Column {
        x: favoritesBody.bodyX
        width: favoritesBody.bodyWidth
        spacing: 10
        bottomPadding: 10
        AppText {
            width: parent.width
            textStyle: "headlineMedium"
            text: Strings.call(favoritesBody.language, "favorites")
            Accessible.role: Accessible.Heading
        }
        EmptyState {
            objectName: "no-favorites"
            visible: favorites.count === 0
            topPadding: 24
            icon: "bookmark_border"
            title: Strings.call(favoritesBody.language, "noFavorites")
            body: Strings.call(favoritesBody.language, "noFavoritesBody")
        }
    }
    footer: Item { height: 48 }

    delegate: LessonTile {
        required property int index
        required property var model
        x: favoritesBody.bodyX
        width: favoritesBody.bodyWidth
        lessonId: model.lessonId
        title: model.title
        detail: model.detail
        completed: model.completed
        favorite: model.favorite
        number: index + 1
        language: favoritesBody.language
        managedFocus: true
        onOpenRequested: favoritesBody.openRequested(model.lesson)
        onFavoriteToggled: favoritesBody.toggle(index, model.lessonId)
        onTabbedPastEnd: favoritesBody.tabFrom(index, true)
        onBacktabbedPastStart: favoritesBody.tabFrom(index, false)
        Keys.onDownPressed: favoritesBody.focusRow(index + 1, false)
        Keys.onUpPressed: favoritesBody.focusRow(index - 1, false)
    }
}
