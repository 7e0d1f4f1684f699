#include "platform/allocator.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Allocator {

namespace {

#if defined(__GLIBC__)
// The user's own setting of the same, in glibc's environment variable, wins.
void setUnlessTheUserDid(const char *variable, int option, int value)
{
    if (!std::getenv(variable))
        mallopt(option, value);
}
#endif

} // namespace

void limitArenas([[maybe_unused]] int count)
{
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
    setUnlessTheUserDid("MALLOC_ARENA_MAX", M_ARENA_MAX, count);
#endif
}

void mapLargeBlocksApart([[maybe_unused]] int threshold)
{
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    // Setting it at all also ends glibc's raising of it.
    setUnlessTheUserDid("MALLOC_MMAP_THRESHOLD_", M_MMAP_THRESHOLD, threshold);
#endif
}

void returnFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace Allocator
