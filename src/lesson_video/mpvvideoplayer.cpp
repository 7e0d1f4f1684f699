#include "lesson_video/mpvvideoplayer.h"

#include "catalog/assetbundle.h"
#include "media/assetstream.h"
#include "media/mpvcore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <mpv/client.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Waits for released cores' threads away from the UI thread.
QThreadPool &coreReaper()
{
    static QThreadPool reaper;
    return reaper;
}

void later(std::function<void()> call)
{
    if (call && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

std::optional<int64_t> playlistEntryOf(const mpv_event &reply)
{
    const mpv_node &result = static_cast<const mpv_event_command *>(reply.data)->result;
    if (result.format != MPV_FORMAT_NODE_MAP)
        return std::nullopt;
    for (int i = 0; i < result.u.list->num; ++i) {
        if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0
            && result.u.list->values[i].format == MPV_FORMAT_INT64)
            return result.u.list->values[i].u.int64;
    }
    return std::nullopt;
}

} // namespace

MpvVideoPlayer::MpvVideoPlayer(std::shared_ptr<const AssetBundle> bundle, Output output, QObject *parent)
    : QObject(parent), m_bundle(std::move(bundle)), m_waitsForOutput(output == Output::Picture)
{
    mpv_handle *core = MpvCore::create(m_bundle.get(), {
        // The render context draws the frames; no window of mpv's own.
        {"vo", output == Output::Picture ? "libmpv" : "null"},
        {"hwdec", "no"},
        {"gpu-hwdec-interop", "no"},
        // The software render path scales with swscale only.
        {"sws-allow-zimg", "no"},
        // Opened paused at its start; at the end it stays on the last frame.
        {"pause", "yes"},
        {"keep-open", "yes"},
        {"idle", "yes"},
    });
    if (!core)
        return;
    m_core = core;
    // The core outlives this player while a render context still holds it,
    // and the bundle outlives the core: its streams read it until the end.
    m_shared = std::shared_ptr<mpv_handle>(core, [bundle = m_bundle](mpv_handle *released) {
        coreReaper().start([released, bundle] { mpv_terminate_destroy(released); });
    });
    const std::pair<PropertyId, std::pair<const char *, mpv_format>> observed[] = {
        // The size it shows at (its pixels' own proportions applied).
        {WidthProperty, {"dwidth", MPV_FORMAT_INT64}},
        {HeightProperty, {"dheight", MPV_FORMAT_INT64}},
        {PauseProperty, {"pause", MPV_FORMAT_FLAG}},
        {PositionProperty, {"time-pos", MPV_FORMAT_DOUBLE}},
        {DurationProperty, {"duration", MPV_FORMAT_DOUBLE}},
        {VolumeProperty, {"volume", MPV_FORMAT_DOUBLE}},
        {MuteProperty, {"mute", MPV_FORMAT_FLAG}},
        {SpeedProperty, {"speed", MPV_FORMAT_DOUBLE}},
        {EndProperty, {"eof-reached", MPV_FORMAT_FLAG}},
        {PictureProperty, {"vo-configured", MPV_FORMAT_FLAG}},
    };
    for (const auto &[id, property] : observed)
        mpv_observe_property(m_core, id, property.first, property.second);
    mpv_set_wakeup_callback(m_core, &MpvVideoPlayer::wakeUp, this);
}

MpvVideoPlayer::~MpvVideoPlayer()
{
    dispose();
}

void MpvVideoPlayer::wakeUp(void *player)
{
    // On an mpv thread; dispose() clears the callback before the player goes.
    auto *self = static_cast<MpvVideoPlayer *>(player);
    if (!self->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(self, &MpvVideoPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvVideoPlayer::open(const QString &uri, std::function<void(bool)> done)
{
    if (m_open)
        later([superseded = std::move(m_open->done)] { superseded(false); });
    m_open.reset();
    m_loadedEntry = -1;
    static const QString prefix = QStringLiteral("asset:///assets/");
    if (!m_core || !uri.startsWith(prefix) || uri.contains(QChar(0))) {
        later([done = std::move(done)] { done(false); });
        return;
    }
    m_open = PendingOpen{m_nextTicket++, std::move(done), AssetStream::uri(uri.mid(prefix.size())).toUtf8()};
    if (!m_waitsForOutput)
        load();
}

void MpvVideoPlayer::outputReady()
{
    if (!m_core)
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
    if (char *path = mpv_get_property_string(m_core, "path")) {
        const QByteArray start = "start=" + QByteArray::number(m_position);
        const char *reload[] = {"loadfile", path, "replace", start.constData(), nullptr};
        mpv_command_async(m_core, 0, reload);
        mpv_free(path);
    }
}

void MpvVideoPlayer::load()
{
    const char *command[] = {"loadfile", m_open->media.constData(), "replace", nullptr};
    mpv_set_property_string(m_core, "pause", "yes");
    if (mpv_command_async(m_core, m_open->ticket, command) < 0)
        settle(false);
}

void MpvVideoPlayer::pause()
{
    if (m_core)
        mpv_set_property_string(m_core, "pause", "yes");
}

void MpvVideoPlayer::play()
{
    if (m_core)
        mpv_set_property_string(m_core, "pause", "no");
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
    if (!m_core)
        return;
    const QByteArray target = QByteArray::number(std::max(0.0, seconds));
    const char *command[] = {"seek", target.constData(), "absolute+exact", nullptr};
    mpv_command_async(m_core, 0, command);
}

void MpvVideoPlayer::seekBy(double seconds)
{
    if (!m_core)
        return;
    const QByteArray step = QByteArray::number(seconds);
    const char *command[] = {"seek", step.constData(), "relative+exact", nullptr};
    mpv_command_async(m_core, 0, command);
}

void MpvVideoPlayer::setVolume(double volume)
{
    double value = std::clamp(volume, 0.0, 100.0);
    if (m_core)
        mpv_set_property_async(m_core, 0, "volume", MPV_FORMAT_DOUBLE, &value);
}

void MpvVideoPlayer::setMuted(bool muted)
{
    int value = muted ? 1 : 0;
    if (m_core)
        mpv_set_property_async(m_core, 0, "mute", MPV_FORMAT_FLAG, &value);
}

void MpvVideoPlayer::setSpeed(double speed)
{
    double value = std::clamp(speed, 0.25, 4.0);
    if (m_core)
        mpv_set_property_async(m_core, 0, "speed", MPV_FORMAT_DOUBLE, &value);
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
    if (m_fillsFrame && !m_frameSize.isEmpty() && m_videoWidth > 0 && m_videoHeight > 0) {
        const double frame = m_frameSize.width() / m_frameSize.height();
        const double picture = double(m_videoWidth) / double(m_videoHeight);
        zoom = std::abs(std::log2(frame / picture));
    }
    if (m_core && zoom != m_zoom)
        mpv_set_property_async(m_core, 0, "video-zoom", MPV_FORMAT_DOUBLE, &zoom);
    m_zoom = zoom;
}

void MpvVideoPlayer::dispose()
{
    if (!m_core)
        return;
    mpv_set_wakeup_callback(m_core, nullptr, nullptr);
    // Silent at once, though a render context may keep the core a moment.
    const char *stop[] = {"stop", nullptr};
    mpv_command_async(m_core, 0, stop);
    m_core = nullptr;
    m_shared.reset();
    if (m_open)
        later([done = std::move(m_open->done)] { done(false); });
    m_open.reset();
}

void MpvVideoPlayer::drainEvents()
{
    m_drainQueued = false;
    const QPointer<MpvVideoPlayer> alive(this);
    while (m_core) {
        const mpv_event *event = mpv_wait_event(m_core, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handle(*event);
        // Listeners may dispose or delete the player.
        if (!alive)
            return;
    }
}

std::optional<int> MpvVideoPlayer::intProperty(const char *name) const
{
    int64_t value = 0;
    if (!m_core || mpv_get_property(m_core, name, MPV_FORMAT_INT64, &value) < 0)
        return std::nullopt;
    return int(value);
}

void MpvVideoPlayer::settle(bool loaded)
{
    later([done = std::move(m_open->done), loaded] { done(loaded); });
    m_open.reset();
}

void MpvVideoPlayer::handle(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        if (m_open && m_open->ticket == event.reply_userdata) {
            const std::optional<int64_t> entry = event.error < 0 ? std::nullopt : playlistEntryOf(event);
            if (!entry)
                return settle(false);
            m_open->entry = *entry;
            // Its file may have loaded, or ended, before the reply came.
            if (m_loadedEntry == *entry)
                settle(true);
            else if (m_endedEntry == *entry)
                settle(false);
        }
        return;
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
        const std::optional<int> width = intProperty("dwidth");
        const std::optional<int> height = intProperty("dheight");
        m_videoWidth = width.value_or(0);
        m_videoHeight = height.value_or(0);
        applyFit();
        emit videoSizeChanged(width, height);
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
