/*
 * Draws a player's picture through libmpv, into an OpenGL framebuffer or an image in memory, and
 * reports back to the surface item by queued calls. Making a context posts renderContextMade, on
 * which the surface lets the player load a waiting file. From then on mpv's update callback posts
 * requestFrame, the scene graph's next pass draws, and a drawn picture is counted and posted as
 * frameRendered. The waker is shared between threads: a lock guards its surface pointer, and its
 * counter is atomic.
 */
#include "lesson_video/videorendercontext.h"

#include <QOpenGLContext>

#include <mpv/render.h>
#include <mpv/render_gl.h>


void FrameWaker::detach()
{
    // Waits out a post running on another thread, so once this returns no post can reach the
    // surface being destroyed.
    std::lock_guard guard(m_lock);
    m_surface = nullptr;
}

void FrameWaker::post(const char *slot)
{
    std::lock_guard guard(m_lock);
    // Queued while the surface is alive; deleting it drops what is pending.
    if (m_surface)
        QMetaObject::invokeMethod(m_surface, slot, Qt::QueuedConnection);
}

namespace {

void *glProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

} // namespace

std::unique_ptr<VideoRenderContext> VideoRenderContext::create(std::shared_ptr<mpv_handle> core, Kind kind,
                                                               std::shared_ptr<FrameWaker> waker)
{
    if (!core)
        return nullptr;
    mpv_opengl_init_params glInit{&glProcAddress, nullptr};
    const char *api = kind == Kind::OpenGL ? MPV_RENDER_API_TYPE_OPENGL : MPV_RENDER_API_TYPE_SW;
    // For the software kind the second entry's type is already the end mark, so mpv stops there
    // and never reads glInit.
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(api)},
        {kind == Kind::OpenGL ? MPV_RENDER_PARAM_OPENGL_INIT_PARAMS : MPV_RENDER_PARAM_INVALID, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context *context = nullptr;
    if (mpv_render_context_create(&context, core.get(), params) < 0)
        return nullptr;
    auto made = std::unique_ptr<VideoRenderContext>(new VideoRenderContext(std::move(core), context, std::move(waker)));
    // mpv keeps this bare pointer; the made object holds the waker until its destructor has freed
    // the context.
    mpv_render_context_set_update_callback(context, &VideoRenderContext::updateRequested, made->m_waker.get());
    made->m_waker->post("renderContextMade");
    return made;
}

VideoRenderContext::VideoRenderContext(std::shared_ptr<mpv_handle> core, mpv_render_context *context,
                                       std::shared_ptr<FrameWaker> waker)
    : m_core(std::move(core)), m_context(context), m_waker(std::move(waker))
{
}

VideoRenderContext::~VideoRenderContext()
{
    // No update callback after this returns; only then may the core go.
    mpv_render_context_free(m_context);
}

void VideoRenderContext::updateRequested(void *waker)
{
    // mpv may call this from any thread and allows no mpv calls inside it, so it only queues a
    // request.
    static_cast<FrameWaker *>(waker)->post("requestFrame");
}

bool VideoRenderContext::frameDue()
{
    return (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME) != 0;
}

bool VideoRenderContext::hasPicture()
{
    mpv_render_frame_info next{};
    mpv_render_param query{MPV_RENDER_PARAM_NEXT_FRAME_INFO, &next};
    return mpv_render_context_get_info(m_context, query) >= 0 && (next.flags & MPV_RENDER_FRAME_INFO_PRESENT);
}

void VideoRenderContext::renderToFramebuffer(unsigned framebuffer, QSize size)
{
    mpv_opengl_fbo target{int(framebuffer), size.width(), size.height(), 0};
    int flip = 0;
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &target},
        {MPV_RENDER_PARAM_FLIP_Y, &flip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // Asked before drawing: the render call takes the next frame, and the answer would then be
    // about another one.
    const bool picture = hasPicture();
    mpv_render_context_render(m_context, params);
    if (picture) {
        // Counted before posting, so the count already includes this picture when the surface
        // handles frameRendered.
        m_waker->pictureDrawn();
        m_waker->post("frameRendered");
    }
}

QImage VideoRenderContext::renderToImage(QSize size)
{
    if (size.isEmpty())
        return {};
    // A fresh picture each time: the texture made from the last one may
    // still share its pixels. Lines aligned to 4 bytes only make mpv take a
    // slower path, which the small software-drawn windows can afford.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    int dimensions[2] = {size.width(), size.height()};
    // At 32 bits a pixel, a width of 101 gives 404 bytes a line.
    size_t lineBytes = size_t(image.bytesPerLine());
    int block = 0;
    // "bgra" in memory is the toolkit's 32-bit ARGB on little-endian machines.
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, dimensions},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("bgra")},
        {MPV_RENDER_PARAM_SW_STRIDE, &lineBytes},
        {MPV_RENDER_PARAM_SW_POINTER, image.bits()},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const bool picture = hasPicture();
    // On an error the image is dropped uncounted, and the software frame shows black instead.
    if (mpv_render_context_render(m_context, params) < 0)
        return {};
    if (picture) {
        m_waker->pictureDrawn();
        m_waker->post("frameRendered");
    }
    return image;
}
