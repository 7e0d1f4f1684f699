#pragma once

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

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

// Those functions in the loaded library. Plain C++: the application and
// its media check helper both use it.
struct MpvFunctions
{
#define TARVELA_MPV_POINTER(name) decltype(&::name) name = nullptr;
    TARVELA_MPV_FUNCTIONS(TARVELA_MPV_POINTER)
#undef TARVELA_MPV_POINTER

    // Opens libmpv (never closed: its threads and codecs live until the
    // process ends) and finds every function; false with the reason in
    // *problem.
    bool open(std::string *problem);
};
