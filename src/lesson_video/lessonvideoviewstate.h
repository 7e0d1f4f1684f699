#pragma once

#include "catalog/coursemodel.h"
#include "catalog/qmlassets.h"
#include "fullscreen/fullscreenpresentation.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QWindow>
#include <QtQmlIntegration>

#include <functional>
#include <memory>
#include <optional>

class MpvVideoPlayer;
Q_MOC_INCLUDE("mpvvideoplayer.h")
class WakeLock;

// What one lesson video view remembers: whether it is opening, the error
// that replaces the video, and the picture's proportions. Opens are
// numbered: only the latest attempt may clear the progress or set the
// error, and the view's end advances the number so that nothing answers
// into it. Player errors at any time show the error view.
//
// Made from QML, it owns a libmpv player showing pictures (on the bundle of
// its assets, given before the component completes), pauses it when
// the application goes inactive, hidden or suspended (never resuming it),
// keeps the display awake while it plays, and switches the window around
// the fullscreen page.
class LessonVideoViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The run's assets, whose bundle the player reads.
    Q_PROPERTY(QmlAssets *assets READ assets WRITE setAssets NOTIFY assetsChanged)
    Q_PROPERTY(LessonVideo video READ video WRITE setVideo NOTIFY videoChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    // The localised error text, or empty.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY changed)
    // Null for a state made on another player (tests).
    Q_PROPERTY(MpvVideoPlayer *player READ videoPlayer CONSTANT)
    // The display is asked to stay awake (a video plays).
    Q_PROPERTY(bool keepsDisplayAwake READ keepsDisplayAwake NOTIFY keepsDisplayAwakeChanged)
    // The fullscreen page is open.
    Q_PROPERTY(bool fullscreen READ isFullscreen NOTIFY fullscreenChanged)
public:
    // What the view needs of a player. Completions and events arrive later,
    // from the event loop.
    class Player
    {
    public:
        virtual ~Player() = default;
        // Opens a catalog path without playing; done(true) once loaded,
        // done(false) when it cannot be.
        virtual void open(const QString &path, std::function<void(bool loaded)> done) = 0;
        virtual void pause() = 0;
    };

    // On a libmpv player of the assets' bundle.
    explicit LessonVideoViewState(QObject *parent = nullptr);
    explicit LessonVideoViewState(std::unique_ptr<Player> player, QObject *parent = nullptr);
    ~LessonVideoViewState() override;

    QmlAssets *assets() const { return m_assets; }
    void setAssets(QmlAssets *assets);
    void classBegin() override {}
    // The player's core is made on the assets given by then.
    void componentComplete() override;

    LessonVideo video() const { return m_video; }
    void setVideo(const LessonVideo &video);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    MpvVideoPlayer *videoPlayer() const { return m_videoPlayer; }
    bool keepsDisplayAwake() const;
    bool isFullscreen() const { return m_presentation.isRunning() && !m_presentation.isEnding(); }

    bool isLoading() const { return m_loading; }
    QString error() const { return m_failed ? errorText() : QString(); }
    double aspectRatio() const { return m_aspectRatio; }
    quint64 generation() const { return m_generation; }

    // A new attempt on the current video (also the retry button).
    Q_INVOKABLE void open();
    // From the player, whatever attempt is current.
    void playerFailed();
    void videoSizeReported(std::optional<int> width, std::optional<int> height);
    // The application went inactive, hidden or suspended.
    void applicationLeft();

    // The fullscreen page covers the window: the window goes fullscreen.
    Q_INVOKABLE void fullscreenOpened(QWindow *window);
    // It closed, whichever way: the window comes back.
    Q_INVOKABLE void fullscreenClosed();

    Q_INVOKABLE QString errorText() const;
    // The view's text with this key (VideoTexts). The language is passed so
    // that bindings follow it.
    Q_INVOKABLE static QString text(const QString &language, const QString &key);
    // The frame's height (the ratio is passed so bindings follow it); see
    // VideoRules::frameHeight.
    Q_INVOKABLE static double frameHeight(double width, double aspectRatio, double visibleHeight, double room);
    // "m:ss", or "h:mm:ss" from an hour on.
    Q_INVOKABLE static QString clockText(double seconds);

signals:
    void assetsChanged();
    void changed();
    void videoChanged();
    void keepsDisplayAwakeChanged();
    void fullscreenChanged();

private:
    void followPlaying();

    std::unique_ptr<Player> m_player;
    MpvVideoPlayer *m_videoPlayer = nullptr;
    QPointer<QmlAssets> m_assets;
    WakeLock *m_wakeLock = nullptr;
    FullscreenPresentation m_presentation;
    LessonVideo m_video;
    QString m_language = QStringLiteral("ar");
    quint64 m_generation = 0;
    bool m_loading = true;
    bool m_failed = false;
    double m_aspectRatio;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
