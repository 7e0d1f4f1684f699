#pragma once

// Every QML module of the application is a static plugin; a program that
// loads the application's QML includes this once.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Tarvela_AppPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_HomePlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_LessonPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_InteractiveLessonPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_StringsPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_ProgressPlugin)
