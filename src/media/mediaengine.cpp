#include "media/mediaengine.h"

#include "media/mpvcore.h"

#include <QtGlobal>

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
    QString problem;
    mpv_handle *core = MpvCore::createNow(nullptr, {{"vo", "null"}, {"ao", "null"}}, &problem);
    if (!core)
        return problem;
    // Never destroyed: see logOwner.
    logOwner = core;
    return {};
}

} // namespace MediaEngine
