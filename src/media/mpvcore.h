#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AssetBundle;
struct mpv_event;
struct mpv_handle;

// The one wrapper of a libmpv core. It is created on a worker thread with
// the options every player shares (no scripts, no network lookups, no files
// found beside the media, a silent output when there is no sound device)
// and the player's own, reads the bundle through asset://, and is destroyed
// on a worker thread too: nothing here waits for mpv on the owner's thread.
// Calls made while it is being created wait and go out in order once it is
// ready; when it cannot be created they are answered with an error.
// Events are drained on the owner's thread from the event loop; replies and
// events are never delivered from inside a call.
class MpvCore : public QObject
{
    Q_OBJECT
public:
    using Options = std::vector<std::pair<QByteArray, QByteArray>>;
    // A property to observe: its changes come as MPV_EVENT_PROPERTY_CHANGE
    // events whose reply_userdata is the id.
    struct Observed {
        uint64_t id;
        const char *name;
        int format; // an mpv_format
    };
    struct Reply {
        int error = 0;            // an mpv error code, below 0 on failure
        int64_t playlistEntry = -1; // what a loadfile added, when it did
    };
    using ReplyDone = std::function<void(const Reply &)>;
    using EventHandler = std::function<void(const mpv_event &)>;

    enum class State { Creating, Ready, Failed, Released };

    // Starts creating the core; the bundle is kept until the core is
    // destroyed (its streams read it until then). A null bundle opens
    // nothing.
    MpvCore(std::shared_ptr<const AssetBundle> bundle, Options options, std::vector<Observed> observed,
            EventHandler handler, QObject *parent = nullptr);
    ~MpvCore() override; // release()

    State state() const { return m_state; }

    // mpv's command, e.g. {"loadfile", uri, "replace"}.
    void command(QByteArrayList arguments, ReplyDone done = {});
    // A property set from its text form (numbers in the "C" locale).
    void setProperty(const char *name, QByteArray value, ReplyDone done = {});

    // No events or replies any more; the core goes once nobody holds it.
    void release();

    // The core for a render context, which must be freed before the last
    // holder lets go. Null until ready and once released.
    std::shared_ptr<mpv_handle> shared() const { return m_handle; }

    // A core made at once on the calling thread with the shared options and
    // the given ones, which the caller owns: the media engine's check at
    // start-up, and measurements of mpv alone. Null with the reason in
    // *problem when mpv cannot be set up. The bundle (may be null) must
    // outlive the core.
    static mpv_handle *createNow(const AssetBundle *bundle, const Options &options, QString *problem);
    // Destroys a core from createNow, waiting for mpv's threads.
    static void destroyNow(mpv_handle *core);

    // Cores made here and not yet destroyed, on any thread: measurements
    // and tests of their lifetime read it.
    static int liveCores();

signals:
    // The core exists: shared() is set.
    void ready();

private:
    struct Call {
        QByteArrayList arguments; // a command, or the name and value of a property
        bool isProperty = false;
        ReplyDone done;
    };

    static void wakeUp(void *core);
    void created(std::shared_ptr<mpv_handle> handle);
    void send(Call call);
    void answerLater(ReplyDone done, int error);
    void drainEvents();
    void deliver(const mpv_event &event);

    std::shared_ptr<const AssetBundle> m_bundle;
    EventHandler m_handler;
    State m_state = State::Creating;
    std::shared_ptr<mpv_handle> m_handle;
    std::vector<Call> m_waiting;
    std::vector<std::pair<uint64_t, ReplyDone>> m_replies;
    uint64_t m_nextTicket = 1;
    std::atomic<bool> m_drainQueued{false};
};
