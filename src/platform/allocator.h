#pragma once

// The C library's allocator, tuned for this program.
namespace Allocator {
// Caps the memory pools (arenas) glibc's malloc opens, one per thread that
// allocates at once by default up to eight per core: libmpv's decoder
// threads each get one, and the freed memory they keep stays resident. A
// few pools serve this program's threads as well: with two, bench_soak's
// 500 lessons grew resident memory by 10.5 MB instead of 97, from an idle
// home of 309 MB instead of about 436. Call first in main(), before any
// thread starts.
// MALLOC_ARENA_MAX in the environment wins; a no-op where the C library
// has no such setting.
void limitArenas(int count = 2);
// Gives the pages of freed memory inside the pools back to the system:
// glibc keeps them otherwise, so that after a lesson with large page
// images an idle home held some 40 MB of freed memory. Takes the pools'
// locks for a few milliseconds; call off the UI thread. A no-op where the
// C library has no such call.
void returnFreeMemory();
} // namespace Allocator
