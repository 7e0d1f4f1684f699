#pragma once

#include <QString>

// One-time start-up check of the media engine: fixes the numeric locale
// that libmpv requires and creates and destroys one core.
namespace MediaEngine {
// Returns an empty string on success, else what went wrong.
QString initialize();
} // namespace MediaEngine
