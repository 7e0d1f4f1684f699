/*
 * Gives an editing session its own linked copy of a bundle and writes the result back through
 * saveBundle. open mends and cleans the root, locks a new work folder, links the assets into it
 * and loads the catalog from there. New files go through replaceFile, which records their bundle
 * paths in m_added. save writes the catalog the same way, then uses m_added and the catalog's own
 * references to choose which files reach the bundle.
 */
#include "bundle/bundleworkspace.h"

#include "bundle/bundlesave.h"
#include "catalog/assetbundle.h"
#include "catalog/catalogwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

QSet<QString> namedFiles(const Catalog &catalog)
{
    // save writes the catalog through replaceFile, which puts it in m_added; without this entry
    // the filter in save would leave it out.
    QSet<QString> named{u"assets/catalog.json"_s};
    for (const Lesson &lesson : catalog.lessons()) {
        for (const LessonVideo &video : lesson.videos)
            named.insert(video.asset);
        for (const LessonPage &page : lesson.pages) {
            named.insert(page.image);
            for (const SoundHotspot &hotspot : page.soundHotspots)
                named.insert(hotspot.audio);
        }
    }
    return named;
}

const auto workPrefix = u".studio-work-"_s;

// Work folders whose Studio is gone (killed, or the machine went off) hold
// nothing a save needs: cleared, while those of a running Studio stay.
void clearAbandonedWork(const QDir &root)
{
    for (const QString &folder : root.entryList({workPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QLockFile inUse(root.filePath(folder + u"/.in-use"_s));
        // With no waiting time, a lock that cannot be had at once means the folder is left alone.
        if (!inUse.tryLock(0))
            continue;
        // Released before the removal, since the lock file lies inside the folder being deleted.
        inUse.unlock();
        QDir(root.filePath(folder)).removeRecursively();
    }
}

} // namespace

BundleWorkspace::~BundleWorkspace() = default;

std::unique_ptr<BundleWorkspace> BundleWorkspace::open(const QString &root, QString *problem)
{
    const QString absolute = QFileInfo(root).absoluteFilePath();
    if (!QDir().mkpath(absolute)) {
        *problem = u"cannot make the folder %1"_s.arg(absolute);
        return nullptr;
    }
    // Has to run before assets is looked for: a bundle whose assets were still set aside by a cut
    // save would otherwise be opened as a new, empty one.
    recoverInterruptedSave(absolute);
    clearAbandonedWork(QDir(absolute));
    std::unique_ptr<BundleWorkspace> workspace(new BundleWorkspace);
    workspace->m_root = absolute;
    // Inside the bundle's folder, so that linkTree can use hard links instead of copies.
    workspace->m_work = std::make_unique<QTemporaryDir>(QDir(absolute).filePath(workPrefix + u"XXXXXX"_s));
    if (!workspace->m_work->isValid()) {
        *problem = u"cannot write in %1: %2"_s.arg(absolute, workspace->m_work->errorString());
        return nullptr;
    }
    // Held for the life of the workspace; it is what stops clearAbandonedWork, run by another
    // Studio on the same root, from deleting this folder.
    workspace->m_inUse = std::make_unique<QLockFile>(workspace->m_work->filePath(u".in-use"_s));
    workspace->m_inUse->lock();
    const QString assets = QDir(absolute).filePath(u"assets"_s);
    const QString work = workspace->workRoot() + u"/assets"_s;
    if (QFileInfo(assets).isDir()) {
        if (!linkTree(assets, work, problem))
            return nullptr;
    } else if (!QDir().mkpath(work)) {
        *problem = u"cannot make the folder %1"_s.arg(work);
        return nullptr;
    }
    // Without a catalog this is a new bundle and m_opened stays as constructed.
    if (QFileInfo::exists(work + u"/catalog.json"_s)) {
        AssetBundle reading(workspace->workRoot());
        try {
            workspace->m_opened = Catalog::load(reading);
        } catch (const std::exception &error) {
            *problem = QString::fromUtf8(error.what());
            // Dropping the half-made workspace also removes its work folder, while the bundle's
            // own assets stay as they were.
            return nullptr;
        }
    }
    workspace->m_bundle = std::make_shared<AssetBundle>(workspace->workRoot());
    return workspace;
}

QString BundleWorkspace::workRoot() const
{
    return m_work->path();
}

QString BundleWorkspace::fileOf(const QString &bundlePath) const
{
    return m_work->filePath(bundlePath);
}

// With page-1.png and page-2.png in assets/pages, the stem "page" gives assets/pages/page-3.png.
// The name is not reserved: until a file is written there, a second call returns the same path.
QString BundleWorkspace::newPath(const QString &folder, const QString &stem, const QString &suffix) const
{
    for (int n = 1;; ++n) {
        const QString path = u"%1/%2-%3.%4"_s.arg(folder, stem).arg(n).arg(suffix);
        if (!QFileInfo::exists(fileOf(path)))
            return path;
    }
}

bool BundleWorkspace::replaceFile(const QString &bundlePath, const std::function<bool(const QString &)> &write,
                                  QString *problem)
{
    // The comparison with cleanPath refuses paths that step out or are not in plain form:
    // "assets/../x.png" cleans to "x.png" and so differs.
    if (!bundlePath.startsWith(u"assets/"_s) || QDir::cleanPath(bundlePath) != bundlePath) {
        *problem = u"\"%1\" is not a path inside the bundle's assets"_s.arg(bundlePath);
        return false;
    }
    const QString file = fileOf(bundlePath);
    QDir().mkpath(QFileInfo(file).path());
    // A file of the work folder may be a link to the bundle's own: it is
    // replaced, never written into.
    QFile::remove(file);
    if (!write(file)) {
        QFile::remove(file);
        *problem = u"cannot write %1"_s.arg(bundlePath);
        return false;
    }
    // Marks the file as added in this session, so that save keeps it only if the catalog names it.
    m_added.insert(bundlePath);
    return true;
}

bool BundleWorkspace::addFile(const QString &source, const QString &bundlePath, QString *problem)
{
    if (!QFileInfo(source).isFile()) {
        *problem = u"%1 is not a file"_s.arg(source);
        return false;
    }
    return replaceFile(bundlePath, [&](const QString &file) { return QFile::copy(source, file); }, problem);
}

bool BundleWorkspace::addImage(const QImage &image, const QString &bundlePath, QString *problem)
{
    return replaceFile(bundlePath, [&](const QString &file) { return image.save(file, "PNG"); }, problem);
}

QString BundleWorkspace::save(const Catalog &catalog)
{
    QString problem;
    const QByteArray json = catalogToJson(catalog);
    if (!replaceFile(u"assets/catalog.json"_s,
                     [&](const QString &file) {
                         QSaveFile out(file);
                         // QSaveFile puts the file in place only at commit, so a short write
                         // leaves no partial catalog.
                         return out.open(QIODevice::WriteOnly) && out.write(json) == json.size() && out.commit();
                     },
                     &problem))
        return problem;
    const QSet<QString> named = namedFiles(catalog);
    const QString assets = m_work->filePath(u"assets"_s);
    // linkTree hands over paths relative to assets, so the prefix is put back before the lookup. A
    // recording added here that the catalog does not name is left out, while an unnamed file that
    // came with the bundle stays. What is left out remains in the work folder, so a later save
    // that names it, say after an undo, takes it in.
    return saveBundle(m_root, assets, [&](const QString &relative) {
        const QString path = u"assets/"_s + relative;
        return !m_added.contains(path) || named.contains(path);
    });
}
