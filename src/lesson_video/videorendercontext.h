#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <atomic>
#include <memory>
#include <mutex>

struct mpv_handle;
struct mpv_render_context;

// Tells a surface item, from whatever thread mpv or the scene graph use,
// that a frame is due, that the render context exists, or that a frame
// was shown. Safe to call after the item went: the item detaches first.
class FrameWaker
{
public:
    explicit FrameWaker(QObject *surface) : m_surface(surface) {}
    void detach();
    // Posted to the surface's thread as calls of these slots by name.
    void post(const char *slot);
    // Counted on the drawing thread as each frame with a picture is drawn,
    // so the frame that carries it can be told at its own swap.
    void pictureDrawn() { ++m_pictures; }
    int picturesDrawn() const { return m_pictures; }

private:
    std::mutex m_lock;
    QObject *m_surface;
    std::atomic<int> m_pictures{0};
};

// One libmpv render context on the thread that draws a surface: made and
// freed there (with the OpenGL context current for the OpenGL kind). It
// holds the core, which may not be destroyed before it.
class VideoRenderContext
{
public:
    enum class Kind { OpenGL, Software };

    // Null when mpv refuses (another context on the core, no OpenGL).
    static std::unique_ptr<VideoRenderContext> create(std::shared_ptr<mpv_handle> core, Kind kind,
                                                      std::shared_ptr<FrameWaker> waker);
    ~VideoRenderContext();

    // A new frame, or the same one drawn again (resized, refitted).
    bool frameDue();
    // Never waits for the frame's display time: the scene graph paces it.
    void renderToFramebuffer(unsigned framebuffer, QSize size);
    // A new picture of that size; null when mpv has none to give.
    QImage renderToImage(QSize size);

private:
    VideoRenderContext(std::shared_ptr<mpv_handle> core, mpv_render_context *context,
                       std::shared_ptr<FrameWaker> waker);
    static void updateRequested(void *waker);
    // A frame of the file is there to draw (not just the black of none).
    bool hasPicture();

    std::shared_ptr<mpv_handle> m_core;
    mpv_render_context *m_context;
    std::shared_ptr<FrameWaker> m_waker;
};
