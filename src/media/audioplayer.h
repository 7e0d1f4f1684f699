#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AssetBundle;
class MpvCore;
struct mpv_event;

// Plays the short recordings of the bundle through one mpv core that is
// made with the player's bundle and kept for the player's whole life.
// Everything runs on the thread that created the player; completions are
// always delivered from the event loop, never from inside play(), stop() or
// dispose(). They may arrive after the player is gone: callers guard what
// they capture.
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

    // Without a bundle until setBundle(): plays fail, stops complete.
    explicit AudioPlayer(QObject *parent = nullptr);
    AudioPlayer(std::shared_ptr<const AssetBundle> bundle, QObject *parent = nullptr);
    ~AudioPlayer() override; // dispose()

    // Makes the core on the bundle (a null one opens nothing), once; the
    // core is set up off this thread and calls wait for it meanwhile.
    void setBundle(std::shared_ptr<const AssetBundle> bundle);

    // False before setBundle(), once mpv could not be set up, and once
    // disposed; every play then fails.
    bool isValid() const;

    // Plays a catalog path ("assets/sounds/a.ogg") from its beginning,
    // replacing what is playing. done is called exactly once.
    void play(const QString &path, PlayDone done = {});

    // Silences the player; done is called once nothing plays any more.
    void stop(std::function<void()> done = {});

    // Releases the core without waiting for it: pending completions are
    // delivered (Superseded, stops as done) and the core is destroyed on a
    // worker thread. Later calls behave as on an invalid player.
    void dispose();

    // Between the start of a recording and its end or stop.
    bool isPlaying() const { return m_playing; }

    // Seconds into the current recording as mpv last reported them; nullopt
    // when nothing is loaded or no time was reported yet.
    std::optional<double> position() const { return m_position; }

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

    void handle(const mpv_event &event);
    void playReplied(uint64_t ticket, int error, int64_t entry);
    void stopReplied(uint64_t ticket);
    void settlePlay(); // applies m_entry to the pending play if it is its entry
    void finishPlay(Outcome outcome);
    void finishStopsAwaitingEnd();
    void supersedePlay();
    static void post(std::function<void()> call);

    MpvCore *m_core = nullptr; // a child, released by dispose()
    bool m_disposed = false;
    uint64_t m_nextTicket = 1;
    std::optional<PendingPlay> m_play;
    std::vector<std::pair<uint64_t, std::function<void()>>> m_stopsAwaitingReply;
    std::vector<std::function<void()>> m_stopsAwaitingEnd;
    EntryState m_entry;
    int64_t m_activeEntry = -1; // between its START_FILE and END_FILE
    bool m_playing = false;
    std::optional<double> m_position;
};
