/*
 * Defines libmpv's C functions under their own names and passes each call on through a table of
 * pointers that is filled on first use. Whichever comes first, load() or one of the C functions,
 * opens the library, once per process. A failed load is not tried again: load() keeps returning
 * the reason, mpv_create gives null, mpv_error_string a fixed text, and the other functions end
 * the process.
 */
#include "media/mpvlibrary.h"

#include "media/mpvfunctions.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// Both this and loadProblem are written only inside loadOnce and read after call_once has
// returned, so they need no lock of their own.
MpvFunctions functions;
QString loadProblem;
std::once_flag loaded;

void loadOnce()
{
    std::string problem;
    if (!functions.open(&problem))
        loadProblem = QString::fromStdString(problem);
}

const MpvFunctions &api()
{
    // Threads that arrive during the first load wait here until it has finished, so none sees a
    // half-filled table.
    std::call_once(loaded, loadOnce);
    return functions;
}

// Only mpv_create can run before the library is there; every other call
// needs a core or a render context it made.
[[noreturn]] void unavailable(const char *name)
{
    // Named on stderr first, since a jump through the null pointer would crash without telling
    // which call came too early.
    std::fprintf(stderr, "Tarvela: %s called without libmpv\n", name);
    std::abort();
}

} // namespace

namespace MpvLibrary {

QString load()
{
    // Called for its effect: loadProblem means nothing until the load has run.
    api();
    return loadProblem;
}

} // namespace MpvLibrary

// The C API, forwarded. These definitions meet mpv's own declarations, so a
// signature that differs from the headers does not compile.
extern "C" {

mpv_handle *mpv_create(void)
{
    // Null is also mpv's own answer when it cannot create a core, so callers need one check for
    // both cases.
    return api().mpv_create ? api().mpv_create() : nullptr;
}

// The brackets around params and args keep their commas from splitting the macro's arguments. For
// mpv_free the body ends in "return api().mpv_free (data);", which C++ allows in a void function,
// so one macro serves both kinds. The member access picks the pointer; the bare name would call
// the forwarder itself again.
#define TARVELA_MPV_FORWARD(name, result, params, args)                                                         \
    result name params                                                                                       \
    {                                                                                                        \
        if (!api().name)                                                                                     \
            unavailable(#name);                                                                              \
        return api().name args;                                                                              \
    }

// A function added to TARVELA_MPV_FUNCTIONS gets its pointer there, but no forwarder until it has
// an entry here.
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
