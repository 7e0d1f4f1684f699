#include "widgets/roundedimage.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>

namespace {

// The brand image stands in several places (the loading screen, the home
// header, the side navigation); each decode of its 1024 px PNG costs the
// UI thread some 10 ms.
// Decoded and scaled images are shared, keyed by file and by size.
struct SharedImages
{
    QMutex lock;
    QCache<QString, QImage> decoded{16 * 1024}; // cost in KiB
    QCache<QString, QImage> scaled{4 * 1024};
};

SharedImages &shared()
{
    static SharedImages images;
    return images;
}

qsizetype costKib(const QImage &image)
{
    return std::max<qsizetype>(1, image.sizeInBytes() / 1024);
}

QImage decoded(const QString &file)
{
    SharedImages &images = shared();
    {
        const QMutexLocker locker(&images.lock);
        if (const QImage *image = images.decoded.object(file))
            return *image;
    }
    const QImage image(file);
    if (!image.isNull()) {
        const QMutexLocker locker(&images.lock);
        images.decoded.insert(file, new QImage(image), costKib(image));
    }
    return image;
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
}

void RoundedImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_image = source.isLocalFile() ? decoded(source.toLocalFile()) : QImage();
    m_scaled = {};
    emit sourceChanged();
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
