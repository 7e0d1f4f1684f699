#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AssetBundle;
struct mpv_event;
struct mpv_handle;

// Plays the short recordings of the bundle through one mpv core that is
// created with the player and kept for its whole life. Everything runs on
// the thread that created the player; completions are always delivered from
// the event loop, never from inside play(), stop() or dispose(). They may
// arrive after the player is gone: callers guard what they capture.
// Create it after MediaEngine::initialize(): mpv needs the "C" numeric locale.
class AudioPlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
public:
    enum class Outcome {
        Started,    // its first audio has gone to the output
        Failed,     // it could not be loaded or started
        Superseded, // a later play(), stop() or dispose() took its place
    };
    using PlayDone = std::function<void(Outcome)>;

    explicit AudioPlayer(std::shared_ptr<const AssetBundle> bundle, QObject *parent = nullptr);
    ~AudioPlayer() override; // dispose()

    // False when mpv could not be set up; every play then fails.
    bool isValid() const { return m_core != nullptr; }

    // Plays <bundle>/assets/<source> from its beginning, replacing what is
    // playing. done is called exactly once.
    void play(const QString &source, PlayDone done = {});

    // Silences the player; done is called once nothing plays any more.
    void stop(std::function<void()> done = {});

    // Releases the core without waiting for it: pending completions are
    // delivered (Superseded, stops as done) and the core is destroyed on a
    // worker thread. Later calls behave as on an invalid player.
    void dispose();

    // Between the start of a recording and its end or stop.
    bool isPlaying() const { return m_playing; }

    // Seconds into the current recording, asked from the core synchronously
    // (for diagnostics and tests); nullopt when nothing is loaded.
    std::optional<double> position() const;

signals:
    void playingChanged();

private:
    struct PendingPlay {
        uint64_t ticket;
        PlayDone done;
        int64_t entry = -1; // mpv's playlist entry, once loadfile replied
    };
    // What mpv last reported about the entry it started most recently.
    struct EntryState {
        int64_t id = -1;
        bool loaded = false;
        bool restarted = false;
        bool ended = false;
    };

    static void wakeUp(void *player);
    void drainEvents();
    void handle(const mpv_event &event);
    void settlePlay(); // applies m_entry to the pending play if it is its entry
    void finishPlay(Outcome outcome);
    void finishStopsAwaitingEnd();
    static void post(std::function<void()> call);

    std::shared_ptr<const AssetBundle> m_bundle;
    mpv_handle *m_core = nullptr;
    std::atomic<bool> m_drainQueued{false};
    uint64_t m_nextTicket = 1;
    std::optional<PendingPlay> m_play;
    std::vector<std::pair<uint64_t, std::function<void()>>> m_stopsAwaitingReply;
    std::vector<std::function<void()>> m_stopsAwaitingEnd;
    EntryState m_entry;
    int64_t m_activeEntry = -1; // between its START_FILE and END_FILE
    bool m_playing = false;
};
