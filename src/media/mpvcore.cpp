#include "media/mpvcore.h"

#include "media/assetstream.h"

#include <QtGlobal>

#include <mpv/client.h>

namespace MpvCore {

mpv_handle *create(const AssetBundle *bundle, std::initializer_list<std::pair<const char *, const char *>> options)
{
    mpv_handle *core = mpv_create();
    if (!core)
        return nullptr;
    const std::pair<const char *, const char *> shared[] = {
        // Without it, media fail on machines with no sound device.
        {"audio-fallback-to-null", "yes"},
#ifdef Q_OS_LINUX
        // The desktop's sound servers only: mpv's later fallbacks (SDL among
        // them) leak on every core and add nothing over the null output.
        {"ao", "pipewire,pulse,alsa"},
#endif
        {"load-scripts", "no"},
        // Nor the built-in ones: on-screen controller, overlays, console.
        {"osc", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"ytdl", "no"},
        {"sub-auto", "no"},
        {"audio-file-auto", "no"},
        {"input-default-bindings", "no"},
        {"resume-playback", "no"},
    };
    for (const auto &[name, value] : shared)
        mpv_set_option_string(core, name, value);
    for (const auto &[name, value] : options)
        mpv_set_option_string(core, name, value);
    if (mpv_initialize(core) < 0 || AssetStream::registerOn(core, bundle) < 0) {
        mpv_terminate_destroy(core);
        return nullptr;
    }
    return core;
}

} // namespace MpvCore
