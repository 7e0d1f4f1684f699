#pragma once

// Small file systems of the test's own: a private mount namespace for the
// test process (as root, or as root of a new user namespace), then tmpfs
// mounts in it that can be filled up or made read-only. Nothing mounted here
// is seen outside the process and its children, and all goes with it.

#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace scratchmount {

inline QString lastError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

inline bool writeProcFile(const char *path, const QByteArray &text)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Empty when this process now has a mount namespace of its own; otherwise
// why not. Only the calling thread and what it starts afterwards are in it,
// so call it from the main thread before the code under test starts threads.
inline QString enterOwnNamespace()
{
    static const QString why = [] {
        if (geteuid() == 0) {
            if (unshare(CLONE_NEWNS) != 0)
                return lastError("unshare(CLONE_NEWNS)");
        } else {
            const QByteArray uid = QByteArray::number(geteuid());
            const QByteArray gid = QByteArray::number(getegid());
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return lastError("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
            if (!writeProcFile("/proc/self/setgroups", "deny") || !writeProcFile("/proc/self/uid_map", "0 " + uid + " 1")
                || !writeProcFile("/proc/self/gid_map", "0 " + gid + " 1"))
                return QStringLiteral("cannot map the user into its namespace");
        }
        // Mounts made here must not propagate back to the host.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return lastError("making / private");
        return QString();
    }();
    return why;
}

// A tmpfs of the given size over dir; empty on success, otherwise why not.
inline QString mountTmpfs(const QString &dir, qint64 bytes)
{
    if (const QString why = enterOwnNamespace(); !why.isEmpty())
        return why;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0)
        return lastError("mounting a tmpfs");
    return QString();
}

inline bool setReadOnly(const QString &dir, bool readOnly)
{
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return mount(nullptr, QFile::encodeName(dir).constData(), nullptr, flags, nullptr) == 0;
}

inline void unmount(const QString &dir)
{
    umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
}

} // namespace scratchmount
