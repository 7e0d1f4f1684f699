#include "media/mediaengine.h"

#include <QtGlobal>

#include <mpv/client.h>

#ifdef Q_OS_LINUX
// alsa/error.h alone does not compile (it needs va_list from here).
#include <alsa/asoundlib.h>
#endif

#include <clocale>
#include <cstdlib>

namespace MediaEngine {

namespace {

#ifdef Q_OS_LINUX
// ALSA writes a missing card or device to stderr besides telling mpv, which
// then tries its next output.
void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}
#endif

// FFmpeg's messages go to the oldest mpv core still alive, and to stderr
// when the core that took them is destroyed while others run. This one lives
// for the whole run and takes them all (into mpv's log, which is off).
mpv_handle *logOwner = nullptr;

} // namespace

QString initialize()
{
    // libmpv refuses to run under a numeric locale other than "C"; the
    // application object has just set the user's.
    std::setlocale(LC_NUMERIC, "C");
    if (logOwner)
        return {};
#ifdef Q_OS_LINUX
    snd_lib_error_set_handler(ignoreAlsaError);
    // PipeWire's client library logs to stderr (no configuration, no
    // server); a level the user set keeps its effect.
    setenv("PIPEWIRE_DEBUG", "0", 0);
#endif
    mpv_handle *core = mpv_create();
    if (!core)
        return QStringLiteral("mpv_create failed");
    mpv_set_option_string(core, "vo", "null");
    mpv_set_option_string(core, "ao", "null");
    mpv_set_option_string(core, "audio-fallback-to-null", "yes");
    mpv_set_option_string(core, "load-scripts", "no");
    mpv_set_option_string(core, "ytdl", "no");
    const int status = mpv_initialize(core);
    if (status < 0) {
        mpv_terminate_destroy(core);
        return QStringLiteral("mpv_initialize failed: %1").arg(QString::fromUtf8(mpv_error_string(status)));
    }
    // Never destroyed: see logOwner.
    logOwner = core;
    return {};
}

} // namespace MediaEngine
