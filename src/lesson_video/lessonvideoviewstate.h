#pragma once

#include "coursemodel.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What one lesson video view remembers: whether it is opening, the error
// that replaces the video, and the picture's proportions. Opens are
// numbered: only the latest attempt may clear the progress or set the
// error, and the view's end advances the number so that nothing answers
// into it. Player errors at any time show the error view.
class LessonVideoViewState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    // The localised error text, or empty.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY changed)
public:
    // What the view needs of a player. Completions and events arrive later,
    // from the event loop.
    class Player
    {
    public:
        virtual ~Player() = default;
        // Opens without playing; done(true) once loaded, done(false) when
        // it cannot be.
        virtual void open(const QString &uri, std::function<void(bool loaded)> done) = 0;
        virtual void pause() = 0;
    };

    explicit LessonVideoViewState(std::unique_ptr<Player> player, QObject *parent = nullptr);
    ~LessonVideoViewState() override;

    void setVideo(const LessonVideo &video);
    void setLanguage(const QString &language);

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

    QString errorText() const;

signals:
    void changed();

private:
    std::unique_ptr<Player> m_player;
    LessonVideo m_video;
    QString m_language = QStringLiteral("ar");
    quint64 m_generation = 0;
    bool m_loading = true;
    bool m_failed = false;
    double m_aspectRatio;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
