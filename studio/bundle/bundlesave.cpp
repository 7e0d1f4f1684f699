/*
 * Builds a new assets folder in a hidden temporary folder under the bundle's root, checks it and
 * then renames it into place. saveBundle drives the steps: recoverInterruptedSave clears
 * leftovers, linkTree makes the tree, checkBundle loads it as a bundle, flushFileSystem puts it on
 * disk and swapIn exchanges old and new. The order matters, since nothing is checked once the swap
 * is made. An empty string from checkBundle or saveBundle means success, other text is the reason
 * for failure.
 */
#include "bundle/bundlesave.h"

#include "catalog/assetbundle.h"
#include "catalog/catalog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// saveBundle names its temporary folders with this and recoverInterruptedSave finds them by it, so
// both must use the same prefix. The leading dot hides them from plain listings.
const auto savePrefix = u".studio-save-"_s;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Flushes everything written on the file system that holds path, so that
// the swap never makes visible files whose data is still in memory.
bool flushFileSystem(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // syncfs needs just a descriptor somewhere on the file system, which is why opening the folder
    // is enough to flush the files below it.
    const bool done = ::syncfs(fd) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return done;
}

// Swaps two folders in one step where the file system can; elsewhere moves
// the old one aside first (recoverInterruptedSave mends a cut there).
bool swapIn(const QString &fresh, const QString &target, const QString &aside, QString *problem)
{
    const QByteArray from = QFile::encodeName(fresh), to = QFile::encodeName(target);
    // On the first save there is no old folder to exchange with, so a plain rename does.
    if (!QFileInfo::exists(target)) {
        if (::rename(from.constData(), to.constData()) == 0)
            return true;
        *problem = systemError();
        return false;
    }
    // After the exchange the old folder sits at the path of fresh, inside the temporary folder,
    // and is deleted along with it.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return true;
    // These two errors say that the file system or the kernel lacks the exchange; another error
    // would not be cured by the slower way and is reported at once.
    if (errno != EINVAL && errno != ENOSYS) {
        *problem = systemError();
        return false;
    }
    // Between this rename and the next the target does not exist. The old folder waits at aside,
    // the path where recoverInterruptedSave looks for it.
    if (::rename(to.constData(), QFile::encodeName(aside).constData()) != 0) {
        *problem = systemError();
        return false;
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        *problem = systemError();
        ::rename(QFile::encodeName(aside).constData(), to.constData());
        return false;
    }
    return true;
}

QString assetProblem(const AssetBundle &bundle, const QString &path, const QString &what)
{
    // A path that does not resolve and a path that leads to a folder are both reported as
    // problems.
    const std::optional<QString> file = bundle.resolve(path);
    if (file && QFileInfo(*file).isFile())
        return {};
    return u"%1 \"%2\" is not a file of the bundle"_s.arg(what, path);
}

} // namespace

// Walks the whole tree and rebuilds each entry by its path relative to from. keep is asked about
// files and links but not about folders, so a folder whose files are all refused is still made,
// empty.
bool linkTree(const QString &from, const QString &to, QString *problem,
              const std::function<bool(const QString &)> &keep)
{
    if (!QDir().mkpath(to)) {
        *problem = u"cannot make the folder %1"_s.arg(to);
        return false;
    }
    const QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString relative = source.relativeFilePath(entry.filePath());
        const QString target = to + u'/' + relative;
        // Tested before isDir and isFile because those follow a link and would answer for what it
        // points to.
        if (entry.isSymLink()) {
            if (keep && !keep(relative))
                continue;
            QDir().mkpath(QFileInfo(target).path());
            const QByteArray link = QFile::encodeName(entry.filePath());
            char pointsTo[4096];
            const ssize_t length = ::readlink(link.constData(), pointsTo, sizeof pointsTo - 1);
            // readlink does not end its text with a zero byte, so the length it returned marks the
            // end of the link's target.
            if (length < 0 || ::symlink(QByteArray(pointsTo, length).constData(), QFile::encodeName(target).constData()) != 0) {
                *problem = u"cannot copy the link %1: %2"_s.arg(relative, systemError());
                return false;
            }
        } else if (entry.isDir()) {
            if (!QDir().mkpath(target)) {
                *problem = u"cannot make the folder %1"_s.arg(target);
                return false;
            }
        } else if (entry.isFile()) {
            if (keep && !keep(relative))
                continue;
            QDir().mkpath(QFileInfo(target).path());
            // A hard link costs no space but shares its data with the source: writing into either
            // file changes both, so files must be replaced rather than edited in place. Where
            // linking fails, as it does across file systems, the file is copied.
            if (::link(QFile::encodeName(entry.filePath()).constData(), QFile::encodeName(target).constData()) == 0)
                continue;
            if (!QFile::copy(entry.filePath(), target)) {
                *problem = u"cannot copy %1"_s.arg(relative);
                return false;
            }
        }
        // Devices and FIFOs have no place in a bundle: left behind.
    }
    return true;
}

QString checkBundle(const QString &root)
{
    AssetBundle bundle(root);
    Catalog catalog;
    try {
        // A catalog that cannot be loaded is reported by an exception, whose message becomes the
        // answer.
        catalog = Catalog::load(bundle);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    // Videos come first, then each page's image and recordings; the first asset that is not a file
    // ends the check.
    for (const Lesson &lesson : catalog.lessons()) {
        for (const LessonVideo &video : lesson.videos) {
            if (QString problem = assetProblem(bundle, video.asset, u"the video"_s); !problem.isEmpty())
                return problem;
        }
        for (const LessonPage &page : lesson.pages) {
            if (QString problem = assetProblem(bundle, page.image, u"the page image"_s); !problem.isEmpty())
                return problem;
            for (const SoundHotspot &hotspot : page.soundHotspots) {
                if (QString problem = assetProblem(bundle, hotspot.audio, u"the recording"_s); !problem.isEmpty())
                    return problem;
            }
        }
    }
    return {};
}

void recoverInterruptedSave(const QString &root)
{
    const QDir dir(root);
    // QDir::Hidden is needed because the prefix begins with a dot.
    const QStringList leftovers = dir.entryList({savePrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &leftover : leftovers) {
        const QString aside = dir.filePath(leftover + u"/previous"_s);
        // The previous folder goes back only when root has no assets. If assets exists, either the
        // swap finished or it never began, and the leftover can be dropped whole.
        if (!dir.exists(u"assets"_s) && QFileInfo(aside).isDir())
            QDir().rename(aside, dir.filePath(u"assets"_s));
        QDir(dir.filePath(leftover)).removeRecursively();
    }
}

QString saveBundle(const QString &root, const QString &assets, const std::function<bool(const QString &)> &keep)
{
    if (!QDir().mkpath(root))
        return u"cannot make the folder %1"_s.arg(root);
    recoverInterruptedSave(root);
    // Made inside root so that it shares root's file system, as rename needs. Its destructor
    // removes it on the early returns as well as on success.
    QTemporaryDir work(QDir(root).filePath(savePrefix + u"XXXXXX"_s));
    if (!work.isValid())
        return u"cannot write in %1: %2"_s.arg(root, work.errorString());
    const QString fresh = work.filePath(u"assets"_s);
    QString problem;
    if (!linkTree(assets, fresh, &problem, keep))
        return problem;
    // The temporary folder holds its own "assets", so it can be checked as if it were the root of
    // a bundle.
    if (problem = checkBundle(work.path()); !problem.isEmpty())
        return problem;
    if (!flushFileSystem(work.path()))
        return u"cannot write to disk: %1"_s.arg(systemError());
    if (!swapIn(fresh, QDir(root).filePath(u"assets"_s), work.filePath(u"previous"_s), &problem))
        return u"cannot put the saved folder in place: %1"_s.arg(problem);
    // Puts the renames themselves on disk. The new folder is already in place, so the result does
    // not decide whether the save succeeded.
    flushFileSystem(root);
    // The previous folder, now inside work, goes with it.
    return {};
}
