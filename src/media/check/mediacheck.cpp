// tarvela-mediacheck: the application starts this before showing its
// window. It loads libmpv and starts a core in a process of its own, on
// another processor, so that the application's start does not wait for
// the some 230 libraries libmpv brings; the application loads them itself
// when a lesson first needs a player. Exit status 0 when the media engine
// works; otherwise 1, with the reason on standard output.
#include "media/mpvfunctions.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

int fail(const std::string &problem)
{
    std::fputs(problem.c_str(), stdout);
    return 1;
}

} // namespace

int main()
{
    MpvFunctions mpv;
    std::string problem;
    if (!mpv.open(&problem))
        return fail(problem);
    mpv_handle *core = mpv.mpv_create();
    if (!core)
        return fail("mpv_create failed");
    // No picture, no sound, no scripts: the check opens no window and no
    // device, and starts no script thread.
    for (const auto &[name, value] : {std::pair{"vo", "null"}, {"ao", "null"}, {"load-scripts", "no"}, {"osc", "no"},
                                      {"ytdl", "no"}, {"load-stats-overlay", "no"}, {"load-osd-console", "no"},
                                      {"load-auto-profiles", "no"}, {"input-default-bindings", "no"}})
        mpv.mpv_set_option_string(core, name, value);
    const int status = mpv.mpv_initialize(core);
    if (status < 0)
        problem = std::string("mpv_initialize failed: ") + mpv.mpv_error_string(status);
    mpv.mpv_terminate_destroy(core);
    return problem.empty() ? 0 : fail(problem);
}
