#pragma once

#include <QString>

#include <optional>

class AssetBundle;
struct mpv_handle;

// The "asset://" protocol of an mpv core: asset:///<path> reads the file
// <bundle>/assets/<path>. Paths that would leave assets/ (a "..", an
// absolute path, a link pointing elsewhere) are refused.
namespace AssetStream {

// The one address of a catalog path for the players: "assets/sounds/a.ogg"
// becomes "asset:///sounds/a.ogg". One leading "assets/" goes
// (case-sensitive); a path without it is taken as inside assets/ already.
QString uri(const QString &catalogPath);

// The file an asset URI names, or nullopt when it is refused. Thread-safe.
std::optional<QString> resolve(const AssetBundle &bundle, const QString &uri);

// Registers the protocol on a core. The bundle must live until
// mpv_terminate_destroy of that core has returned. Returns an mpv error code.
int registerOn(mpv_handle *core, const AssetBundle *bundle);

} // namespace AssetStream
