#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQmlIntegration>

// A local image scaled to fit (aspect kept) and clipped to a rounded square.
// The file is decoded on a worker; the item draws nothing until then.
class RoundedImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
public:
    explicit RoundedImage(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool isLoaded() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void radiusChanged();
    void loadedChanged();

private:
    void takeDecoded();

    QUrl m_source;
    qreal m_radius = 0;
    QImage m_image;
    QImage m_scaled;
    QFutureWatcher<QImage> m_decoding;
};
