#include "mpvvideoplayer.h"

#include "assetbundle.h"
#include "assetstream.h"
#include "mpvcore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <mpv/client.h>

#include <cstring>

namespace {

enum PropertyId : uint64_t { WidthProperty = 1, HeightProperty, PauseProperty };

// Waits for released cores' threads away from the UI thread.
QThreadPool &coreReaper()
{
    static QThreadPool reaper;
    return reaper;
}

void later(std::function<void()> call)
{
    if (call && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

std::optional<int64_t> playlistEntryOf(const mpv_event &reply)
{
    const mpv_node &result = static_cast<const mpv_event_command *>(reply.data)->result;
    if (result.format != MPV_FORMAT_NODE_MAP)
        return std::nullopt;
    for (int i = 0; i < result.u.list->num; ++i) {
        if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0
            && result.u.list->values[i].format == MPV_FORMAT_INT64)
            return result.u.list->values[i].u.int64;
    }
    return std::nullopt;
}

} // namespace

MpvVideoPlayer::MpvVideoPlayer(std::shared_ptr<const AssetBundle> bundle, QObject *parent)
    : QObject(parent), m_bundle(std::move(bundle))
{
    mpv_handle *core = MpvCore::create(m_bundle.get(), {
        {"vo", "null"},
        {"hwdec", "no"},
        // Opened paused at its start; at the end it stays on the last frame.
        {"pause", "yes"},
        {"keep-open", "yes"},
        {"idle", "yes"},
    });
    if (!core)
        return;
    m_core = core;
    mpv_observe_property(m_core, WidthProperty, "width", MPV_FORMAT_INT64);
    mpv_observe_property(m_core, HeightProperty, "height", MPV_FORMAT_INT64);
    mpv_observe_property(m_core, PauseProperty, "pause", MPV_FORMAT_FLAG);
    mpv_set_wakeup_callback(m_core, &MpvVideoPlayer::wakeUp, this);
}

MpvVideoPlayer::~MpvVideoPlayer()
{
    dispose();
}

void MpvVideoPlayer::wakeUp(void *player)
{
    // On an mpv thread; dispose() clears the callback before the player goes.
    auto *self = static_cast<MpvVideoPlayer *>(player);
    if (!self->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(self, &MpvVideoPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvVideoPlayer::open(const QString &uri, std::function<void(bool)> done)
{
    if (m_open)
        later([superseded = std::move(m_open->done)] { superseded(false); });
    m_open.reset();
    m_loadedEntry = -1;
    static const QString prefix = QStringLiteral("asset:///assets/");
    if (!m_core || !uri.startsWith(prefix) || uri.contains(QChar(0))) {
        later([done = std::move(done)] { done(false); });
        return;
    }
    const QByteArray media = AssetStream::uri(uri.mid(prefix.size())).toUtf8();
    const uint64_t ticket = m_nextTicket++;
    const char *command[] = {"loadfile", media.constData(), "replace", nullptr};
    mpv_set_property_string(m_core, "pause", "yes");
    if (mpv_command_async(m_core, ticket, command) < 0) {
        later([done = std::move(done)] { done(false); });
        return;
    }
    m_open = PendingOpen{ticket, std::move(done)};
}

void MpvVideoPlayer::pause()
{
    if (m_core)
        mpv_set_property_string(m_core, "pause", "yes");
}

void MpvVideoPlayer::play()
{
    if (m_core)
        mpv_set_property_string(m_core, "pause", "no");
}

void MpvVideoPlayer::dispose()
{
    if (!m_core)
        return;
    mpv_set_wakeup_callback(m_core, nullptr, nullptr);
    mpv_handle *core = std::exchange(m_core, nullptr);
    // The bundle goes along: the core's streams read it until destroyed.
    coreReaper().start([core, bundle = m_bundle] { mpv_terminate_destroy(core); });
    if (m_open)
        later([done = std::move(m_open->done)] { done(false); });
    m_open.reset();
}

void MpvVideoPlayer::drainEvents()
{
    m_drainQueued = false;
    const QPointer<MpvVideoPlayer> alive(this);
    while (m_core) {
        const mpv_event *event = mpv_wait_event(m_core, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handle(*event);
        // Listeners may dispose or delete the player.
        if (!alive)
            return;
    }
}

std::optional<int> MpvVideoPlayer::intProperty(const char *name) const
{
    int64_t value = 0;
    if (!m_core || mpv_get_property(m_core, name, MPV_FORMAT_INT64, &value) < 0)
        return std::nullopt;
    return int(value);
}

void MpvVideoPlayer::settle(bool loaded)
{
    later([done = std::move(m_open->done), loaded] { done(loaded); });
    m_open.reset();
}

void MpvVideoPlayer::handle(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        if (m_open && m_open->ticket == event.reply_userdata) {
            const std::optional<int64_t> entry = event.error < 0 ? std::nullopt : playlistEntryOf(event);
            if (!entry)
                return settle(false);
            m_open->entry = *entry;
            // Its file may have loaded, or ended, before the reply came.
            if (m_loadedEntry == *entry)
                settle(true);
            else if (m_endedEntry == *entry)
                settle(false);
        }
        return;
    case MPV_EVENT_START_FILE:
        m_startedEntry = static_cast<const mpv_event_start_file *>(event.data)->playlist_entry_id;
        return;
    case MPV_EVENT_FILE_LOADED:
        m_loadedEntry = m_startedEntry;
        if (m_open && m_open->entry >= 0 && m_open->entry == m_loadedEntry)
            settle(true);
        return;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        m_endedEntry = end->playlist_entry_id;
        if (m_open && end->playlist_entry_id == m_open->entry)
            return settle(false);
        if (end->reason == MPV_END_FILE_REASON_ERROR && end->playlist_entry_id == m_loadedEntry)
            emit playbackFailed();
        return;
    }
    case MPV_EVENT_PROPERTY_CHANGE:
        if (event.reply_userdata == WidthProperty || event.reply_userdata == HeightProperty) {
            emit videoSizeChanged(intProperty("width"), intProperty("height"));
        } else if (event.reply_userdata == PauseProperty) {
            const auto *property = static_cast<const mpv_event_property *>(event.data);
            const bool paused = property->format != MPV_FORMAT_FLAG || *static_cast<int *>(property->data) != 0;
            if (std::exchange(m_paused, paused) != paused)
                emit pausedChanged();
        }
        return;
    default:
        return;
    }
}
