/*
 * Matches play and stop requests with the replies and events that mpv sends back separately.
 * play() and stop() take a ticket and send a command; the reply finds its request by that ticket,
 * and a play then also learns its playlist entry. Events update m_entry and m_activeEntry, and
 * settlePlay() joins the two sides whichever comes first. Completions leave through post(), so
 * callers' code never runs in the middle of a state change.
 */
#include "media/audioplayer.h"

#include "catalog/assetbundle.h"
#include "media/assetstream.h"
#include "media/mpvcore.h"

#include <QCoreApplication>

#include <mpv/client.h>

#include <utility>

namespace {

// Tags the observed time-pos property, so that handle() can recognise its change events.
constexpr uint64_t positionProperty = 1;

} // namespace

AudioPlayer::AudioPlayer(QObject *parent) : QObject(parent) {}

AudioPlayer::AudioPlayer(std::shared_ptr<const AssetBundle> bundle, QObject *parent) : QObject(parent)
{
    setBundle(std::move(bundle));
}

AudioPlayer::~AudioPlayer()
{
    dispose();
}

void AudioPlayer::setBundle(std::shared_ptr<const AssetBundle> bundle)
{
    // A second call is ignored, even with another bundle, and a disposed player never gets a new
    // core.
    if (m_core || m_disposed)
        return;
    const MpvCore::Options options = {
        {"vid", "no"},
        {"audio-display", "no"},
        {"idle", "yes"},
        {"keep-open", "no"},
    };
    m_core = new MpvCore(std::move(bundle), options, {{positionProperty, "time-pos", MPV_FORMAT_DOUBLE}},
                         [this](const mpv_event &event) {
                             // handle() changes m_playing without emitting. The signal goes out
                             // here, after the whole event is applied, and no member is touched
                             // after it.
                             const bool wasPlaying = m_playing;
                             handle(event);
                             // Listeners may dispose or delete the player.
                             if (wasPlaying != m_playing)
                                 emit playingChanged();
                         },
                         this);
}

bool AudioPlayer::isValid() const
{
    return m_core && m_core->state() != MpvCore::State::Failed && m_core->state() != MpvCore::State::Released;
}

void AudioPlayer::supersedePlay()
{
    // Moving the callback out leaves m_play still engaged, so the reset below is what ends the
    // pending play.
    if (m_play)
        post([superseded = std::move(m_play->done)] { if (superseded) superseded(Outcome::Superseded); });
    m_play.reset();
}

void AudioPlayer::play(const QString &path, PlayDone done)
{
    // Comes before the validity check, so a play that fails at once still supersedes the one
    // before it.
    supersedePlay();
    // A NUL would cut the path short on its way to mpv.
    if (!isValid() || path.contains(QChar(0)))
        return post([done = std::move(done)] { if (done) done(Outcome::Failed); });
    // Play A takes ticket 1 and play B ticket 2. A's late reply then finds ticket 2 in m_play and
    // is dropped, so it cannot settle B.
    const uint64_t ticket = m_nextTicket++;
    m_play = PendingPlay{ticket, std::move(done)};
    m_core->command({"loadfile", AssetStream::uri(path).toUtf8(), "replace"},
                    [this, ticket](const MpvCore::Reply &reply) {
                        playReplied(ticket, reply.error, reply.playlistEntry);
                    });
}

void AudioPlayer::stop(std::function<void()> done)
{
    supersedePlay();
    if (!isValid())
        return post(std::move(done));
    const uint64_t ticket = m_nextTicket++;
    m_stopsAwaitingReply.emplace_back(ticket, std::move(done));
    m_core->command({"stop"}, [this, ticket](const MpvCore::Reply &) { stopReplied(ticket); });
}

void AudioPlayer::dispose()
{
    // Set first so that setBundle() refuses from here on. The signal comes last, when the state is
    // already cleared, because a listener may delete the player.
    m_disposed = true;
    if (m_core)
        m_core->release();
    supersedePlay();
    for (auto &[ticket, done] : m_stopsAwaitingReply)
        post(std::move(done));
    m_stopsAwaitingReply.clear();
    finishStopsAwaitingEnd();
    m_entry = {};
    m_activeEntry = -1;
    m_position.reset();
    if (std::exchange(m_playing, false))
        emit playingChanged();
}

void AudioPlayer::playReplied(uint64_t ticket, int error, int64_t entry)
{
    if (!m_play || m_play->ticket != ticket)
        return;
    if (error < 0 || entry < 0)
        return finishPlay(Outcome::Failed);
    m_play->entry = entry;
    settlePlay(); // its events may have come first
}

// A stop can wait in two stages: for the command's reply, then for the end of the file still
// active. With no active file the reply alone completes it.
void AudioPlayer::stopReplied(uint64_t ticket)
{
    for (auto it = m_stopsAwaitingReply.begin(); it != m_stopsAwaitingReply.end(); ++it) {
        if (it->first != ticket)
            continue;
        // The stopped file still ends with an END_FILE: silence comes then.
        if (m_activeEntry >= 0)
            m_stopsAwaitingEnd.push_back(std::move(it->second));
        else
            post(std::move(it->second));
        m_stopsAwaitingReply.erase(it);
        return;
    }
}

void AudioPlayer::handle(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE: {
        const auto *start = static_cast<const mpv_event_start_file *>(event.data);
        m_activeEntry = start->playlist_entry_id;
        // A fresh state drops the previous entry's flags, which would otherwise settle the new
        // play.
        m_entry = EntryState{start->playlist_entry_id};
        m_position.reset();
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
        // m_entry keeps its id and flags after the end, while m_activeEntry is cleared below. If
        // entry 5 ends before its loadfile reply is handled, the reply still finds ended set and
        // reports Failed.
        if (end->playlist_entry_id == m_entry.id) {
            m_entry.ended = true;
            settlePlay();
        }
        if (end->playlist_entry_id == m_activeEntry) {
            m_activeEntry = -1;
            m_playing = false;
            m_position.reset();
            finishStopsAwaitingEnd();
        }
        return;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        if (event.reply_userdata != positionProperty)
            return;
        // Only the recording between its start and its end has a time.
        if (m_activeEntry >= 0 && property->format == MPV_FORMAT_DOUBLE)
            m_position = *static_cast<const double *>(property->data);
        else
            m_position.reset();
        return;
    }
    default:
        return;
    }
}

void AudioPlayer::settlePlay()
{
    // Both ids start at -1, so the test for a negative entry keeps a play without a reply from
    // matching an m_entry that was never filled.
    if (!m_play || m_play->entry < 0 || m_play->entry != m_entry.id)
        return;
    // An end before the start means it never played, whatever the reason.
    if (m_entry.restarted)
        finishPlay(Outcome::Started);
    else if (m_entry.ended)
        finishPlay(Outcome::Failed);
}

// Needs a pending play: m_play is read unchecked, and both callers test it first.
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
