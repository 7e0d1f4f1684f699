#pragma once

#include <QString>

#include <functional>

class QWindow;

// The only place where the application's window goes fullscreen and back,
// around the lesson presentations that cover the whole window. Each call
// passes its request on to the platform and completes later, from the
// event loop; it never fails towards its caller. A request that fails
// writes its text and a stack trace to the console.
void enterLessonFullscreen(QWindow *window, std::function<void()> done = {});
void exitLessonFullscreen(QWindow *window, std::function<void()> done = {});

namespace WindowFullscreen {

// How a request reaches the platform; it throws on failure. The default
// shows the window fullscreen, and on leaving restores the state it had
// before (maximised or normal). Tests put a failing one in its place.
using Request = std::function<void(QWindow *window, bool fullscreen)>;
void setRequest(Request request);
void restoreDefaultRequest();

} // namespace WindowFullscreen
