#include "pageimage.h"

#include "qmlassets.h"

#include <QImageReader>
#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QThreadPool>

PageImage::PageImage(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

PageImage::~PageImage()
{
    *m_alive = false;
}

QImage PageImage::read(const QString &filePath)
{
    QImageReader reader(filePath);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxSide || size.height() > maxSide))
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

void PageImage::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    const quint64 ticket = ++m_ticket;
    m_image = {};
    m_textureDirty = true;
    update();
    emit sourceChanged();

    const std::shared_ptr<AssetBundle> bundle = QmlAssets::bundle();
    const std::optional<QString> file = bundle && !source.isEmpty() ? bundle->resolve(source) : std::nullopt;
    if (!file) {
        setStatus(source.isEmpty() ? Status::Null : Status::Error);
        return;
    }
    setStatus(Status::Loading);
    QThreadPool::globalInstance()->start([this, alive = m_alive, ticket, path = *file] {
        const QImage image = read(path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive, ticket, image] {
                if (*alive)
                    loaded(ticket, image);
            },
            Qt::QueuedConnection);
    });
}

void PageImage::loaded(quint64 ticket, const QImage &image)
{
    if (ticket != m_ticket)
        return;
    m_image = image;
    m_textureDirty = true;
    update();
    setStatus(image.isNull() ? Status::Error : Status::Ready);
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
    auto *node = static_cast<QSGImageNode *>(old);
    // A scene graph made anew (old is null) needs the texture again.
    if (m_textureDirty || (!old && !m_image.isNull())) {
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
    if (node)
        node->setRect(boundingRect());
    return node;
}
