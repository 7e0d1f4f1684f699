/*
 * Holds a page's zoom and offset within its viewport. The methods that move or scale work out the
 * offset they would like and hand it to apply(), which clamps it, stores it and signals only a
 * real change. Until a viewport size is set, clamping holds the offset at zero.
 */
#include "interactive_lesson/pagetransform.h"

#include <algorithm>
#include <cmath>

QTransform PageTransform::matrix() const
{
    // A point is scaled first and translated second, although the calls read the other way round.
    return QTransform::fromTranslate(m_offset.x(), m_offset.y()).scale(m_zoom, m_zoom);
}

bool PageTransform::setViewportSize(const QSizeF &size)
{
    if (size == m_viewport)
        return false;
    const bool known = !m_viewport.isEmpty();
    m_viewport = size;
    // An offset allowed in the old viewport may lie outside the limits of the new one.
    apply(m_zoom, m_offset);
    return known;
}

void PageTransform::resetIfStill(const QSizeF &size)
{
    if (size == m_viewport)
        reset();
}

void PageTransform::reset()
{
    apply(1, {});
}

bool PageTransform::zoomAbout(const QPointF &at, qreal factor)
{
    // A NaN factor would pass through std::clamp and spoil the stored zoom.
    if (!std::isfinite(factor) || factor <= 0)
        return false;
    const qreal zoom = std::clamp(m_zoom * factor, minZoom, maxZoom);
    const QPointF content = toContent(at);
    const qreal zoomBefore = m_zoom;
    // From zoom 1 and no offset, doubling about x = 100 gives 100 - 200 = -100, and 100 * 2 - 100
    // is 100 again. Near an edge, clamping may shift the point.
    apply(zoom, at - content * zoom);
    return m_zoom != zoomBefore;
}

void PageTransform::zoomBy(qreal factor)
{
    zoomAbout(QPointF(m_viewport.width() / 2, m_viewport.height() / 2), factor);
}

bool PageTransform::panBy(const QPointF &delta)
{
    const QPointF before = m_offset;
    apply(m_zoom, m_offset + delta);
    return m_offset != before;
}

void PageTransform::reveal(const QRectF &contentRect)
{
    const QRectF shown(contentRect.topLeft() * m_zoom + m_offset, contentRect.size() * m_zoom);
    QPointF offset = m_offset;
    // Each axis: bring the far edge in, then the near one wins when the
    // rectangle is larger than the viewport.
    if (shown.right() > m_viewport.width())
        offset.rx() -= shown.right() - m_viewport.width();
    // In a viewport 400 wide, a rectangle shown from 100 to 600 is first moved by -200, which puts
    // its left edge at -100; this step gives 100 back, so it starts at 0.
    if (shown.left() + (offset.x() - m_offset.x()) < 0)
        offset.rx() -= shown.left() + (offset.x() - m_offset.x());
    if (shown.bottom() > m_viewport.height())
        offset.ry() -= shown.bottom() - m_viewport.height();
    if (shown.top() + (offset.y() - m_offset.y()) < 0)
        offset.ry() -= shown.top() + (offset.y() - m_offset.y());
    apply(m_zoom, offset);
}

QPointF PageTransform::toContent(const QPointF &viewportPoint) const
{
    return (viewportPoint - m_offset) / m_zoom;
}

QPointF PageTransform::clamped(qreal zoom, QPointF offset) const
{
    // The zoomed page is never smaller than the viewport, so the offset
    // lies between "right/bottom edge at the viewport's" and zero.
    const qreal minX = std::min(0.0, m_viewport.width() - m_viewport.width() * zoom);
    const qreal minY = std::min(0.0, m_viewport.height() - m_viewport.height() * zoom);
    // At zoom 2 in a viewport 400 wide, x runs from -400 to 0.
    return {std::clamp(offset.x(), minX, 0.0), std::clamp(offset.y(), minY, 0.0)};
}

void PageTransform::apply(qreal zoom, QPointF offset)
{
    // Clamped before comparing, so a drag against an edge emits nothing.
    offset = clamped(zoom, offset);
    if (zoom == m_zoom && offset == m_offset)
        return;
    m_zoom = zoom;
    m_offset = offset;
    emit changed();
}
