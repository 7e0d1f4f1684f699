/*
 * Plays one recording at a time: play() asks the player to stop, and the completion of that stop
 * starts the new recording. Completions carry the generation number they were made under and a
 * weak hold on m_alive, and do nothing once either is out of date.
 */
#include "interactive_lesson/pageplayback.h"

#include "media/audioplayer.h"

#include <QPointer>

namespace {

class AudioPlayerPort : public PagePlayback::Player
{
public:
    explicit AudioPlayerPort(AudioPlayer &player) : m_player(&player) {}
    void stop(std::function<void()> done) override
    {
        // If the player is gone, `done` is dropped and the playback waiting for it does not start.
        if (m_player)
            m_player->stop(std::move(done));
    }
    void play(const QString &path, std::function<void(bool)> done) override
    {
        if (!m_player)
            return;
        m_player->play(path, [done = std::move(done)](AudioPlayer::Outcome outcome) {
            // A superseded playback is not current any more: its "failure"
            // shows nothing.
            done(outcome == AudioPlayer::Outcome::Started);
        });
    }

private:
    QPointer<AudioPlayer> m_player;
};

} // namespace

PagePlayback::PagePlayback(std::unique_ptr<Player> player, QObject *parent)
    : QObject(parent), m_player(std::move(player))
{
}

std::unique_ptr<PagePlayback::Player> PagePlayback::on(AudioPlayer &player)
{
    return std::make_unique<AudioPlayerPort>(player);
}

PagePlayback::~PagePlayback()
{
    ++m_generation;
    *m_alive = false;
}

void PagePlayback::play(const QString &hotspotId, const QString &audio)
{
    const quint64 number = ++m_generation;
    // The highlight moves at once, before the old recording has stopped.
    m_activeHotspotId = hotspotId;
    m_audioFailed = false;
    emit changed();

    const std::weak_ptr<bool> alive = m_alive;
    auto fail = [this, alive, number] {
        if (alive.expired() || number != m_generation)
            return;
        m_audioFailed = true;
        emit changed();
    };
    // If play() runs twice quickly as numbers 1 and 2, the first completion finds 1 is no longer
    // current and starts nothing.
    m_player->stop([this, alive, number, audio, fail] {
        if (alive.expired() || number != m_generation)
            return;
        m_player->play(audio, [fail](bool started) {
            if (!started)
                fail();
        });
    });
}

void PagePlayback::stop()
{
    // Advancing first cancels a playback still waiting for its stop. The empty function means a
    // Player must accept having no completion to call.
    ++m_generation;
    m_player->stop({});
}

void PagePlayback::reset()
{
    ++m_generation;
    m_player->stop({});
    m_activeHotspotId.clear();
    m_audioFailed = false;
    emit changed();
}

void PagePlayback::setActiveHotspotId(const QString &hotspotId)
{
    if (hotspotId == m_activeHotspotId)
        return;
    m_activeHotspotId = hotspotId;
    emit changed();
}
