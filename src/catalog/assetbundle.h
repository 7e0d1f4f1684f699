#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>
#include <stdexcept>
#include <variant>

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

    // Reads a text asset once; the first outcome, a failure included, is
    // kept for the life of the bundle. Throws AssetError. Safe to call from
    // any thread: the catalog is read off the UI thread.
    QByteArray loadText(const QString &assetPath);

private:
    QString m_root;
    QMutex m_textCacheLock;
    QHash<QString, std::variant<QByteArray, std::string>> m_textCache;
};
