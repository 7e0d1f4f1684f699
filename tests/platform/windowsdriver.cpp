// Calls every function of the platform layer, so that linking for Windows
// proves each system call it makes exists under the name it uses.
#include "platform/allocator.h"
#include "platform/displayawake.h"
#include "platform/dynamiclibrary.h"
#include "platform/stacktrace.h"

#include <cstdio>
#include <string>

#ifndef _WIN32
#error "this file checks the Windows branches: build it with MinGW-w64"
#endif

int main()
{
    Allocator::limitArenas();
    Allocator::mapLargeBlocksApart();
    Allocator::returnFreeMemory();
    std::string problem;
    void *kernel = DynamicLibrary::open("kernel32.dll", &problem);
    void *symbol = DynamicLibrary::find(kernel, "GetTickCount");
    const bool held = DisplayAwake::available() && DisplayAwake::hold(true) && DisplayAwake::hold(false);
    const auto frames = StackTrace::current(8);
    std::printf("%p %d %zu %s\n", symbol, held, frames.size(), problem.c_str());
    return 0;
}
