#include "catalog/assetbundle.h"

#include "catalog/catalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Room left after a text for parsers that read a little past its end
// (simdjson needs 64 bytes).
constexpr qsizetype textPadding = 64;

bool isWithin(const QString &path, const QString &root)
{
    if (path == root)
        return true;
    return path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

} // namespace

AssetBundle::AssetBundle(QString root)
    : m_root(QDir(root).absolutePath())
{
}

QString AssetBundle::defaultRoot()
{
    const QString applicationDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(applicationDir + QStringLiteral("/assets")).isDir())
        return applicationDir;
    return QDir::cleanPath(applicationDir + QStringLiteral("/../share/tarvela"));
}

std::optional<QString> AssetBundle::resolve(const QString &assetPath) const
{
    // Backslashes, drive letters and NUL mean other things on other systems:
    // refuse them rather than guess.
    if (assetPath.isEmpty() || assetPath.startsWith(u'/') || assetPath.contains(u'\\')
        || assetPath.contains(u':') || assetPath.contains(QChar(0)))
        return std::nullopt;

    QStringList segments;
    for (const QStringView segment : QStringView(assetPath).split(u'/')) {
        if (segment.isEmpty() || segment == u".")
            continue;
        if (segment == u"..") {
            if (segments.isEmpty())
                return std::nullopt;
            segments.removeLast();
            continue;
        }
        segments.append(segment.toString());
    }
    if (segments.isEmpty())
        return std::nullopt;
    // The lexically cleaned path is what gets opened, so a ".." never
    // climbs out of a linked folder.
    const QString path = m_root + u'/' + segments.join(u'/');

    const QString canonicalRoot = QFileInfo(m_root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return path; // no bundle on disk, so nothing in it can be a link

    // The deepest part of the path that exists (a dangling link included)
    // must, with every link followed, still lie inside the bundle.
    QString prefix = m_root;
    QString deepest;
    for (const QString &segment : std::as_const(segments)) {
        prefix += u'/' + segment;
        const QFileInfo info(prefix);
        if (!info.exists() && !info.isSymLink())
            break;
        deepest = prefix;
    }
    if (!deepest.isEmpty()) {
        const QString canonical = QFileInfo(deepest).canonicalFilePath();
        if (canonical.isEmpty() || !isWithin(canonical, canonicalRoot))
            return std::nullopt;
    }
    return path;
}

std::unique_ptr<QFile> AssetBundle::open(const QString &assetPath, QIODevice::OpenMode mode) const
{
    const std::optional<QString> path = resolve(assetPath);
    // Checked before opening too: opening a device can already act on it.
    if (!path || !QFileInfo(*path).isFile())
        return nullptr;
    auto file = std::make_unique<QFile>(*path);
#ifdef Q_OS_UNIX
    // Without O_NONBLOCK a FIFO put in the file's place would wait here
    // for a writer; fstat then says what was really opened.
    const int fd = ::open(QFile::encodeName(*path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status;
    bool inside = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
#ifdef Q_OS_LINUX
    if (inside) {
        const QString opened = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + QString::number(fd));
        const QString canonicalRoot = QFileInfo(m_root).canonicalFilePath();
        inside = opened.isEmpty() || canonicalRoot.isEmpty() || isWithin(opened, canonicalRoot);
    }
#endif
    if (!inside || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0
        || !file->open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
#else
    if (!file->open(mode))
        return nullptr;
#endif
    return file;
}

QByteArray AssetBundle::loadText(const QString &assetPath)
{
    const QMutexLocker locker(&m_textCacheLock);
    return loadTextLocked(assetPath);
}

QByteArray AssetBundle::loadTextLocked(const QString &assetPath)
{
    auto cached = m_textCache.constFind(assetPath);
    if (cached == m_textCache.cend()) {
        std::variant<QByteArray, std::string> outcome =
            "Unable to load asset: \"" + assetPath.toStdString() + '"';
        if (const std::unique_ptr<QFile> input = open(assetPath)) {
            QByteArray text = input->readAll();
            if (input->error() == QFileDevice::NoError) {
                // Keep room past the end so that the catalog reader
                // need not copy the text.
                const qsizetype size = text.size();
                text.resize(size + textPadding, ' ');
                text.resize(size);
                outcome = std::move(text);
            }
        }
        cached = m_textCache.insert(assetPath, std::move(outcome));
    }
    if (const auto *failure = std::get_if<std::string>(&*cached))
        throw AssetError(*failure);
    return std::get<QByteArray>(*cached);
}

Catalog AssetBundle::loadCatalog(const std::function<Catalog(const QByteArray &)> &parse)
{
    const QString path = QStringLiteral("assets/catalog.json");
    QByteArray text;
    {
        // Looked up under the lock that reads the text: a catalog kept by
        // another call meanwhile is never missed, which would read the file
        // again.
        const QMutexLocker locker(&m_textCacheLock);
        if (m_catalog)
            return *m_catalog;
        text = loadTextLocked(path);
    }
    // Parsed outside the lock, which other assets' reads take.
    auto catalog = std::make_shared<const Catalog>(parse(text));
    text.clear();
    const QMutexLocker locker(&m_textCacheLock);
    if (!m_catalog) {
        m_catalog = std::move(catalog);
        // As large as the file, and no longer needed.
        m_textCache.remove(path);
    }
    return *m_catalog;
}
