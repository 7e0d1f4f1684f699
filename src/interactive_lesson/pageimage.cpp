/*
 * Turns an asset path into a texture drawn over the item. load() resolves the path,
 * decodeIfNeeded() queues a check on the event loop, decode() reads on the global thread pool, and
 * loaded() takes the result back for updatePaintNode() to draw. Changes of zoom, size, scene or
 * pixel ratio join at decodeIfNeeded(). Results count only while their ticket equals m_ticket, and
 * the shared m_alive flag stops them from reaching a destroyed item.
 */
#include "interactive_lesson/pageimage.h"

#include "catalog/assetbundle.h"
#include "catalog/qmlassets.h"

#include <QImageReader>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QThreadPool>

#include <cmath>

PageImage::PageImage(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode().
    setFlag(ItemHasContents);
}

PageImage::~PageImage()
{
    *m_alive = false;
}

QImage PageImage::read(const AssetBundle &bundle, const QString &assetPath, QSize wanted, bool *whole)
{
    // Set before the first return, so the caller gets a value even when the file cannot be opened.
    if (whole)
        *whole = true;
    const std::unique_ptr<QFile> file = bundle.open(assetPath);
    if (!file)
        return {};
    // The file keeps its name, whose suffix the reader takes as a hint.
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    bool all = true;
    // When the size cannot be told in advance, the image is read unscaled and counts as whole.
    if (size.isValid()) {
        QSize most = size;
        // An 8000 by 6000 file is capped at 4096 by 3072. The cap leaves `all` true, because no
        // later request could give more.
        if (most.width() > maxSide || most.height() > maxSide)
            most = most.scaled(maxSide, maxSide, Qt::KeepAspectRatio);
        QSize target = most;
        if (wanted.isValid() && (wanted.width() < most.width() || wanted.height() < most.height())) {
            // With 4096 by 3072 possible and 1024 by 1024 wanted, this gives 1024 by 768. The
            // lower bound keeps a very thin image from losing a side to rounding.
            target = most.scaled(wanted.boundedTo(most), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
            all = false;
        }
        if (target != size)
            reader.setScaledSize(target);
    }
    if (whole)
        *whole = all;
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

QSize PageImage::wantedSize(QSizeF shown)
{
    // The comparisons are negated so that NaN is turned away along with zero and negative sizes.
    if (!(shown.width() > 0) || !(shown.height() > 0) || !std::isfinite(shown.width()) || !std::isfinite(shown.height()))
        return {};
    // A base of at least 256 on the long side, doubled until it covers
    // what is shown: few decodes as the zoom moves, never too coarse.
    const qreal longSide = std::max(shown.width(), shown.height());
    qreal factor = 1;
    // For 900 by 600 the factor stops at 4, giving 1024 by 683. The limit of 1024 ends the
    // doubling at 262144, so the results fit an int.
    while (256 * factor < longSide && factor < 1024)
        factor *= 2;
    const qreal scale = 256 * factor / longSide;
    return {int(std::ceil(shown.width() * scale)), int(std::ceil(shown.height() * scale))};
}

void PageImage::setAssets(QmlAssets *assets)
{
    if (assets == m_assets)
        return;
    m_assets = assets;
    emit assetsChanged();
    load();
}

void PageImage::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    load();
}

void PageImage::load()
{
    // A decode still running for the previous source now holds an old ticket, and loaded() will
    // drop its result.
    ++m_ticket;
    m_image = {};
    m_requested = {};
    m_whole = false;
    m_textureDirty = true;
    update();
    emit decodedSizeChanged();

    const std::shared_ptr<AssetBundle> bundle = m_assets ? m_assets->bundle() : nullptr;
    const std::optional<QString> file = bundle && !m_source.isEmpty() ? bundle->resolve(m_source) : std::nullopt;
    // A null bundle also keeps decodeIfNeeded() from doing anything for a source that was not
    // resolved.
    m_bundle = file ? bundle : nullptr;
    if (!file) {
        // A source set before the assets gives Error until setAssets() loads again.
        setStatus(m_source.isEmpty() ? Status::Null : Status::Error);
        return;
    }
    // Must come before decodeIfNeeded(), which does nothing while the status is still Error from
    // an earlier source.
    setStatus(Status::Loading);
    decodeIfNeeded();
}

void PageImage::setZoom(qreal zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    emit zoomChanged();
    decodeIfNeeded();
}

void PageImage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        decodeIfNeeded();
}

void PageImage::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        decodeIfNeeded();
}

void PageImage::decodeIfNeeded()
{
    // After a failure only load() leads to another attempt; a new zoom or size does not.
    if (!m_bundle || m_status == Status::Error || m_decodeQueued)
        return;
    // Once the bindings of this turn have settled: the size and the zoom
    // usually change together.
    m_decodeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_decodeQueued = false;
            // Checked again, since load() may have run between the queueing and this call.
            if (!m_bundle || m_status == Status::Error)
                return;
            const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
            // A zoom below 1 counts as 1, so zooming out never asks for a coarser decode.
            const QSize wanted = wantedSize(size() * std::max<qreal>(m_zoom, 1) * ratio);
            // Nothing shown yet: wait for a size, unless nothing is loaded at all.
            if (!wanted.isValid() && m_requested.isValid())
                return;
            // m_requested also covers a decode still under way, so the same size is not started
            // twice. After a request of 1024 by 683, showing the page 1000 wide needs nothing,
            // while 1100 asks for 2048.
            if (m_requested.isValid() && (m_whole || (wanted.width() <= m_requested.width()
                                                      && wanted.height() <= m_requested.height())))
                return;
            decode(wanted);
        },
        Qt::QueuedConnection);
}

void PageImage::decode(QSize wanted)
{
    const quint64 ticket = ++m_ticket;
    // Without a size yet, a first decode at a screen's worth.
    m_requested = wanted.isValid() ? wanted : QSize(1024, 1024);
    // The worker uses only its own copies and shares ownership of the bundle, so load() may
    // replace the members meanwhile. It passes `this` along without using it.
    QThreadPool::globalInstance()->start([this, alive = m_alive, ticket, bundle = m_bundle, path = m_source,
                                          wanted = m_requested] {
        bool whole = true;
        const QImage image = read(*bundle, path, wanted, &whole);
        // Posted to the application object because the item may be gone by now; the flag is read
        // there before `this` is used.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive, ticket, image, whole] {
                if (*alive)
                    loaded(ticket, image, whole);
            },
            Qt::QueuedConnection);
    });
}

void PageImage::loaded(quint64 ticket, const QImage &image, bool whole)
{
    // A newer decode or another source has taken over since this one began.
    if (ticket != m_ticket)
        return;
    if (image.isNull()) {
        // A finer decode that fails also takes away the coarser image shown until then.
        m_image = {};
        m_textureDirty = true;
        update();
        emit decodedSizeChanged();
        setStatus(Status::Error);
        return;
    }
    // The file gave all it has: no finer decode would differ.
    m_whole = whole;
    m_image = image;
    m_textureDirty = true;
    update();
    emit decodedSizeChanged();
    setStatus(Status::Ready);
    // The view may have grown meanwhile.
    decodeIfNeeded();
}

void PageImage::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

QSGNode *PageImage::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Qt calls this while the GUI thread is blocked, so the members can be read here without a
    // lock.
    auto *node = static_cast<QSGImageNode *>(old);
    // A scene graph made anew (old is null) needs the texture again.
    if (m_textureDirty || (!old && !m_image.isNull())) {
        // The node owns its texture, so both go together; with no image left, null is returned and
        // nothing is drawn.
        delete node;
        node = nullptr;
        if (!m_image.isNull()) {
            QSGTexture *texture = window()->createTextureFromImage(m_image, QQuickWindow::TextureHasMipmaps);
            node = window()->createImageNode();
            node->setTexture(texture);
            node->setOwnsTexture(true);
            node->setFiltering(QSGTexture::Linear);
            node->setMipmapFiltering(QSGTexture::Linear);
        }
        m_textureDirty = false;
    }
    // Set on each call, so a resized item stretches the present texture until a finer one arrives.
    if (node)
        node->setRect(boundingRect());
    return node;
}
