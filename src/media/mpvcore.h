#pragma once

#include <initializer_list>
#include <utility>

class AssetBundle;
struct mpv_handle;

namespace MpvCore {

// A core with the options every player of the application shares (no
// scripts, no network lookups, no files found beside the media, a silent
// output when there is no sound device) and the given ones, initialised
// and reading the bundle through asset://. Null when mpv cannot be set up.
// The bundle must outlive the core.
mpv_handle *create(const AssetBundle *bundle, std::initializer_list<std::pair<const char *, const char *>> options);

} // namespace MpvCore
