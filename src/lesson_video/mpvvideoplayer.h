#pragma once

#include "lessonvideoviewstate.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class AssetBundle;
struct mpv_event;
struct mpv_handle;

// A lesson video on its own libmpv core, opened paused through the asset://
// protocol of the bundle ("asset:///assets/videos/a.mp4" reads
// <bundle>/assets/videos/a.mp4). An open completes once the file is loaded
// and fails when it cannot be; an error after that is reported as
// playbackFailed(). Everything runs on the creating thread, events are
// drained from the event loop, completions come later, never from inside a
// call. This core shows no picture (mpv's null video output): the view's
// render item comes on top of it.
class MpvVideoPlayer : public QObject, public LessonVideoViewState::Player
{
    Q_OBJECT
public:
    explicit MpvVideoPlayer(std::shared_ptr<const AssetBundle> bundle, QObject *parent = nullptr);
    ~MpvVideoPlayer() override; // dispose()

    bool isValid() const { return m_core != nullptr; }

    void open(const QString &uri, std::function<void(bool loaded)> done) override;
    void pause() override;
    void play();
    bool isPaused() const { return m_paused; }
    // Releases the core without waiting; a pending open fails.
    void dispose();

signals:
    void playbackFailed();
    // The picture's size, when the file tells it.
    void videoSizeChanged(std::optional<int> width, std::optional<int> height);
    void pausedChanged();

private:
    struct PendingOpen {
        uint64_t ticket;
        std::function<void(bool)> done;
        int64_t entry = -1; // once loadfile replied
    };

    static void wakeUp(void *player);
    void drainEvents();
    void handle(const mpv_event &event);
    void settle(bool loaded);
    std::optional<int> intProperty(const char *name) const;

    std::shared_ptr<const AssetBundle> m_bundle;
    mpv_handle *m_core = nullptr;
    std::atomic<bool> m_drainQueued{false};
    uint64_t m_nextTicket = 1;
    std::optional<PendingOpen> m_open;
    int64_t m_startedEntry = -1;
    int64_t m_loadedEntry = -1;
    int64_t m_endedEntry = -1;
    bool m_paused = true;
};
