#include "media/audioplayer.h"

#include "catalog/assetbundle.h"
#include "media/assetstream.h"
#include "media/mpvcore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <mpv/client.h>

#include <cstring>
#include <utility>

namespace {

// Destroys released cores off the UI thread: mpv_terminate_destroy waits for
// the core's threads. The pool is joined at exit, so no core outlives the run.
QThreadPool &reaper()
{
    static QThreadPool pool;
    return pool;
}

std::optional<int64_t> entryIdOf(const mpv_node &result)
{
    if (result.format != MPV_FORMAT_NODE_MAP)
        return std::nullopt;
    const mpv_node_list *map = result.u.list;
    for (int i = 0; i < map->num; ++i) {
        if (std::strcmp(map->keys[i], "playlist_entry_id") == 0
            && map->values[i].format == MPV_FORMAT_INT64)
            return map->values[i].u.int64;
    }
    return std::nullopt;
}

} // namespace

AudioPlayer::AudioPlayer(std::shared_ptr<const AssetBundle> bundle, QObject *parent)
    : QObject(parent)
    , m_bundle(std::move(bundle))
{
    mpv_handle *core = MpvCore::create(m_bundle.get(), {
        {"vid", "no"},
        {"audio-display", "no"},
        {"idle", "yes"},
        {"keep-open", "no"},
    });
    if (!core)
        return;
    m_core = core;
    mpv_set_wakeup_callback(m_core, &AudioPlayer::wakeUp, this);
}

AudioPlayer::~AudioPlayer()
{
    dispose();
}

void AudioPlayer::wakeUp(void *player)
{
    // Runs on an mpv thread, under mpv's wakeup lock: dispose() clears the
    // callback before the player can go, so the player is alive here.
    auto *self = static_cast<AudioPlayer *>(player);
    if (!self->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(self, &AudioPlayer::drainEvents, Qt::QueuedConnection);
}

void AudioPlayer::play(const QString &source, PlayDone done)
{
    if (m_play)
        post([superseded = std::move(m_play->done)] { if (superseded) superseded(Outcome::Superseded); });
    m_play.reset();
    const auto fail = [&done] { post([done = std::move(done)] { if (done) done(Outcome::Failed); }); };
    // A NUL would cut the path short on its way to mpv.
    if (!m_core || source.contains(QChar(0)))
        return fail();
    const uint64_t ticket = m_nextTicket++;
    const QByteArray uri = AssetStream::uri(source).toUtf8();
    const char *command[] = {"loadfile", uri.constData(), "replace", nullptr};
    if (mpv_command_async(m_core, ticket, command) < 0)
        return fail();
    m_play = PendingPlay{ticket, std::move(done)};
}

void AudioPlayer::stop(std::function<void()> done)
{
    if (m_play)
        post([superseded = std::move(m_play->done)] { if (superseded) superseded(Outcome::Superseded); });
    m_play.reset();
    const uint64_t ticket = m_nextTicket++;
    const char *command[] = {"stop", nullptr};
    if (!m_core || mpv_command_async(m_core, ticket, command) < 0)
        return post(std::move(done));
    m_stopsAwaitingReply.emplace_back(ticket, std::move(done));
}

void AudioPlayer::dispose()
{
    if (!m_core)
        return;
    // Returns once no wakeup call is running, and none follows.
    mpv_set_wakeup_callback(m_core, nullptr, nullptr);
    mpv_handle *core = std::exchange(m_core, nullptr);
    // The bundle goes along: the core's streams read it until destroyed.
    reaper().start([core, bundle = m_bundle] { mpv_terminate_destroy(core); });

    if (m_play)
        post([superseded = std::move(m_play->done)] { if (superseded) superseded(Outcome::Superseded); });
    m_play.reset();
    for (auto &[ticket, done] : m_stopsAwaitingReply)
        post(std::move(done));
    m_stopsAwaitingReply.clear();
    finishStopsAwaitingEnd();
    m_entry = {};
    m_activeEntry = -1;
    if (std::exchange(m_playing, false))
        emit playingChanged();
}

std::optional<double> AudioPlayer::position() const
{
    double seconds = 0;
    if (!m_core || mpv_get_property(m_core, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return std::nullopt;
    return seconds;
}

void AudioPlayer::drainEvents()
{
    m_drainQueued = false;
    const QPointer<AudioPlayer> alive(this);
    while (m_core) {
        const mpv_event *event = mpv_wait_event(m_core, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        const bool wasPlaying = m_playing;
        handle(*event);
        // Listeners may dispose or delete the player.
        if (wasPlaying != m_playing)
            emit playingChanged();
        if (!alive)
            return;
    }
}

void AudioPlayer::handle(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY: {
        if (m_play && m_play->ticket == event.reply_userdata) {
            const std::optional<int64_t> entry =
                event.error < 0 ? std::nullopt : entryIdOf(static_cast<const mpv_event_command *>(event.data)->result);
            if (!entry)
                return finishPlay(Outcome::Failed);
            m_play->entry = *entry;
            settlePlay(); // its events may have come first
            return;
        }
        for (auto it = m_stopsAwaitingReply.begin(); it != m_stopsAwaitingReply.end(); ++it) {
            if (it->first != event.reply_userdata)
                continue;
            // The stopped file still ends with an END_FILE: silence comes then.
            if (m_activeEntry >= 0)
                m_stopsAwaitingEnd.push_back(std::move(it->second));
            else
                post(std::move(it->second));
            m_stopsAwaitingReply.erase(it);
            return;
        }
        return;
    }
    case MPV_EVENT_START_FILE: {
        const auto *start = static_cast<const mpv_event_start_file *>(event.data);
        m_activeEntry = start->playlist_entry_id;
        m_entry = EntryState{start->playlist_entry_id};
        return;
    }
    case MPV_EVENT_FILE_LOADED:
        if (m_activeEntry >= 0 && m_entry.id == m_activeEntry)
            m_entry.loaded = true;
        return;
    case MPV_EVENT_PLAYBACK_RESTART:
        // Sent once the first audio goes out after loading (and after seeks).
        if (m_entry.loaded && m_entry.id == m_activeEntry && !m_entry.ended) {
            m_entry.restarted = true;
            m_playing = true;
            settlePlay();
        }
        return;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        if (end->playlist_entry_id == m_entry.id) {
            m_entry.ended = true;
            settlePlay();
        }
        if (end->playlist_entry_id == m_activeEntry) {
            m_activeEntry = -1;
            m_playing = false;
            finishStopsAwaitingEnd();
        }
        return;
    }
    default:
        return;
    }
}

void AudioPlayer::settlePlay()
{
    if (!m_play || m_play->entry < 0 || m_play->entry != m_entry.id)
        return;
    // An end before the start means it never played, whatever the reason.
    if (m_entry.restarted)
        finishPlay(Outcome::Started);
    else if (m_entry.ended)
        finishPlay(Outcome::Failed);
}

void AudioPlayer::finishPlay(Outcome outcome)
{
    post([done = std::move(m_play->done), outcome] { if (done) done(outcome); });
    m_play.reset();
}

void AudioPlayer::finishStopsAwaitingEnd()
{
    for (auto &done : m_stopsAwaitingEnd)
        post(std::move(done));
    m_stopsAwaitingEnd.clear();
}

void AudioPlayer::post(std::function<void()> call)
{
    if (!call)
        return;
    // Delivered by the application so that completions outlive the player.
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
}
