#pragma once

// Freed memory goes back to the system a moment after a screen that held
// much of it (a lesson's page images, players and views) is left: once per
// burst of departures, on a worker thread. Call on the application's
// thread; does nothing without an application object.
namespace FreedMemory {
void returnSoon();
} // namespace FreedMemory
