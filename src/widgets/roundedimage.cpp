#include "widgets/roundedimage.h"

#include "threads/ownedthreadpool.h"

#include <QCache>
#include <QHash>
#include <QMutex>
#include <QPromise>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>

namespace {

// The brand image stands in several places (the loading screen, the home
// header, the side navigation); each decode of its 1024 px PNG costs some
// 25 ms, which would hold the UI thread while the first screen is built.
// Decoded and scaled images are shared, keyed by file and by size; a file
// is decoded once, on a worker, however many items ask for it meanwhile.
struct SharedImages
{
    QMutex lock;
    QCache<QString, QImage> decoded{16 * 1024}; // cost in KiB
    QCache<QString, QImage> scaled{4 * 1024};
    QHash<QString, QFuture<QImage>> decoding;
};

SharedImages &shared()
{
    static SharedImages images;
    return images;
}

OwnedThreadPool &decodeThreads()
{
    static OwnedThreadPool pool(1);
    return pool;
}

qsizetype costKib(const QImage &image)
{
    return std::max<qsizetype>(1, image.sizeInBytes() / 1024);
}

QFuture<QImage> decoded(const QString &file)
{
    SharedImages &images = shared();
    auto promise = std::make_shared<QPromise<QImage>>();
    {
        const QMutexLocker locker(&images.lock);
        if (const QImage *image = images.decoded.object(file))
            return QtFuture::makeReadyFuture(QImage(*image));
        if (const auto found = images.decoding.constFind(file); found != images.decoding.cend())
            return *found;
        promise->start();
        images.decoding.insert(file, promise->future());
    }
    decodeThreads().start([file, promise] {
        const QImage image(file);
        {
            SharedImages &images = shared();
            const QMutexLocker locker(&images.lock);
            images.decoding.remove(file);
            if (!image.isNull())
                images.decoded.insert(file, new QImage(image), costKib(image));
        }
        promise->addResult(image);
        promise->finish();
    });
    return promise->future();
}

QImage scaledOf(const QString &file, const QImage &image, QSize target, qreal dpr)
{
    SharedImages &images = shared();
    const QString key = QStringLiteral("%1|%2x%3@%4").arg(file).arg(target.width()).arg(target.height()).arg(dpr);
    {
        const QMutexLocker locker(&images.lock);
        if (const QImage *found = images.scaled.object(key))
            return *found;
    }
    QImage result = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    result.setDevicePixelRatio(dpr);
    const QMutexLocker locker(&images.lock);
    images.scaled.insert(key, new QImage(result), costKib(result));
    return result;
}

} // namespace

RoundedImage::RoundedImage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(&m_decoding, &QFutureWatcherBase::finished, this, &RoundedImage::takeDecoded);
}

void RoundedImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    const bool wasLoaded = isLoaded();
    m_source = source;
    m_image = {};
    m_scaled = {};
    m_decoding.setFuture(source.isLocalFile() ? decoded(source.toLocalFile()) : QFuture<QImage>());
    // Decoded already (by another item): shown in the same frame.
    if (m_decoding.isFinished() && m_decoding.future().resultCount() > 0)
        m_image = m_decoding.result();
    emit sourceChanged();
    if (wasLoaded != isLoaded())
        emit loadedChanged();
    update();
}

void RoundedImage::takeDecoded()
{
    // The watcher follows only the current source's decode.
    if (!m_image.isNull() || m_decoding.future().resultCount() == 0)
        return;
    m_image = m_decoding.result();
    if (m_image.isNull())
        return;
    emit loadedChanged();
    update();
}

void RoundedImage::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void RoundedImage::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize target = (size() * dpr).toSize();
    if (target.isEmpty())
        return;
    // Scaling a 1024 px image on every paint is costly; keep the last result.
    if (m_scaled.isNull() || m_scaled.size() != m_image.size().scaled(target, Qt::KeepAspectRatio))
        m_scaled = scaledOf(m_source.toLocalFile(), m_image, target, dpr);
    const QSizeF shown = QSizeF(m_scaled.size()) / dpr;
    const QRectF rect((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height());
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width(), height()), m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(rect, m_scaled);
}
