import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvela.App
import Tarvela.Catalog
import Tarvela.Theme
import Tarvela.Home

// The application window: start-up screens, then the home and the pages
// pushed over it, in the learner's language and direction.
ApplicationWindow {
    id: window
    objectName: "tarvela-window"

    readonly property TarvelaAppState appState: appState
    readonly property bool ready: appState.status === TarvelaAppState.Ready
    // Until the store has loaded the interface is Arabic.
    readonly property string language: ready ? appState.progress.language : "ar"

    title: AppTexts.text(language, "windowTitle")
    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    color: Theme.scaffoldBackground
    locale: Qt.locale(language)
    LayoutMirroring.enabled: language === "ar"
    LayoutMirroring.childrenInherit: true

    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.scaffoldBackground
    Material.foreground: Theme.textColor
    font.family: "TarvelaArabic"

    TarvelaAppState {
        id: appState
        objectName: "app-state"
        assets: Assets
    }

    Loader {
        id: screen
        objectName: "screen-loader"
        anchors.fill: parent
        // While loading, nothing until the loading screen is due: the window
        // is not shown before then.
        sourceComponent: window.ready ? shell
                       : appState.status !== TarvelaAppState.Loading ? errorScreen
                       : appState.loadingScreenDue ? loadingScreen : null
    }

    Component {
        id: loadingScreen
        LoadingScreen {}
    }
    Component {
        id: errorScreen
        ErrorScreen {
            onRetryRequested: appState.retry()
        }
    }
    Component {
        id: shell
        StackView {
            objectName: "navigator"
            initialItem: LearningHome {
                catalog: appState.catalog
                progress: appState.progress
            }
        }
    }
}
