#include "mediaengine.h"

#include <mpv/client.h>

#include <clocale>

namespace MediaEngine {

QString initialize()
{
    // libmpv refuses to run under a numeric locale other than "C"; the
    // application object has just set the user's.
    std::setlocale(LC_NUMERIC, "C");

    mpv_handle *core = mpv_create();
    if (!core)
        return QStringLiteral("mpv_create failed");
    mpv_set_option_string(core, "vo", "null");
    mpv_set_option_string(core, "audio-fallback-to-null", "yes");
    mpv_set_option_string(core, "load-scripts", "no");
    mpv_set_option_string(core, "ytdl", "no");
    const int status = mpv_initialize(core);
    mpv_terminate_destroy(core);
    if (status < 0)
        return QStringLiteral("mpv_initialize failed: %1").arg(QString::fromUtf8(mpv_error_string(status)));
    return {};
}

} // namespace MediaEngine
