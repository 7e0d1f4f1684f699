#include "media/mediaengine.h"

#include "media/mpvcore.h"
#include "media/mpvlibrary.h"
#include "threads/ownedthreadpool.h"

#include <QPromise>
#include <QtGlobal>

#ifdef Q_OS_LINUX
// alsa/error.h alone does not compile (it needs va_list from here).
#include <alsa/asoundlib.h>
#endif

#include <clocale>
#include <cstdlib>
#include <memory>
#include <mutex>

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
QString makeLogOwner()
{
    if (QString problem = MpvLibrary::load(); !problem.isEmpty())
        return problem;
    QString problem;
    if (!MpvCore::createNow(nullptr, {{"vo", "null"}, {"ao", "null"}}, &problem))
        return problem;
    return {};
}

OwnedThreadPool &checkThread()
{
    static OwnedThreadPool pool(1);
    return pool;
}

} // namespace

QFuture<QString> start()
{
    // libmpv refuses to run under a numeric locale other than "C"; the
    // application object has just set the user's.
    std::setlocale(LC_NUMERIC, "C");
    static std::once_flag started;
    static QFuture<QString> outcome;
    std::call_once(started, [] {
#ifdef Q_OS_LINUX
        snd_lib_error_set_handler(ignoreAlsaError);
        // PipeWire's client library logs to stderr (no configuration, no
        // server); a level the user set keeps its effect.
        setenv("PIPEWIRE_DEBUG", "0", 0);
#endif
        auto promise = std::make_shared<QPromise<QString>>();
        outcome = promise->future();
        promise->start();
        // Loading libmpv and its codecs takes a while: the window is built
        // meanwhile.
        checkThread().start([promise] {
            promise->addResult(makeLogOwner());
            promise->finish();
        });
    });
    return outcome;
}

QString initialize()
{
    QFuture<QString> outcome = start();
    outcome.waitForFinished();
    return outcome.result();
}

} // namespace MediaEngine
