#pragma once

#include <functional>

// Freed memory goes back to the system a moment after a screen that held
// much of it (a lesson's page images, players and views) is left: once per
// burst of departures, on a worker thread. Call on the application's
// thread; does nothing without an application object.
namespace FreedMemory {
void returnSoon();
// Runs on the application's thread at each return, before the memory goes
// back: what keeps memory for reuse above the allocator (the windows'
// renderers) lets it go first. One at a time; an empty one clears it.
void setReleaseFirst(std::function<void()> release);
// Returns so far in this run (tests).
int returns();
} // namespace FreedMemory
