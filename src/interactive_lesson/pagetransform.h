#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QtQmlIntegration>

// Zoom and pan of a page in its viewport: content point c shows at
// c * zoom + offset. Zoom stays from 1 (the fitted page) to 5, and the page
// always covers the viewport: it can never be dragged away from an edge.
class PageTransform : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the page viewer's state")
    Q_PROPERTY(qreal zoom READ zoom NOTIFY changed)
    Q_PROPERTY(QPointF offset READ offset NOTIFY changed)
    Q_PROPERTY(bool identity READ isIdentity NOTIFY changed)
public:
    static constexpr qreal minZoom = 1;
    static constexpr qreal maxZoom = 5;

    using QObject::QObject;

    qreal zoom() const { return m_zoom; }
    QPointF offset() const { return m_offset; }
    bool isIdentity() const { return m_zoom == 1 && m_offset.isNull(); }
    QTransform matrix() const;

    QSizeF viewportSize() const { return m_viewport; }
    // Keeps the current zoom and pulls the page back to the edges. True
    // when a size was known before and this one differs: the owner then
    // fits the page once the new size has been drawn (resetIfStill).
    bool setViewportSize(const QSizeF &size);
    // Fits the page unless the viewport has changed size again meanwhile.
    void resetIfStill(const QSizeF &size);

    // The whole page fitted in the viewport.
    Q_INVOKABLE void reset();
    // Scales by factor (within the limits), keeping the content under the
    // viewport point `at` where it is; false when the zoom could not change
    // (already at that limit).
    Q_INVOKABLE bool zoomAbout(const QPointF &at, qreal factor);
    // Zooms about the viewport's centre.
    Q_INVOKABLE void zoomBy(qreal factor);
    // Moves the page by delta in viewport units; false when it could not
    // move at all (already at that edge).
    Q_INVOKABLE bool panBy(const QPointF &delta);
    // The least pan that brings a content rectangle into view.
    void reveal(const QRectF &contentRect);

    QPointF toContent(const QPointF &viewportPoint) const;

signals:
    void changed();

private:
    void apply(qreal zoom, QPointF offset);
    QPointF clamped(qreal zoom, QPointF offset) const;

    QSizeF m_viewport;
    qreal m_zoom = 1;
    QPointF m_offset;
};
