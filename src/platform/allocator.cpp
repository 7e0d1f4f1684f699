#include "platform/allocator.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Allocator {

void limitArenas([[maybe_unused]] int count)
{
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
    if (std::getenv("MALLOC_ARENA_MAX"))
        return;
    mallopt(M_ARENA_MAX, count);
#endif
}

void mapLargeBlocksApart([[maybe_unused]] int threshold)
{
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    if (std::getenv("MALLOC_MMAP_THRESHOLD_"))
        return;
    // Setting it at all also ends glibc's raising of it.
    mallopt(M_MMAP_THRESHOLD, threshold);
#endif
}

void returnFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace Allocator
