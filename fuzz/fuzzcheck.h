#pragma once

#include <cstdio>
#include <cstdlib>

// A broken contract ends the run at once: libFuzzer keeps the input as a
// crash, and the replay test fails.
inline void fuzzRequire(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "contract broken: %s\n", what);
    std::fflush(stderr);
    std::abort();
}
