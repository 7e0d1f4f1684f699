#pragma once

#include "catalog/qmlassets.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QtQmlIntegration>

#include <memory>

// A page image from the asset bundle, stretched over the item. It is read
// and decoded on a worker thread; a missing, refused or undecodable file
// ends in Error without a word on the console, and the host shows its own
// text instead. It is decoded at the resolution the page is shown at (its
// size, the zoom of the page and the screen's pixel ratio), in steps of
// twice, and decoded again, finer, when a zoom needs more pixels; never
// more than the file has, nor more than 4096 pixels on a side. Drawn with
// mipmaps, so that it stays smooth when shown smaller.
class PageImage : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The run's assets, whose bundle the source is read from.
    Q_PROPERTY(QmlAssets *assets READ assets WRITE setAssets NOTIFY assetsChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // How much the page is enlarged around the item (the viewport's zoom).
    Q_PROPERTY(qreal zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    // The size the file was decoded at, for tests and measurements.
    Q_PROPERTY(QSize decodedSize READ decodedSize NOTIFY decodedSizeChanged)
public:
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    static constexpr int maxSide = 4096;

    explicit PageImage(QQuickItem *parent = nullptr);
    ~PageImage() override;

    QmlAssets *assets() const { return m_assets; }
    void setAssets(QmlAssets *assets);
    QString source() const { return m_source; }
    // An asset path, as the catalog gives it.
    void setSource(const QString &source);
    Status status() const { return m_status; }
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    QSize decodedSize() const { return m_image.size(); }

    // Reads an image asset as the worker does, at most `wanted` (kept in
    // proportion; the whole file when invalid) and maxSide; a null image on
    // failure, a refused path, a FIFO or a device included. `whole`, when
    // given, tells whether that is all the file has.
    static QImage read(const AssetBundle &bundle, const QString &assetPath, QSize wanted = {}, bool *whole = nullptr);
    // The pixels a page shown at `shown` pixels needs, in steps of twice
    // from there; an invalid size when nothing is shown yet.
    static QSize wantedSize(QSizeF shown);

signals:
    void assetsChanged();
    void sourceChanged();
    void statusChanged();
    void zoomChanged();
    void decodedSizeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // Decodes again when the page is now shown at more pixels than the
    // last decode gave (and the file has more).
    void decodeIfNeeded();
    // Starts over on the source as the assets' bundle has it.
    void load();
    void decode(QSize wanted);
    void loaded(quint64 ticket, const QImage &image, bool whole);
    void setStatus(Status status);

    QPointer<QmlAssets> m_assets;
    QString m_source;
    // The bundle the source was resolved in; null when it was refused.
    std::shared_ptr<AssetBundle> m_bundle;
    Status m_status = Status::Null;
    qreal m_zoom = 1;
    quint64 m_ticket = 0;
    // Asked of the decode under way or done; the file's whole size was
    // reached (no finer decode exists).
    QSize m_requested;
    bool m_whole = false;
    bool m_decodeQueued = false;
    QImage m_image; // kept for a scene graph made anew
    bool m_textureDirty = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
