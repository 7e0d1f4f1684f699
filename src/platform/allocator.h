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
// Gives each block of at least `threshold` bytes (a decoded page picture,
// the pixels of a texture) pages of its own, returned to the system when the
// block is freed. glibc starts so, but raises its threshold to the size of
// each such block freed, and from then on serves large blocks from the
// pools, where freed ones stay resident between blocks still in use: over
// bench_soak's 500 lessons resident memory grew by 12.3 MB with glibc's
// rule and by 3.2-4.0 MB with a fixed 256 KiB, and an idle home held
// 243-245 MB instead of 257. Call first in main(), beside limitArenas().
// MALLOC_MMAP_THRESHOLD_ in the environment wins; a no-op where the C
// library has no such setting.
void mapLargeBlocksApart(int threshold = 256 * 1024);
// Gives the pages of freed memory inside the pools back to the system:
// glibc keeps them otherwise, so that after a lesson with large page
// images an idle home held some 40 MB of freed memory. Takes the pools'
// locks for a few milliseconds; call off the UI thread. A no-op where the
// C library has no such call.
void returnFreeMemory();
} // namespace Allocator
