#pragma once

#include <QString>

class QQmlApplicationEngine;

// What the executable and the end-to-end tests share to bring the
// application window up.
namespace AppLaunch {
// Bundle, fonts, style and scene graph; after the application object exists.
void prepare(const QString &bundleRoot);
// Loads the window; false when it could not be created.
bool loadMainWindow(QQmlApplicationEngine &engine);
} // namespace AppLaunch
