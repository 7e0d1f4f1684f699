#include "lesson_video/videosurface.h"

#include "lesson_video/mpvvideoplayer.h"
#include "lesson_video/videorendercontext.h"

#include <QOpenGLFramebufferObject>
#include <QQuickFramebufferObject>
#include <QQuickWindow>
#include <QRunnable>
#include <QSGSimpleTextureNode>

namespace {

// What the OpenGL kind keeps on the drawing thread. Shared with a job that
// makes the render context as soon as the core is ready, rather than at
// the next frame: the player loads its file only once the context exists.
struct OpenGLFrameState {
    std::shared_ptr<mpv_handle> core;
    std::shared_ptr<FrameWaker> waker;
    std::unique_ptr<VideoRenderContext> context;

    void makeContext()
    {
        // Tried again at later frames: a context the core had before (on a
        // window this surface left) goes away first.
        if (!context && core)
            context = VideoRenderContext::create(core, VideoRenderContext::Kind::OpenGL, waker);
    }
};

// The OpenGL kind: mpv draws into the item's framebuffer object on the
// render thread, after the scene graph has synchronised.
class OpenGLFrame : public QQuickFramebufferObject
{
public:
    explicit OpenGLFrame(VideoSurface *surface) : QQuickFramebufferObject(surface), m_surface(surface) {}
    Renderer *createRenderer() const override;
    VideoSurface *surface() const { return m_surface; }
    // Set while the scene graph synchronises, the GUI thread waiting.
    void setState(std::weak_ptr<OpenGLFrameState> state) { m_state = std::move(state); }

    // The core is ready: its context is made on the drawing thread now,
    // with that thread's OpenGL context current, when the frame's renderer
    // exists; otherwise at the frame this asks for.
    void coreReady(std::shared_ptr<mpv_handle> core)
    {
        QQuickWindow *shown = window();
        if (core && shown && !m_state.expired()) {
            shown->scheduleRenderJob(QRunnable::create([state = m_state, core] {
                // On the drawing thread, where the renderer also goes: alive
                // for the whole job once locked.
                if (const std::shared_ptr<OpenGLFrameState> alive = state.lock()) {
                    if (!alive->core)
                        alive->core = core;
                    alive->makeContext();
                }
            }), QQuickWindow::NoStage);
        }
        update();
    }

private:
    VideoSurface *m_surface;
    std::weak_ptr<OpenGLFrameState> m_state;
};

class OpenGLFrameRenderer : public QQuickFramebufferObject::Renderer
{
public:
    void synchronize(QQuickFramebufferObject *item) override
    {
        auto *frame = static_cast<OpenGLFrame *>(item);
        frame->setState(m_state);
        if (m_state->core)
            return;
        const VideoSurface *surface = frame->surface();
        m_state->core = surface->core();
        m_state->waker = surface->waker();
    }

    void render() override
    {
        m_state->makeContext();
        if (!m_state->context)
            return;
        m_state->context->frameDue();
        QOpenGLFramebufferObject *target = framebufferObject();
        m_state->context->renderToFramebuffer(target->handle(), target->size());
    }

private:
    const std::shared_ptr<OpenGLFrameState> m_state = std::make_shared<OpenGLFrameState>();
};

QQuickFramebufferObject::Renderer *OpenGLFrame::createRenderer() const
{
    return new OpenGLFrameRenderer;
}

// The software kind: mpv draws into a picture that becomes the texture.
class SoftwareFrameNode : public QSGSimpleTextureNode
{
public:
    std::unique_ptr<VideoRenderContext> context;
};

class SoftwareFrame : public QQuickItem
{
public:
    explicit SoftwareFrame(VideoSurface *surface) : QQuickItem(surface), m_surface(surface)
    {
        setFlag(ItemHasContents);
    }

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override
    {
        QQuickItem::geometryChange(newGeometry, oldGeometry);
        if (newGeometry.size() != oldGeometry.size())
            update();
    }

    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override
    {
        auto *node = static_cast<SoftwareFrameNode *>(old);
        if (!node)
            node = new SoftwareFrameNode;
        if (!node->context)
            node->context = VideoRenderContext::create(m_surface->core(), VideoRenderContext::Kind::Software,
                                                       m_surface->waker());
        const QSize pixels = (size() * window()->effectiveDevicePixelRatio()).toSize();
        QImage picture;
        if (node->context) {
            node->context->frameDue();
            picture = node->context->renderToImage(pixels);
        }
        if (picture.isNull()) {
            picture = QImage(QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::black);
        }
        node->setTexture(window()->createTextureFromImage(picture));
        node->setOwnsTexture(true);
        node->setRect(boundingRect());
        return node;
    }

private:
    VideoSurface *m_surface;
};

} // namespace

VideoSurface::VideoSurface(QQuickItem *parent)
    : QQuickItem(parent), m_waker(std::make_shared<FrameWaker>(this))
{
}

VideoSurface::~VideoSurface()
{
    m_waker->detach();
}

void VideoSurface::setPlayer(MpvVideoPlayer *player)
{
    if (player == m_player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player) {
        m_player->setFrameSize(size());
        // Its core is made off the UI thread: the context waits for it.
        connect(m_player, &MpvVideoPlayer::coreReady, this, &VideoSurface::coreMade);
    }
    emit playerChanged();
    if (m_frame)
        m_frame->update();
}

std::shared_ptr<mpv_handle> VideoSurface::core() const
{
    return m_player ? m_player->sharedCore() : nullptr;
}

void VideoSurface::componentComplete()
{
    QQuickItem::componentComplete();
    makeFrame();
}

void VideoSurface::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_player)
        m_player->setFrameSize(newGeometry.size());
}

void VideoSurface::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        makeFrame();
}

void VideoSurface::makeFrame()
{
    QQuickWindow *shown = window();
    if (m_frame || !shown || !isComponentComplete())
        return;
    // Which kind draws is known once the scene graph has started.
    if (!shown->isSceneGraphInitialized()) {
        connect(shown, &QQuickWindow::sceneGraphInitialized, this, &VideoSurface::makeFrame,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    if (shown->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL)
        m_frame = new OpenGLFrame(this);
    else
        m_frame = new SoftwareFrame(this);
    m_frame->setSize(size());
    connect(this, &QQuickItem::widthChanged, m_frame, [this] { m_frame->setWidth(width()); });
    connect(this, &QQuickItem::heightChanged, m_frame, [this] { m_frame->setHeight(height()); });
}

void VideoSurface::coreMade()
{
    if (auto *openGL = dynamic_cast<OpenGLFrame *>(m_frame))
        openGL->coreReady(core());
    else
        requestFrame();
}

void VideoSurface::requestFrame()
{
    if (m_frame)
        m_frame->update();
}

void VideoSurface::renderContextMade()
{
    if (m_player)
        m_player->outputReady();
}

int VideoSurface::framesDrawn() const
{
    return m_waker->picturesDrawn();
}

void VideoSurface::frameRendered()
{
    ++m_framesShown;
    emit frameShown();
}
