#include "lesson_video/mpvvideoplayer.h"

#include "catalog/assetbundle.h"
#include "media/assetstream.h"
#include "media/mpvcore.h"

#include <QCoreApplication>

#include <mpv/client.h>

#include <algorithm>
#include <cmath>

namespace {

enum PropertyId : uint64_t {
    WidthProperty = 1,
    HeightProperty,
    PauseProperty,
    PositionProperty,
    DurationProperty,
    VolumeProperty,
    MuteProperty,
    SpeedProperty,
    EndProperty,
    PictureProperty,
};

// A position this close to the duration is the end: the last frame of a
// file starts a little before it.
constexpr double endTolerance = 0.25;

void later(std::function<void()> call)
{
    if (call && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 17);
}

} // namespace

MpvVideoPlayer::MpvVideoPlayer(Output output, QObject *parent)
    : QObject(parent), m_output(output), m_waitsForOutput(output == Output::Picture)
{
}

MpvVideoPlayer::MpvVideoPlayer(std::shared_ptr<const AssetBundle> bundle, Output output, QObject *parent)
    : MpvVideoPlayer(output, parent)
{
    setBundle(std::move(bundle));
}

MpvVideoPlayer::~MpvVideoPlayer()
{
    dispose();
}

void MpvVideoPlayer::setBundle(std::shared_ptr<const AssetBundle> bundle)
{
    if (m_core || m_disposed)
        return;
    const MpvCore::Options options = {
        // The render context draws the frames; no window of mpv's own.
        {"vo", m_output == Output::Picture ? "libmpv" : "null"},
        {"hwdec", "no"},
        {"gpu-hwdec-interop", "no"},
        // The software render path scales with swscale only.
        {"sws-allow-zimg", "no"},
        // Opened paused at its start; at the end it stays on the last frame.
        {"pause", "yes"},
        {"keep-open", "yes"},
        {"idle", "yes"},
    };
    const std::vector<MpvCore::Observed> observed = {
        // The size it shows at (its pixels' own proportions applied).
        {WidthProperty, "dwidth", MPV_FORMAT_INT64},
        {HeightProperty, "dheight", MPV_FORMAT_INT64},
        {PauseProperty, "pause", MPV_FORMAT_FLAG},
        {PositionProperty, "time-pos", MPV_FORMAT_DOUBLE},
        {DurationProperty, "duration", MPV_FORMAT_DOUBLE},
        {VolumeProperty, "volume", MPV_FORMAT_DOUBLE},
        {MuteProperty, "mute", MPV_FORMAT_FLAG},
        {SpeedProperty, "speed", MPV_FORMAT_DOUBLE},
        {EndProperty, "eof-reached", MPV_FORMAT_FLAG},
        {PictureProperty, "vo-configured", MPV_FORMAT_FLAG},
    };
    m_core = new MpvCore(std::move(bundle), options, observed, [this](const mpv_event &event) { handle(event); },
                         this);
    connect(m_core, &MpvCore::ready, this, &MpvVideoPlayer::coreReady);
    if (m_open && !m_waitsForOutput)
        load();
}

bool MpvVideoPlayer::isValid() const
{
    return m_core && m_core->state() != MpvCore::State::Failed && m_core->state() != MpvCore::State::Released;
}

std::shared_ptr<mpv_handle> MpvVideoPlayer::sharedCore() const
{
    return m_core ? m_core->shared() : nullptr;
}

void MpvVideoPlayer::open(const QString &path, std::function<void(bool)> done)
{
    if (m_open)
        later([superseded = std::move(m_open->done)] { superseded(false); });
    m_open.reset();
    m_loadedEntry = -1;
    // A NUL would cut the path short on its way to mpv.
    if (m_disposed || (m_core && !isValid()) || path.contains(QChar(0))) {
        later([done = std::move(done)] { done(false); });
        return;
    }
    m_open = PendingOpen{m_nextTicket++, std::move(done), AssetStream::uri(path).toUtf8()};
    if (m_core && !m_waitsForOutput)
        load();
}

void MpvVideoPlayer::outputReady()
{
    if (!isValid())
        return;
    if (std::exchange(m_waitsForOutput, false)) {
        // The first context: a waiting open goes ahead.
        if (m_open)
            load();
        return;
    }
    // A surface that left its window and came back has a new context; mpv
    // dropped the picture with the old one, so the loaded file is opened
    // again where it stood, paused or not.
    if (m_loadedEntry < 0 || m_open)
        return;
    m_core->command({"loadfile", m_media, "replace", "start=" + number(m_position)});
}

void MpvVideoPlayer::load()
{
    m_media = m_open->media;
    m_core->setProperty("pause", "yes");
    const uint64_t ticket = m_open->ticket;
    m_core->command({"loadfile", m_media, "replace"}, [this, ticket](const MpvCore::Reply &reply) {
        loadReplied(ticket, reply.error, reply.playlistEntry);
    });
}

void MpvVideoPlayer::loadReplied(uint64_t ticket, int error, int64_t entry)
{
    if (!m_open || m_open->ticket != ticket)
        return;
    if (error < 0 || entry < 0)
        return settle(false);
    m_open->entry = entry;
    // Its file may have loaded, or ended, before the reply came.
    if (m_loadedEntry == entry)
        settle(true);
    else if (m_endedEntry == entry)
        settle(false);
}

void MpvVideoPlayer::set(const char *property, QByteArray value)
{
    if (isValid())
        m_core->setProperty(property, std::move(value));
}

void MpvVideoPlayer::pause()
{
    set("pause", "yes");
}

void MpvVideoPlayer::play()
{
    set("pause", "no");
}

void MpvVideoPlayer::togglePlay()
{
    if (!m_paused)
        return pause();
    // At the end, whether played there or sought there (mpv then stays on
    // the last frame without saying it reached the end), play starts over.
    if (m_atEnd || (m_duration > 0 && m_position >= m_duration - endTolerance))
        seekTo(0);
    play();
}

void MpvVideoPlayer::seekTo(double seconds)
{
    if (isValid())
        m_core->command({"seek", number(std::max(0.0, seconds)), "absolute+exact"});
}

void MpvVideoPlayer::seekBy(double seconds)
{
    if (isValid())
        m_core->command({"seek", number(seconds), "relative+exact"});
}

void MpvVideoPlayer::setVolume(double volume)
{
    set("volume", number(std::clamp(volume, 0.0, 100.0)));
}

void MpvVideoPlayer::setMuted(bool muted)
{
    set("mute", muted ? "yes" : "no");
}

void MpvVideoPlayer::setSpeed(double speed)
{
    set("speed", number(std::clamp(speed, 0.25, 4.0)));
}

void MpvVideoPlayer::setFillsFrame(bool fills)
{
    if (fills == m_fillsFrame)
        return;
    m_fillsFrame = fills;
    applyFit();
    emit fillsFrameChanged();
}

void MpvVideoPlayer::setFrameSize(QSizeF size)
{
    if (size == m_frameSize)
        return;
    m_frameSize = size;
    applyFit();
}

void MpvVideoPlayer::applyFit()
{
    // mpv fits the picture inside its frame; filling it means enlarging it
    // by the ratio of the two proportions, whichever side is left bare.
    // (This mpv's panscan only crops the sides of a picture wider than its
    // frame, not the top and bottom of a narrower one.)
    double zoom = 0;
    const int width = m_videoWidth.value_or(0);
    const int height = m_videoHeight.value_or(0);
    if (m_fillsFrame && !m_frameSize.isEmpty() && width > 0 && height > 0) {
        const double frame = m_frameSize.width() / m_frameSize.height();
        const double picture = double(width) / double(height);
        zoom = std::abs(std::log2(frame / picture));
    }
    if (isValid() && zoom != m_zoom)
        m_core->setProperty("video-zoom", number(zoom));
    m_zoom = zoom;
}

void MpvVideoPlayer::dispose()
{
    if (std::exchange(m_disposed, true))
        return;
    if (m_core) {
        // Silent at once, though a render context may keep the core a moment.
        m_core->command({"stop"});
        m_core->release();
    }
    if (m_open)
        later([done = std::move(m_open->done)] { done(false); });
    m_open.reset();
}

void MpvVideoPlayer::settle(bool loaded)
{
    later([done = std::move(m_open->done), loaded] { done(loaded); });
    m_open.reset();
}

void MpvVideoPlayer::handle(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        m_startedEntry = static_cast<const mpv_event_start_file *>(event.data)->playlist_entry_id;
        return;
    case MPV_EVENT_FILE_LOADED:
        m_loadedEntry = m_startedEntry;
        if (m_open && m_open->entry >= 0 && m_open->entry == m_loadedEntry)
            settle(true);
        return;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        m_endedEntry = end->playlist_entry_id;
        if (m_open && end->playlist_entry_id == m_open->entry)
            return settle(false);
        if (end->reason == MPV_END_FILE_REASON_ERROR && end->playlist_entry_id == m_loadedEntry)
            emit playbackFailed();
        return;
    }
    case MPV_EVENT_PROPERTY_CHANGE:
        propertyChanged(event.reply_userdata, event.data);
        return;
    default:
        return;
    }
}

void MpvVideoPlayer::propertyChanged(uint64_t id, const void *data)
{
    const auto &property = *static_cast<const mpv_event_property *>(data);
    const auto number = [&property](double fallback) {
        return property.format == MPV_FORMAT_DOUBLE ? *static_cast<double *>(property.data) : fallback;
    };
    const auto flag = [&property](bool fallback) {
        return property.format == MPV_FORMAT_FLAG ? *static_cast<int *>(property.data) != 0 : fallback;
    };
    const auto update = [this](auto &field, auto value, void (MpvVideoPlayer::*notify)()) {
        if (std::exchange(field, value) != value)
            emit(this->*notify)();
    };
    switch (id) {
    case WidthProperty:
    case HeightProperty: {
        // Each event carries its own side; the other is the last one told.
        const std::optional<int> side =
            property.format == MPV_FORMAT_INT64 ? std::optional<int>(int(*static_cast<int64_t *>(property.data)))
                                                : std::nullopt;
        (id == WidthProperty ? m_videoWidth : m_videoHeight) = side;
        applyFit();
        emit videoSizeChanged(m_videoWidth, m_videoHeight);
        return;
    }
    case PauseProperty:
        return update(m_paused, flag(true), &MpvVideoPlayer::pausedChanged);
    case PositionProperty:
        return update(m_position, number(0), &MpvVideoPlayer::positionChanged);
    case DurationProperty:
        return update(m_duration, number(0), &MpvVideoPlayer::durationChanged);
    case VolumeProperty:
        return update(m_volume, number(m_volume), &MpvVideoPlayer::volumeChanged);
    case MuteProperty:
        return update(m_muted, flag(m_muted), &MpvVideoPlayer::mutedChanged);
    case SpeedProperty:
        return update(m_speed, number(m_speed), &MpvVideoPlayer::speedChanged);
    case EndProperty:
        m_atEnd = flag(false);
        return;
    case PictureProperty:
        return update(m_showsPicture, flag(false), &MpvVideoPlayer::showsPictureChanged);
    default:
        return;
    }
}
