#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>

#include <memory>

class FrameWaker;
class MpvVideoPlayer;
struct mpv_handle;

// Shows a player's frames through libmpv's render API: OpenGL when the
// scene graph draws with OpenGL, mpv's software renderer otherwise (the
// software scene graph of headless runs). The render context is made on
// the scene graph's own thread: for OpenGL as soon as the core is ready,
// without waiting for a frame; for software the next time the surface is
// drawn. The player loads files only from then on. One surface per
// player: moving the surface to another parent in the same window keeps
// its context.
class VideoSurface : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MpvVideoPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    // Frames of the file drawn so far (new ones and redraws).
    Q_PROPERTY(int framesShown READ framesShown NOTIFY frameShown)
public:
    explicit VideoSurface(QQuickItem *parent = nullptr);
    ~VideoSurface() override;

    MpvVideoPlayer *player() const { return m_player; }
    void setPlayer(MpvVideoPlayer *player);
    int framesShown() const { return m_framesShown; }
    // The same count, kept by the drawing thread and readable from any
    // thread: at a frame's swap it already holds that frame.
    int framesDrawn() const;

    // For the frame items, while the scene graph synchronises.
    std::shared_ptr<mpv_handle> core() const;
    std::shared_ptr<FrameWaker> waker() const { return m_waker; }

signals:
    void playerChanged();
    void frameShown();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private slots:
    // Posted from the render context.
    void requestFrame();
    void renderContextMade();
    void frameRendered();

private:
    // The player's core exists: the render context can be made.
    void coreMade();
    // The frame item of the kind the window draws with, once it is known.
    Q_SLOT void makeFrame();

    QPointer<MpvVideoPlayer> m_player;
    std::shared_ptr<FrameWaker> m_waker;
    QQuickItem *m_frame = nullptr;
    int m_framesShown = 0;
};
