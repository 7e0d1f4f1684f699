#pragma once

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSignalSpy>

// Asks the window for a frame and waits until it is on screen, then runs
// what that frame queued (a fit waits for the frame that shows a new size).
// Whatever a change would start by its next frame has happened by then.
inline bool nextFrameShown(QQuickWindow *window)
{
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    window->update();
    if (!frames.wait())
        return false;
    QCoreApplication::processEvents();
    return true;
}
