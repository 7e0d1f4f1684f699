#pragma once

#include "catalog/catalog.h"

#include <QImage>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class AssetBundle;
class QLockFile;
class QTemporaryDir;

// A bundle opened in Studio. Its assets are linked into a work folder
// inside the bundle's folder (same file system: links, not copies), where
// new page images and recordings are written; the editor, the player and
// the preview all read from there. The bundle itself changes only on save.
class BundleWorkspace
{
public:
    ~BundleWorkspace();

    // Opens the bundle at root, or starts a new one where root has no
    // catalog yet (making the folder). Null, with the reason in *problem,
    // when root holds a catalog that cannot be read: Studio must not save
    // over a bundle it could not understand.
    static std::unique_ptr<BundleWorkspace> open(const QString &root, QString *problem);

    const QString &root() const { return m_root; }
    // The work folder, laid out as a bundle ("assets/..." inside).
    QString workRoot() const;
    std::shared_ptr<AssetBundle> bundle() const { return m_bundle; }
    // The catalog as it was opened (empty for a new bundle).
    const Catalog &openedCatalog() const { return m_opened; }

    // A bundle path under folder ("assets/pages"), stem-N.suffix with the
    // first N no file has.
    QString newPath(const QString &folder, const QString &stem, const QString &suffix) const;
    // Where the work folder keeps a bundle path.
    QString fileOf(const QString &bundlePath) const;
    // Puts a new file at bundlePath (from newPath), copied from source or
    // written as PNG. False with the reason in *problem.
    bool addFile(const QString &source, const QString &bundlePath, QString *problem);
    bool addImage(const QImage &image, const QString &bundlePath, QString *problem);

    // Saves catalog with the files it names: files Studio added that it no
    // longer names stay out, everything else of the bundle stays in. Empty
    // on success, else why, with the bundle unchanged.
    QString save(const Catalog &catalog);

private:
    BundleWorkspace() = default;
    bool replaceFile(const QString &bundlePath, const std::function<bool(const QString &file)> &write,
                     QString *problem);

    QString m_root;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QLockFile> m_inUse; // released before the work folder goes
    std::shared_ptr<AssetBundle> m_bundle;
    Catalog m_opened;
    QSet<QString> m_added; // bundle paths
};
