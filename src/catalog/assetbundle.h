#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

class Catalog;

// A file of the bundle could not be read.
class AssetError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The folder that holds assets/ (and fonts/). Every path that comes from the
// catalog is resolved here and refused when it would leave the folder.
class AssetBundle
{
public:
    explicit AssetBundle(QString root);

    // Beside the executable in the build tree, ../share/tarvela when installed.
    static QString defaultRoot();

    const QString &root() const { return m_root; }

    // The absolute file path of a bundle-relative asset path such as
    // "assets/pages/p1.png"; nullopt for empty, absolute or escaping paths,
    // and for links that point outside the bundle.
    std::optional<QString> resolve(const QString &assetPath) const;

    // The asset opened for reading, or null when resolve refuses it, it is
    // not a regular file (a FIFO would block the reader, a device never
    // end), or what was opened lies outside the bundle after all (a link
    // changed since it was resolved). Never blocks; safe from any thread.
    std::unique_ptr<QFile> open(const QString &assetPath, QIODevice::OpenMode mode = QIODevice::ReadOnly) const;

    // Reads a text asset once; the first outcome, a failure included, is
    // kept for the life of the bundle (the catalog's text only until the
    // catalog is made, see loadCatalog). Throws AssetError. Safe to call from
    // any thread: the catalog is read off the UI thread.
    QByteArray loadText(const QString &assetPath);

    // The catalog made by parse from the text of "assets/catalog.json".
    // Until a parse succeeds, each call parses the cached text again, so a
    // failure repeats the same way. The first catalog made is then kept for
    // the life of the bundle and returned by later calls, and its text,
    // which nothing needs any more, leaves the cache (a later loadText of it
    // reads the file anew). Throws what loadText and parse throw.
    Catalog loadCatalog(const std::function<Catalog(const QByteArray &)> &parse);

private:
    QByteArray loadTextLocked(const QString &assetPath);

    QString m_root;
    QMutex m_textCacheLock;
    QHash<QString, std::variant<QByteArray, std::string>> m_textCache;
    std::shared_ptr<const Catalog> m_catalog;
};
