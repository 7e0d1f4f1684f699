#include "lessonvideoviewstate.h"

#include "videorules.h"

LessonVideoViewState::LessonVideoViewState(std::unique_ptr<Player> player, QObject *parent)
    : QObject(parent), m_player(std::move(player)), m_aspectRatio(VideoRules::defaultAspectRatio)
{
}

LessonVideoViewState::~LessonVideoViewState()
{
    // Attempts still under way can no longer change anything.
    ++m_generation;
    *m_alive = false;
}

void LessonVideoViewState::setVideo(const LessonVideo &video)
{
    const bool another = video.asset != m_video.asset;
    m_video = video;
    if (another)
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
    if (m_language == u"fr")
        return QStringLiteral("Impossible de lire la vidéo locale. Réessayez.");
    if (m_language == u"en")
        return QStringLiteral("Could not play the local video. Please retry.");
    return QStringLiteral("تعذّر تشغيل ملف الفيديو المحلي. أعد المحاولة.");
}

void LessonVideoViewState::open()
{
    const quint64 number = ++m_generation;
    m_loading = true;
    m_failed = false;
    m_aspectRatio = VideoRules::defaultAspectRatio;
    emit changed();

    const std::weak_ptr<bool> alive = m_alive;
    const auto settle = [this, alive, number](bool loaded) {
        if (alive.expired() || number != m_generation)
            return;
        if (!loaded)
            m_failed = true;
        m_loading = false;
        emit changed();
    };
    const std::optional<QString> uri = VideoRules::mediaUri(m_video.asset);
    if (!uri) {
        // Refused before the player hears of it; settled from the event
        // loop, as an open would be.
        QMetaObject::invokeMethod(this, [settle] { settle(false); }, Qt::QueuedConnection);
        return;
    }
    m_player->open(*uri, settle);
}

void LessonVideoViewState::playerFailed()
{
    m_failed = true;
    emit changed();
}

void LessonVideoViewState::videoSizeReported(std::optional<int> width, std::optional<int> height)
{
    if (!width || !height || *width <= 0 || *height <= 0)
        return;
    m_aspectRatio = double(*width) / double(*height);
    emit changed();
}

void LessonVideoViewState::applicationLeft()
{
    m_player->pause();
}
