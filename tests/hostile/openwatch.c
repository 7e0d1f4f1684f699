// Preloaded into the application under test: every path the process asks to
// open is appended, made absolute, to the file named by OPENWATCH_LOG, one
// line each (a newline or backslash in a path is written as \n or \\).
// Only opens are watched; the real call always follows.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

// Long enough for any path the kernel accepts, plus a resolved prefix.
#define LINE_MAX_BYTES (3 * PATH_MAX)

// Shared by all threads and changed once, from -2 to its final value. A missing or failed log is
// remembered as -1, so the lookup is not repeated at each open.
static int log_fd = -2; // -2: not opened yet, -1: no log

// Opens the log on first use and returns its descriptor, or -1 when there is none. The result is
// read back from log_fd rather than from the local fd, so a thread that lost the race returns the
// winner's descriptor and not the one it has just closed.
static int watch_log(void)
{
    if (log_fd == -2) {
        const char *name = getenv("OPENWATCH_LOG");
        // Straight to the kernel: the log's own open is not watched.
        int fd = name && *name
            ? (int)syscall(SYS_openat, AT_FDCWD, name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600)
            : -1;
        // Another thread may have won the race; keep one descriptor.
        if (!__sync_bool_compare_and_swap(&log_fd, -2, fd) && fd >= 0)
            close(fd);
    }
    return log_fd;
}

// Copies text into line from position used on, with escapes, and returns the new length. The line
// is not terminated with a zero; callers must carry the length along.
static size_t append(char *line, size_t used, const char *text)
{
    // The margin of 3 holds the longest escape and what callers add unchecked. From used =
    // LINE_MAX_BYTES - 4 an escaped pair leads to LINE_MAX_BYTES - 2, which leaves one byte for
    // the slash of base_of and one for the newline of record. Text beyond that is cut off.
    for (; *text && used + 3 < LINE_MAX_BYTES; ++text) {
        if (*text == '\n' || *text == '\\') {
            line[used++] = '\\';
            line[used++] = *text == '\n' ? 'n' : '\\';
        } else {
            line[used++] = *text;
        }
    }
    return used;
}

// The folder a relative path is taken from: the working folder, or the
// folder open on dirfd.
static size_t base_of(int dirfd, char *line)
{
    // Kept apart from line because append may double characters while it copies.
    char base[PATH_MAX];
    ssize_t length = -1;
    if (dirfd == AT_FDCWD) {
        if (getcwd(base, sizeof base))
            length = (ssize_t)strlen(base);
    } else {
        // The kernel shows each open descriptor as a link under /proc/self/fd. Reading that link
        // is not an open, so it does not come back into the watch.
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        length = readlink(link, base, sizeof base - 1);
    }
    // The marker has no leading slash, so the logged entry cannot pass for an absolute path.
    if (length < 0)
        return append(line, 0, "?unknown-base?");
    // readlink does not terminate its result; the size passed to it above left one byte free for
    // this.
    base[length] = '\0';
    size_t used = append(line, 0, base);
    // The root folder already ends in a slash: "/" and "etc" give "/etc", while "/tmp" and "x"
    // need one added to give "/tmp/x".
    if (used == 0 || line[used - 1] != '/')
        line[used++] = '/';
    return used;
}

// Writes one line for an open that is about to happen, so attempts that then fail are logged too.
// A null path is not logged, and the wrapper still passes it on to the real function.
static void record(int dirfd, const char *path)
{
    // The calls below may change errno; it is put back at the end so that the watched program sees
    // only what the real call does to it.
    const int saved = errno;
    const int fd = watch_log();
    if (fd >= 0 && path) {
        char line[LINE_MAX_BYTES];
        // An absolute path ignores dirfd, as openat itself does.
        size_t used = path[0] == '/' ? 0 : base_of(dirfd, line);
        used = append(line, used, path);
        line[used++] = '\n';
        // One write per line: O_APPEND keeps lines of several threads whole.
        (void)!write(fd, line, used);
    }
    errno = saved;
}

// Tells whether the caller passed a third argument; reading one that was not passed is undefined.
static int wants_mode(int flags)
{
    // O_TMPFILE contains the O_DIRECTORY bit, so all its bits are compared. A plain test for any
    // common bit would take an ordinary open of a folder with O_DIRECTORY for one with a mode.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

// Looks up the definition that follows this library in the search order, which is the real
// function or another wrapper of it. Calling the name directly would come back to the wrapper
// without end.
#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

// Defines a wrapper with the signature of open. A mode of 0 is handed on when the caller gave
// none, and the real call ignores it then. Each expansion has its own static next; threads that
// meet at the first call may both look it up, but they store the same address.
#define WATCH_OPEN(name)                                                        \
    int name(const char *path, int flags, ...)                                  \
    {                                                                           \
        mode_t mode = 0;                                                        \
        if (wants_mode(flags)) {                                                \
            va_list args;                                                       \
            va_start(args, flags);                                              \
            mode = va_arg(args, mode_t);                                        \
            va_end(args);                                                       \
        }                                                                       \
        record(AT_FDCWD, path);                                                 \
        static __typeof__(&name) next;                                          \
        if (!next)                                                              \
            next = NEXT(name);                                                  \
        return next(path, flags, mode);                                         \
    }

// As WATCH_OPEN, but dirfd goes to record as well, since a relative path starts from that folder
// and not from the working folder.
#define WATCH_OPENAT(name)                                                      \
    int name(int dirfd, const char *path, int flags, ...)                       \
    {                                                                           \
        mode_t mode = 0;                                                        \
        if (wants_mode(flags)) {                                                \
            va_list args;                                                       \
            va_start(args, flags);                                              \
            mode = va_arg(args, mode_t);                                        \
            va_end(args);                                                       \
        }                                                                       \
        record(dirfd, path);                                                    \
        static __typeof__(&name) next;                                          \
        if (!next)                                                              \
            next = NEXT(name);                                                  \
        return next(dirfd, path, flags, mode);                                  \
    }

// The stdio functions need wrappers of their own, because the C library's fopen opens its file
// internally without going through the public open symbol. A relative path is taken from the
// working folder.
#define WATCH_FOPEN(name)                                                       \
    FILE *name(const char *path, const char *how)                               \
    {                                                                           \
        record(AT_FDCWD, path);                                                 \
        static __typeof__(&name) next;                                          \
        if (!next)                                                              \
            next = NEXT(name);                                                  \
        return next(path, how);                                                 \
    }

// The checked forms that _FORTIFY_SOURCE builds call instead of open().
#define WATCH_OPEN_2(name)                                                      \
    int name(const char *path, int flags)                                       \
    {                                                                           \
        record(AT_FDCWD, path);                                                 \
        static __typeof__(&name) next;                                          \
        if (!next)                                                              \
            next = NEXT(name);                                                  \
        return next(path, flags);                                               \
    }

// These forms take no mode, so there is no variable argument to fetch.
#define WATCH_OPENAT_2(name)                                                    \
    int name(int dirfd, const char *path, int flags)                            \
    {                                                                           \
        record(dirfd, path);                                                    \
        static __typeof__(&name) next;                                          \
        if (!next)                                                              \
            next = NEXT(name);                                                  \
        return next(dirfd, path, flags);                                        \
    }

// These prototypes must agree with the signatures the macros below produce, or the file does not
// compile.
int open64(const char *path, int flags, ...);
int openat64(int dirfd, const char *path, int flags, ...);
FILE *fopen64(const char *path, const char *how);
int __open_2(const char *path, int flags);
int __open64_2(const char *path, int flags);
int __openat_2(int dirfd, const char *path, int flags);
int __openat64_2(int dirfd, const char *path, int flags);

// Each line defines a function under the C library's own name, which the dynamic linker finds
// first when this library is preloaded. The 64 variants are separate symbols, and a program may be
// linked against either, so both are covered.
WATCH_OPEN(open)
WATCH_OPEN(open64)
WATCH_OPENAT(openat)
WATCH_OPENAT(openat64)
WATCH_FOPEN(fopen)
WATCH_FOPEN(fopen64)
WATCH_OPEN_2(__open_2)
WATCH_OPEN_2(__open64_2)
WATCH_OPENAT_2(__openat_2)
WATCH_OPENAT_2(__openat64_2)
