#pragma once

#include <QString>

// One-time start-up of the media engine: fixes the numeric locale that
// libmpv requires, keeps the sound libraries' own printing off the console
// (the learner is told of failures where they happen), and starts the one
// core that lives for the whole run. Later calls only fix the locale.
namespace MediaEngine {
// Returns an empty string on success, else what went wrong.
QString initialize();
} // namespace MediaEngine
