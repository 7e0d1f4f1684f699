#pragma once

#include <QFuture>
#include <QString>

// One-time start-up of the media engine: fixes the numeric locale that
// libmpv requires, keeps the sound libraries' own printing off the console
// (the learner is told of failures where they happen), loads libmpv and
// starts the one core that lives for the whole run. Every player starts it
// before its first core, so a run that plays nothing never loads libmpv.
namespace MediaEngine {
// Begins the start-up on a worker thread and returns its outcome: an empty
// string on success, else what went wrong. Every call returns the same
// outcome; each fixes the locale on the calling thread.
QFuture<QString> start();
// The same, waited for: for programs that need the engine at once.
QString initialize();

// The check the application passes before it shows its window, made by
// the helper program in a process of its own (on another processor, and
// without this process's loader waiting for libmpv's libraries); its
// outcome as start() gives it. Without the helper, start() itself. Every
// call returns the same outcome.
QFuture<QString> checkApart();
// Where that helper is: beside this program, else in the installed helper
// folder; empty when neither holds it.
QString helperProgram();
} // namespace MediaEngine
