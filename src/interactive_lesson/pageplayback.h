#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class AudioPlayer;

// The recordings of one page viewer. Playbacks are numbered by a generation
// counter: a playback goes on after its stop only while its number is still
// current, and only the current one may report a failure. A new playback,
// stop(), a page change (reset()) and destruction all advance the counter.
// The highlighted hotspot stays on the last one played until reset.
class PagePlayback : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString activeHotspotId READ activeHotspotId NOTIFY changed)
    Q_PROPERTY(bool audioFailed READ audioFailed NOTIFY changed)
public:
    // What a playback needs of a player: stop, then play a catalog path and
    // tell whether playback started. Each completion is called once, later.
    class Player
    {
    public:
        virtual ~Player() = default;
        virtual void stop(std::function<void()> done) = 0;
        virtual void play(const QString &path, std::function<void(bool started)> done) = 0;
    };

    explicit PagePlayback(std::unique_ptr<Player> player, QObject *parent = nullptr);
    // On the application's recordings player.
    static std::unique_ptr<Player> on(AudioPlayer &player);
    ~PagePlayback() override;

    void play(const QString &hotspotId, const QString &audio);
    // Silences the player without waiting; the highlight stays.
    void stop();
    // Another page or a new quiz: stops, and forgets the highlight and
    // the failure.
    void reset();
    // Marks a hotspot as the last one touched without playing it (an answer
    // in a quiz); empty for none.
    void setActiveHotspotId(const QString &hotspotId);

    QString activeHotspotId() const { return m_activeHotspotId; }
    bool audioFailed() const { return m_audioFailed; }
    quint64 generation() const { return m_generation; }

signals:
    void changed();

private:
    std::unique_ptr<Player> m_player;
    quint64 m_generation = 0;
    QString m_activeHotspotId;
    bool m_audioFailed = false;
    // Checked by completions that arrive after this object is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
