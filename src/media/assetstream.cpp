#include "media/assetstream.h"

#include "catalog/assetbundle.h"

#include <QFile>

#include <memory>

#include <mpv/client.h>
#include <mpv/stream_cb.h>

namespace AssetStream {

namespace {

const QString prefix = QStringLiteral("asset:///");
const QString assetsFolder = QStringLiteral("assets/");

// The bundle path an address names ("assets/..."), before the bundle's checks.
std::optional<QString> assetPathOf(const QString &uri)
{
    if (!uri.startsWith(prefix))
        return std::nullopt;
    const QString path = uri.mid(prefix.size());
    // "asset:////etc/passwd" must not become assets/etc/passwd.
    if (path.startsWith(u'/'))
        return std::nullopt;
    return assetsFolder + path;
}

// Everything below runs on mpv's threads: each stream owns its file, and the
// bundle is only read, so no locking is needed.
int64_t readAsset(void *cookie, char *buffer, uint64_t size)
{
    const qint64 read = static_cast<QFile *>(cookie)->read(buffer, qint64(size));
    return read < 0 ? -1 : read;
}

int64_t seekAsset(void *cookie, int64_t offset)
{
    auto *file = static_cast<QFile *>(cookie);
    if (offset < 0 || !file->seek(offset))
        return MPV_ERROR_GENERIC;
    return offset;
}

int64_t assetSize(void *cookie)
{
    return static_cast<QFile *>(cookie)->size();
}

void closeAsset(void *cookie)
{
    delete static_cast<QFile *>(cookie);
}

int openAsset(void *userData, char *uriText, mpv_stream_cb_info *info)
{
    const auto *bundle = static_cast<const AssetBundle *>(userData);
    // A player made before any bundle was set has nothing to read from.
    if (!bundle)
        return MPV_ERROR_LOADING_FAILED;
    const QString uri = QString::fromUtf8(uriText);
    if (!resolve(*bundle, uri))
        return MPV_ERROR_LOADING_FAILED;
    // Opened through the bundle: a FIFO or a device is refused, not waited on.
    std::unique_ptr<QFile> file = bundle->open(assetPathOf(uri).value_or(QString()),
                                                QIODevice::ReadOnly | QIODevice::Unbuffered); // mpv buffers on its own
    if (!file)
        return MPV_ERROR_LOADING_FAILED;
    info->cookie = file.release();
    info->read_fn = readAsset;
    info->seek_fn = seekAsset;
    info->size_fn = assetSize;
    info->close_fn = closeAsset;
    info->cancel_fn = nullptr; // local reads never block for long
    return 0;
}

} // namespace

QString uri(const QString &catalogPath)
{
    return prefix + (catalogPath.startsWith(assetsFolder) ? catalogPath.mid(assetsFolder.size()) : catalogPath);
}

std::optional<QString> resolve(const AssetBundle &bundle, const QString &uri)
{
    const std::optional<QString> assetPath = assetPathOf(uri);
    if (!assetPath)
        return std::nullopt;
    const std::optional<QString> file = bundle.resolve(*assetPath);
    // The bundle allows the whole bundle; only assets/ is offered here.
    if (!file || !file->startsWith(bundle.root() + u'/' + assetsFolder))
        return std::nullopt;
    return file;
}

int registerOn(mpv_handle *core, const AssetBundle *bundle)
{
    return mpv_stream_cb_add_ro(core, "asset", const_cast<AssetBundle *>(bundle), openAsset);
}

} // namespace AssetStream
