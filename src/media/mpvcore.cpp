#include "media/mpvcore.h"

#include "media/assetstream.h"
#include "media/mediaengine.h"

#include "threads/ownedthreadpool.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <mpv/client.h>

#include <cstring>

namespace {

// Creates and destroys cores away from their owners' thread: both wait for
// mpv's own threads. Joined when the application object goes, so no core
// outlives it.
OwnedThreadPool &workers()
{
    static OwnedThreadPool pool;
    return pool;
}

std::atomic<int> liveCount{0};

void destroy(mpv_handle *core)
{
    mpv_terminate_destroy(core);
    --liveCount;
}

const std::pair<const char *, const char *> sharedOptions[] = {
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

mpv_handle *make(const AssetBundle *bundle, const MpvCore::Options &options, QString *problem)
{
    mpv_handle *core = mpv_create();
    if (!core) {
        *problem = QStringLiteral("mpv_create failed");
        return nullptr;
    }
    ++liveCount;
    for (const auto &[name, value] : sharedOptions)
        mpv_set_option_string(core, name, value);
    for (const auto &[name, value] : options)
        mpv_set_option_string(core, name.constData(), value.constData());
    if (const int status = mpv_initialize(core); status < 0) {
        *problem = QStringLiteral("mpv_initialize failed: %1").arg(QString::fromUtf8(mpv_error_string(status)));
        destroy(core);
        return nullptr;
    }
    if (const int status = AssetStream::registerOn(core, bundle); status < 0) {
        *problem = QStringLiteral("asset stream: %1").arg(QString::fromUtf8(mpv_error_string(status)));
        destroy(core);
        return nullptr;
    }
    return core;
}

int64_t playlistEntryOf(const mpv_event &reply)
{
    const mpv_node &result = static_cast<const mpv_event_command *>(reply.data)->result;
    if (result.format != MPV_FORMAT_NODE_MAP)
        return -1;
    for (int i = 0; i < result.u.list->num; ++i) {
        if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0
            && result.u.list->values[i].format == MPV_FORMAT_INT64)
            return result.u.list->values[i].u.int64;
    }
    return -1;
}

} // namespace

MpvCore::MpvCore(std::shared_ptr<const AssetBundle> bundle, Options options, std::vector<Observed> observed,
                 EventHandler handler, QObject *parent)
    : QObject(parent), m_bundle(std::move(bundle)), m_handler(std::move(handler))
{
    // The first player of a run loads libmpv; on this thread, which fixes
    // the locale, while its worker waits for the load.
    QFuture<QString> engine = MediaEngine::start();
    // Made here, on the owner's thread; the worker only copies it.
    const QPointer<MpvCore> owner(this);
    workers().start([owner, engine, bundle = m_bundle, options = std::move(options),
                     observed = std::move(observed)]() mutable {
        engine.waitForFinished();
        QString problem = engine.result();
        std::shared_ptr<mpv_handle> handle;
        if (mpv_handle *core = problem.isEmpty() ? make(bundle.get(), options, &problem) : nullptr) {
            for (const Observed &property : observed)
                mpv_observe_property(core, property.id, property.name, mpv_format(property.format));
            // The last holder (the owner or a render context) lets it go;
            // its streams read the bundle until it is destroyed.
            handle = std::shared_ptr<mpv_handle>(core, [bundle](mpv_handle *released) {
                workers().start([released, bundle] { destroy(released); });
            });
        }
        // Owners live on the application's thread.
        if (QCoreApplication *application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, [owner, handle] {
                if (owner)
                    owner->created(handle);
            }, Qt::QueuedConnection);
    });
}

MpvCore::~MpvCore()
{
    release();
}

mpv_handle *MpvCore::createNow(const AssetBundle *bundle, const Options &options, QString *problem)
{
    return make(bundle, options, problem);
}

void MpvCore::destroyNow(mpv_handle *core)
{
    if (core)
        destroy(core);
}

int MpvCore::liveCores()
{
    return liveCount;
}

void MpvCore::wakeUp(void *core)
{
    // On an mpv thread, under mpv's wakeup lock: release() clears the
    // callback before the object can go, so it is alive here.
    auto *self = static_cast<MpvCore *>(core);
    if (!self->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(self, &MpvCore::drainEvents, Qt::QueuedConnection);
}

void MpvCore::created(std::shared_ptr<mpv_handle> handle)
{
    // Released meanwhile: the handle goes with this call.
    if (m_state != State::Creating)
        return;
    std::vector<Call> waiting = std::exchange(m_waiting, {});
    if (!handle) {
        m_state = State::Failed;
        const QPointer<MpvCore> alive(this);
        for (Call &call : waiting) {
            if (call.done)
                call.done(Reply{MPV_ERROR_UNINITIALIZED});
            if (!alive || m_state != State::Failed)
                return;
        }
        return;
    }
    m_handle = std::move(handle);
    m_state = State::Ready;
    mpv_set_wakeup_callback(m_handle.get(), &MpvCore::wakeUp, this);
    for (Call &call : waiting)
        send(std::move(call));
    // Events that came before the callback was set.
    wakeUp(this);
    emit ready();
}

void MpvCore::command(QByteArrayList arguments, ReplyDone done)
{
    send(Call{std::move(arguments), false, std::move(done)});
}

void MpvCore::setProperty(const char *name, QByteArray value, ReplyDone done)
{
    send(Call{{QByteArray(name), std::move(value)}, true, std::move(done)});
}

void MpvCore::send(Call call)
{
    if (m_state == State::Creating) {
        m_waiting.push_back(std::move(call));
        return;
    }
    if (m_state != State::Ready)
        return answerLater(std::move(call.done), MPV_ERROR_UNINITIALIZED);
    const uint64_t ticket = call.done ? m_nextTicket++ : 0;
    int status = 0;
    if (call.isProperty) {
        char *value = call.arguments[1].data();
        status = mpv_set_property_async(m_handle.get(), ticket, call.arguments[0].constData(), MPV_FORMAT_STRING,
                                        &value);
    } else {
        std::vector<const char *> arguments;
        for (const QByteArray &argument : call.arguments)
            arguments.push_back(argument.constData());
        arguments.push_back(nullptr);
        status = mpv_command_async(m_handle.get(), ticket, arguments.data());
    }
    if (status < 0)
        return answerLater(std::move(call.done), status);
    if (call.done)
        m_replies.emplace_back(ticket, std::move(call.done));
}

void MpvCore::answerLater(ReplyDone done, int error)
{
    if (done)
        QMetaObject::invokeMethod(this, [done = std::move(done), error] { done(Reply{error}); },
                                  Qt::QueuedConnection);
}

void MpvCore::release()
{
    if (m_state == State::Released)
        return;
    m_state = State::Released;
    m_waiting.clear();
    m_replies.clear();
    if (m_handle) {
        // Returns once no wakeup call is running, and none follows.
        mpv_set_wakeup_callback(m_handle.get(), nullptr, nullptr);
        m_handle.reset();
    }
}

void MpvCore::drainEvents()
{
    m_drainQueued = false;
    const QPointer<MpvCore> alive(this);
    // Held here so that an event's memory lasts while it is handled, even
    // when a handler releases the core or deletes its owner.
    const std::shared_ptr<mpv_handle> handle = m_handle;
    while (handle) {
        const mpv_event *event = mpv_wait_event(handle.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        deliver(*event);
        if (!alive || m_handle != handle)
            return;
    }
}

void MpvCore::deliver(const mpv_event &event)
{
    if (event.event_id == MPV_EVENT_COMMAND_REPLY || event.event_id == MPV_EVENT_SET_PROPERTY_REPLY) {
        for (auto it = m_replies.begin(); it != m_replies.end(); ++it) {
            if (it->first != event.reply_userdata)
                continue;
            const ReplyDone done = std::move(it->second);
            m_replies.erase(it);
            Reply reply{event.error};
            if (event.event_id == MPV_EVENT_COMMAND_REPLY && event.error >= 0)
                reply.playlistEntry = playlistEntryOf(event);
            done(reply);
            return;
        }
        return;
    }
    // A copy: the handler may delete its owner, and this object with it.
    if (const EventHandler handler = m_handler)
        handler(event);
}
