/*
 * Captures the calling thread's stack as text with whichever facility the build offers, or returns
 * an empty list without one. The capturing variants leave out their own frame and treat a negative
 * limit as zero.
 */
#include "platform/stacktrace.h"

#include <algorithm>
#include <cstdio>
#include <version>

#if defined(__cpp_lib_stacktrace) && __cpp_lib_stacktrace >= 202011L
#include <stacktrace>
#define TARVELA_STD_STACKTRACE 1
#elif defined(_WIN32)
#include <windows.h>
#elif __has_include(<execinfo.h>)
#include <cstdlib>
#include <execinfo.h>
#define TARVELA_EXECINFO 1
#endif

namespace StackTrace {

#if defined(TARVELA_STD_STACKTRACE)

std::vector<std::string> current(int maxFrames)
{
    std::vector<std::string> lines;
    // Unclamped, a negative limit would turn into a huge size_t.
    for (const std::stacktrace_entry &entry : std::stacktrace::current(1, std::size_t(std::max(maxFrames, 0))))
        lines.push_back(std::to_string(entry));
    return lines;
}

#elif defined(_WIN32)

std::vector<std::string> current(int maxFrames)
{
    // Windows Server 2003 and XP take fewer than 63 frames; later ones more,
    // but a longer trace says nothing more about a failed request.
    void *frames[62];
    const DWORD wanted = DWORD(std::clamp(maxFrames, 0, 62));
    const USHORT depth = CaptureStackBackTrace(1, wanted, frames, nullptr);
    std::vector<std::string> lines;
    for (USHORT i = 0; i < depth; ++i) {
        char module[MAX_PATH] = "?";
        HMODULE handle = nullptr;
        const auto address = reinterpret_cast<const char *>(frames[i]);
        // The handle is the module's load address, so the offset below is the same wherever the
        // module is loaded. The reference count stays unchanged, so nothing has to be released.
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               address, &handle)
            && handle) {
            GetModuleFileNameA(handle, module, MAX_PATH);
        }
        const unsigned long long offset =
            handle ? static_cast<unsigned long long>(address - reinterpret_cast<const char *>(handle)) : 0;
        char line[MAX_PATH + 40];
        std::snprintf(line, sizeof line, "%s+0x%llx", module, offset);
        lines.emplace_back(line);
    }
    return lines;
}

#elif defined(TARVELA_EXECINFO)

std::vector<std::string> current(int maxFrames)
{
    // One slot more than asked, as backtrace() also records this function, which the loop skips: a
    // limit of 64 takes 65 slots, and 0 takes one and yields no lines.
    std::vector<void *> frames(std::size_t(std::clamp(maxFrames, 0, 256)) + 1);
    const int depth = backtrace(frames.data(), int(frames.size()));
    char **symbols = backtrace_symbols(frames.data(), depth);
    std::vector<std::string> lines;
    for (int i = 1; i < depth; ++i)
        lines.emplace_back(symbols ? symbols[i] : "?");
    // The strings lie inside the one block that backtrace_symbols() allocates, so only the array
    // is freed.
    std::free(symbols);
    return lines;
}

#else

std::vector<std::string> current(int)
{
    return {};
}

#endif

} // namespace StackTrace
