#pragma once

#include "lesson_video/lessonvideoviewstate.h"

#include <QObject>
#include <QSizeF>
#include <QtQmlIntegration>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class AssetBundle;
class MpvCore;
struct mpv_event;
struct mpv_handle;

// A lesson video on its own mpv core (MpvCore), opened paused from a
// catalog path of the bundle ("assets/videos/a.mp4"). An open completes
// once the file is loaded and fails when it cannot be; an error after that
// is reported as playbackFailed(). Everything runs on the creating thread,
// completions come later, never from inside a call.
//
// With Output::Picture the frames go to a render context that a
// VideoSurface makes on the scene graph's thread; files are loaded only once
// it exists (outputReady()), or mpv would drop the picture for good.
// Output::None decodes without showing anything.
class MpvVideoPlayer : public QObject, public LessonVideoViewState::Player
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VideoPlayer)
    QML_UNCREATABLE("Made by the lesson video view")
    Q_PROPERTY(bool paused READ isPaused NOTIFY pausedChanged)
    // Seconds; 0 until known.
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    // 0–100.
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ isMuted WRITE setMuted NOTIFY mutedChanged)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged)
    // The picture fills the frame, cropped (otherwise it is all shown,
    // letterboxed).
    Q_PROPERTY(bool fillsFrame READ fillsFrame WRITE setFillsFrame NOTIFY fillsFrameChanged)
    // The picture is set up in the output (frames of the file are coming).
    Q_PROPERTY(bool showsPicture READ showsPicture NOTIFY showsPictureChanged)
public:
    enum class Output { None, Picture };

    // Without a core until setBundle(); an open waits for it.
    explicit MpvVideoPlayer(Output output = Output::None, QObject *parent = nullptr);
    MpvVideoPlayer(std::shared_ptr<const AssetBundle> bundle, Output output = Output::None,
                   QObject *parent = nullptr);
    ~MpvVideoPlayer() override; // dispose()

    // Makes the core on the bundle (a null one opens nothing), once; it is
    // set up off this thread and calls wait for it meanwhile.
    void setBundle(std::shared_ptr<const AssetBundle> bundle);
    // Has a core that is not known to have failed, and is not disposed.
    bool isValid() const;

    void open(const QString &path, std::function<void(bool loaded)> done) override;
    void pause() override;
    Q_INVOKABLE void play();
    // Plays from the start again once the end was reached.
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void seekTo(double seconds);
    Q_INVOKABLE void seekBy(double seconds);
    // Releases the core without waiting; a pending open fails.
    void dispose();

    bool isPaused() const { return m_paused; }
    double position() const { return m_position; }
    double duration() const { return m_duration; }
    double volume() const { return m_volume; }
    void setVolume(double volume);
    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    double speed() const { return m_speed; }
    void setSpeed(double speed);
    bool fillsFrame() const { return m_fillsFrame; }
    void setFillsFrame(bool fills);
    bool showsPicture() const { return m_showsPicture; }
    // The frame the picture is drawn in, for filling it.
    void setFrameSize(QSizeF size);

    // For the render context: the core, kept alive as long as it is held
    // (the context must go first). Null until coreReady() and once disposed.
    std::shared_ptr<mpv_handle> sharedCore() const;
    // A render context exists: a waiting open goes ahead (and a file open
    // when a new context replaces an old one is opened again for it).
    void outputReady();

signals:
    // sharedCore() is there to render from.
    void coreReady();
    void playbackFailed();
    // The picture's size, when the file tells it.
    void videoSizeChanged(std::optional<int> width, std::optional<int> height);
    void pausedChanged();
    void positionChanged();
    void durationChanged();
    void volumeChanged();
    void mutedChanged();
    void speedChanged();
    void fillsFrameChanged();
    void showsPictureChanged();

private:
    struct PendingOpen {
        uint64_t ticket;
        std::function<void(bool)> done;
        QByteArray media;
        int64_t entry = -1; // once loadfile replied
    };

    void load();
    void loadReplied(uint64_t ticket, int error, int64_t entry);
    void handle(const mpv_event &event);
    void propertyChanged(uint64_t id, const void *property);
    void settle(bool loaded);
    void applyFit();
    void set(const char *property, QByteArray value);

    MpvCore *m_core = nullptr; // a child, released by dispose()
    bool m_disposed = false;
    Output m_output;
    bool m_waitsForOutput = false;
    uint64_t m_nextTicket = 1;
    QByteArray m_media; // the address last loaded
    std::optional<PendingOpen> m_open;
    int64_t m_startedEntry = -1;
    int64_t m_loadedEntry = -1;
    int64_t m_endedEntry = -1;
    bool m_paused = true;
    bool m_atEnd = false;
    double m_position = 0;
    double m_duration = 0;
    double m_volume = 100;
    bool m_muted = false;
    double m_speed = 1;
    bool m_fillsFrame = false;
    bool m_showsPicture = false;
    QSizeF m_frameSize;
    std::optional<int> m_videoWidth;
    std::optional<int> m_videoHeight;
    double m_zoom = 0;
};
