#pragma once

#include <QString>

class QQmlApplicationEngine;
class SingleInstance;

// What the executable and the end-to-end tests share to bring the
// application window up.
namespace AppLaunch {
// Fonts, style and scene graph; after the application object exists.
void prepare(const QString &bundleRoot);
// Gives the engine the bundle at bundleRoot and loads the window, which
// shows once the media engine has started; when it cannot start, the
// reason goes to stderr and the event loop ends with 1 before anything is
// shown. False when the window could not be created.
//
// The installed program also passes what a learner's desktop needs: the
// file that keeps the window's size and state between runs, and its
// single-instance claim, whose later starts bring the window forward.
struct Desktop
{
    QString windowMemoryPath;
    SingleInstance *instance = nullptr;
};
bool loadMainWindow(QQmlApplicationEngine &engine, const QString &bundleRoot, const Desktop &desktop = {});
} // namespace AppLaunch
