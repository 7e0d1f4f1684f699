#pragma once

// Keeps the display on while video plays, where the system takes the
// request from the process itself (Windows). Elsewhere it answers false:
// the request goes through the session bus instead (see WakeLock).
namespace DisplayAwake {
bool available();
// True when the system took the request.
bool hold(bool held);
} // namespace DisplayAwake
