#pragma once

#include <QString>

// libmpv is loaded when first needed, not linked: it brings some 230
// shared libraries (FFmpeg and its codecs) whose loading would otherwise
// delay every start before main() runs. The mpv functions this program
// calls are defined in mpvlibrary.cpp and forward to the loaded library,
// so code keeps calling the C API as declared in <mpv/client.h>.
namespace MpvLibrary {
// Loads the library and finds its functions, once per process; safe from
// any thread (a second caller waits for the first). Returns an empty
// string on success, else why it could not be loaded.
QString load();
} // namespace MpvLibrary
