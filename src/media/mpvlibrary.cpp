#include "media/mpvlibrary.h"

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

#include "platform/dynamiclibrary.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#ifndef TARVELA_MPV_LIBRARY
#ifdef _WIN32
#define TARVELA_MPV_LIBRARY "libmpv-2.dll"
#else
#define TARVELA_MPV_LIBRARY "libmpv.so.2"
#endif
#endif

// Every function of the C API that this program calls: one line each.
#define TARVELA_MPV_FUNCTIONS(X)                                                                             \
    X(mpv_create)                                                                                            \
    X(mpv_initialize)                                                                                        \
    X(mpv_terminate_destroy)                                                                                 \
    X(mpv_error_string)                                                                                      \
    X(mpv_free)                                                                                              \
    X(mpv_set_option_string)                                                                                 \
    X(mpv_command)                                                                                           \
    X(mpv_command_async)                                                                                     \
    X(mpv_set_property_async)                                                                                \
    X(mpv_get_property)                                                                                      \
    X(mpv_observe_property)                                                                                  \
    X(mpv_wait_event)                                                                                        \
    X(mpv_set_wakeup_callback)                                                                               \
    X(mpv_stream_cb_add_ro)                                                                                  \
    X(mpv_render_context_create)                                                                             \
    X(mpv_render_context_free)                                                                               \
    X(mpv_render_context_get_info)                                                                           \
    X(mpv_render_context_render)                                                                             \
    X(mpv_render_context_set_update_callback)                                                                \
    X(mpv_render_context_update)

namespace {

struct Functions
{
#define TARVELA_MPV_POINTER(name) decltype(&::name) name = nullptr;
    TARVELA_MPV_FUNCTIONS(TARVELA_MPV_POINTER)
#undef TARVELA_MPV_POINTER
};

Functions functions;
QString loadProblem;
std::once_flag loaded;

void loadOnce()
{
    // Never closed: mpv's threads and codecs live until the process ends.
    std::string problem;
    void *library = DynamicLibrary::open(TARVELA_MPV_LIBRARY, &problem);
    if (!library) {
        loadProblem = QString::fromStdString(problem);
        return;
    }
    Functions found;
#define TARVELA_MPV_FIND(name)                                                                                  \
    found.name = reinterpret_cast<decltype(&::name)>(DynamicLibrary::find(library, #name));                 \
    if (!found.name) {                                                                                       \
        loadProblem = QStringLiteral("%1 has no %2").arg(QLatin1String(TARVELA_MPV_LIBRARY), QLatin1String(#name)); \
        return;                                                                                              \
    }
    TARVELA_MPV_FUNCTIONS(TARVELA_MPV_FIND)
#undef TARVELA_MPV_FIND
    functions = found;
}

const Functions &api()
{
    std::call_once(loaded, loadOnce);
    return functions;
}

// Only mpv_create can run before the library is there; every other call
// needs a core or a render context it made.
[[noreturn]] void unavailable(const char *name)
{
    std::fprintf(stderr, "Tarvela: %s called without libmpv\n", name);
    std::abort();
}

} // namespace

namespace MpvLibrary {

QString load()
{
    api();
    return loadProblem;
}

} // namespace MpvLibrary

// The C API, forwarded. These definitions meet mpv's own declarations, so a
// signature that differs from the headers does not compile.
extern "C" {

mpv_handle *mpv_create(void)
{
    return api().mpv_create ? api().mpv_create() : nullptr;
}

#define TARVELA_MPV_FORWARD(name, result, params, args)                                                         \
    result name params                                                                                       \
    {                                                                                                        \
        if (!api().name)                                                                                     \
            unavailable(#name);                                                                              \
        return api().name args;                                                                              \
    }

TARVELA_MPV_FORWARD(mpv_initialize, int, (mpv_handle * ctx), (ctx))
TARVELA_MPV_FORWARD(mpv_terminate_destroy, void, (mpv_handle * ctx), (ctx))
TARVELA_MPV_FORWARD(mpv_free, void, (void *data), (data))
TARVELA_MPV_FORWARD(mpv_set_option_string, int, (mpv_handle * ctx, const char *name, const char *data),
                    (ctx, name, data))
TARVELA_MPV_FORWARD(mpv_command, int, (mpv_handle * ctx, const char **args), (ctx, args))
TARVELA_MPV_FORWARD(mpv_command_async, int, (mpv_handle * ctx, uint64_t reply_userdata, const char **args),
                    (ctx, reply_userdata, args))
TARVELA_MPV_FORWARD(mpv_set_property_async, int,
                    (mpv_handle * ctx, uint64_t reply_userdata, const char *name, mpv_format format, void *data),
                    (ctx, reply_userdata, name, format, data))
TARVELA_MPV_FORWARD(mpv_get_property, int, (mpv_handle * ctx, const char *name, mpv_format format, void *data),
                    (ctx, name, format, data))
TARVELA_MPV_FORWARD(mpv_observe_property, int,
                    (mpv_handle * mpv, uint64_t reply_userdata, const char *name, mpv_format format),
                    (mpv, reply_userdata, name, format))
TARVELA_MPV_FORWARD(mpv_wait_event, mpv_event *, (mpv_handle * ctx, double timeout), (ctx, timeout))
TARVELA_MPV_FORWARD(mpv_set_wakeup_callback, void, (mpv_handle * ctx, void (*cb)(void *d), void *d), (ctx, cb, d))
TARVELA_MPV_FORWARD(mpv_stream_cb_add_ro, int,
                    (mpv_handle * ctx, const char *protocol, void *user_data, mpv_stream_cb_open_ro_fn open_fn),
                    (ctx, protocol, user_data, open_fn))
TARVELA_MPV_FORWARD(mpv_render_context_create, int,
                    (mpv_render_context * *res, mpv_handle *mpv, mpv_render_param *params), (res, mpv, params))
TARVELA_MPV_FORWARD(mpv_render_context_free, void, (mpv_render_context * ctx), (ctx))
TARVELA_MPV_FORWARD(mpv_render_context_get_info, int, (mpv_render_context * ctx, mpv_render_param param),
                    (ctx, param))
TARVELA_MPV_FORWARD(mpv_render_context_render, int, (mpv_render_context * ctx, mpv_render_param *params),
                    (ctx, params))
TARVELA_MPV_FORWARD(mpv_render_context_set_update_callback, void,
                    (mpv_render_context * ctx, mpv_render_update_fn callback, void *callback_ctx),
                    (ctx, callback, callback_ctx))
TARVELA_MPV_FORWARD(mpv_render_context_update, uint64_t, (mpv_render_context * ctx), (ctx))

// Kept apart: it must answer even when the library could not be loaded.
const char *mpv_error_string(int error)
{
    return api().mpv_error_string ? api().mpv_error_string(error) : "libmpv is not loaded";
}

} // extern "C"
