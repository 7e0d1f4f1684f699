/*
 * Runs one lesson video for a view: setVideo stores it and calls open, the player's answer settles
 * the loading and failed flags, and change signals publish them. Each open takes a new generation
 * number, so an answer to an earlier open is ignored. The wake lock follows the player's paused
 * state and the failed flag through followPlaying, which therefore runs after either changes.
 * Leaving the application pauses the player.
 */
#include "lesson_video/lessonvideoviewstate.h"

#include "lesson_video/mpvvideoplayer.h"
#include "catalog/qmlassets.h"
#include "lesson_video/videorules.h"
#include "lesson_video/videotexts.h"
#include "lesson_video/wakelock.h"

#include <QGuiApplication>

namespace {

// The application whose state the view follows; none in Qt Core runs.
QGuiApplication *lifecycle()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

} // namespace

// The other constructor runs first and takes ownership of the player, so the cast back to the type
// created here is valid. A player passed in directly gets neither these connections nor a wake
// lock, which is why later code tests both pointers for null.
LessonVideoViewState::LessonVideoViewState(QObject *parent)
    : LessonVideoViewState(std::make_unique<MpvVideoPlayer>(MpvVideoPlayer::Output::Picture), parent)
{
    m_videoPlayer = static_cast<MpvVideoPlayer *>(m_player.get());
    connect(m_videoPlayer, &MpvVideoPlayer::playbackFailed, this, &LessonVideoViewState::playerFailed);
    connect(m_videoPlayer, &MpvVideoPlayer::videoSizeChanged, this, &LessonVideoViewState::videoSizeReported);
    m_wakeLock = new WakeLock(QStringLiteral("Playing a lesson video"), this);
    connect(m_videoPlayer, &MpvVideoPlayer::pausedChanged, this, &LessonVideoViewState::followPlaying);
}

LessonVideoViewState::LessonVideoViewState(std::unique_ptr<Player> player, QObject *parent)
    : QObject(parent), m_player(std::move(player)), m_aspectRatio(VideoRules::defaultAspectRatio)
{
    if (QGuiApplication *application = lifecycle()) {
        connect(application, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    // Any state but active pauses, including a mere loss of focus. Becoming active
                    // again triggers nothing here.
                    if (state != Qt::ApplicationActive)
                        applicationLeft();
                });
    }
}

// Signals are cut first, so that neither the application nor the player's disposal can call into a
// view that is being taken apart. The raised generation turns away late answers until the members
// themselves are gone.
LessonVideoViewState::~LessonVideoViewState()
{
    if (QGuiApplication *application = lifecycle())
        disconnect(application, nullptr, this, nullptr);
    // Attempts still under way can no longer change anything.
    ++m_generation;
    *m_alive = false;
    if (m_videoPlayer) {
        disconnect(m_videoPlayer, nullptr, this, nullptr);
        m_videoPlayer->dispose();
    }
    if (m_wakeLock)
        m_wakeLock->setHeld(false);
}

void LessonVideoViewState::setAssets(QmlAssets *assets)
{
    if (assets == m_assets)
        return;
    m_assets = assets;
    emit assetsChanged();
}

// The bundle is handed over here and not in setAssets, so the order in which the properties are
// set does not matter.
void LessonVideoViewState::componentComplete()
{
    if (m_videoPlayer)
        m_videoPlayer->setBundle(m_assets ? m_assets->bundle() : nullptr);
}

bool LessonVideoViewState::keepsDisplayAwake() const
{
    return m_wakeLock && m_wakeLock->isHeld();
}

void LessonVideoViewState::followPlaying()
{
    // The video view comes back from the error view letterboxed.
    if (m_failed && m_videoPlayer)
        m_videoPlayer->setFillsFrame(false);
    if (!m_wakeLock)
        return;
    // Loading does not count: the lock is held for an unpaused player even before its open has
    // settled. A failure releases it whatever the paused state.
    const bool playing = m_videoPlayer && !m_videoPlayer->isPaused() && !m_failed;
    if (playing == m_wakeLock->isHeld())
        return;
    m_wakeLock->setHeld(playing);
    emit keepsDisplayAwakeChanged();
}

void LessonVideoViewState::fullscreenOpened(QWindow *window)
{
    // The fullscreen page goes with the view: the window comes back.
    if (!window || isFullscreen() || !m_presentation.begin(window))
        return;
    emit fullscreenChanged();
}

void LessonVideoViewState::fullscreenClosed()
{
    if (!isFullscreen())
        return;
    m_presentation.end();
    emit fullscreenChanged();
}

double LessonVideoViewState::frameHeight(double width, double aspectRatio, double visibleHeight, double room)
{
    return VideoRules::frameHeight(width, aspectRatio, visibleHeight, room);
}

// Fractions are cut off, and negative or NaN input shows 0:00. For example 75.9 gives 1:15; 3725
// gives 2:05 for minutes and seconds, padded to 02:05, and so 1:02:05.
QString LessonVideoViewState::clockText(double seconds)
{
    const qint64 whole = seconds > 0 ? qint64(seconds) : 0;
    const QString minutesAndSeconds = QStringLiteral("%1:%2").arg(whole / 60 % 60).arg(whole % 60, 2, 10, QChar(u'0'));
    if (whole < 3600)
        return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QChar(u'0'));
    return QStringLiteral("%1:%2").arg(whole / 3600).arg(minutesAndSeconds.rightJustified(5, u'0'));
}

QString LessonVideoViewState::text(const QString &language, const QString &key)
{
    return VideoTexts::text(language, key);
}

void LessonVideoViewState::setVideo(const LessonVideo &video)
{
    // The view's placeholder before it is given its video opens nothing; a
    // real video opens whatever its id (ids may be empty).
    const bool placeholder = video.id.isEmpty() && video.asset.isEmpty() && video.title.isEmpty() && m_generation == 0;
    // Compared before m_video is replaced. A new title for the same asset is published without
    // reopening; generation 0 means nothing was opened yet, so a first video opens even if its
    // asset equals the initial one.
    const bool another = video.asset != m_video.asset || m_generation == 0;
    m_video = video;
    emit videoChanged();
    if (another && !placeholder)
        open();
}

void LessonVideoViewState::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    emit changed();
}

QString LessonVideoViewState::errorText() const
{
    return VideoTexts::playbackFailed(m_language);
}

void LessonVideoViewState::open()
{
    // If a second open starts while the first is under way, the first answer carries 1, finds 2
    // and is dropped. The flags are reset before the player is asked, so an answer given during
    // that call is not overwritten.
    const quint64 number = ++m_generation;
    m_loading = true;
    m_failed = false;
    m_aspectRatio = VideoRules::defaultAspectRatio;
    emit changed();

    const std::weak_ptr<bool> alive = m_alive;
    // Expiry is tested first because reading m_generation needs a living view. A successful load
    // does not clear m_failed, so a failure reported by the player in the meantime stands.
    const auto settle = [this, alive, number](bool loaded) {
        if (alive.expired() || number != m_generation)
            return;
        if (!loaded)
            m_failed = true;
        m_loading = false;
        emit changed();
        followPlaying();
    };
    if (!VideoRules::isBundledVideo(m_video.asset)) {
        // Refused before the player hears of it; settled from the event
        // loop, as an open would be.
        QMetaObject::invokeMethod(this, [settle] { settle(false); }, Qt::QueuedConnection);
        return;
    }
    m_player->open(m_video.asset, settle);
}

// The flag must be set before followPlaying, which reads it to release the wake lock and undo the
// filled frame. It stays set until open clears it.
void LessonVideoViewState::playerFailed()
{
    m_failed = true;
    emit changed();
    followPlaying();
}

// A missing or non-positive size keeps the current ratio and avoids dividing by zero. The casts
// keep the fraction: 1920 by 1080 gives about 1.78, where integers would give 1.
void LessonVideoViewState::videoSizeReported(std::optional<int> width, std::optional<int> height)
{
    if (!width || !height || *width <= 0 || *height <= 0)
        return;
    m_aspectRatio = double(*width) / double(*height);
    emit changed();
}

// Goes through m_player, which both constructors set, and not m_videoPlayer.
void LessonVideoViewState::applicationLeft()
{
    m_player->pause();
}
