#pragma once

#include <QFuture>
#include <QString>

// One-time start-up of the media engine: fixes the numeric locale that
// libmpv requires, keeps the sound libraries' own printing off the console
// (the learner is told of failures where they happen), loads libmpv and
// starts the one core that lives for the whole run.
namespace MediaEngine {
// Begins the check on a worker thread and returns its outcome: an empty
// string on success, else what went wrong. Every call returns the same
// outcome; each fixes the locale on the calling thread.
QFuture<QString> start();
// The same, waited for: for programs that need the engine at once.
QString initialize();
} // namespace MediaEngine
