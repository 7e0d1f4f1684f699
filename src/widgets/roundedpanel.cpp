/*
 * Builds one closed outline, clockwise from the top left, then fills it and strokes the border
 * along the same path. The arcs join the straight edges, so each edge must end where the next arc
 * begins.
 */
#include "widgets/roundedpanel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

RoundedPanel::RoundedPanel(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundedPanel::paint(QPainter *painter)
{
    const qreal inset = m_borderWidth / 2;
    const QRectF r = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    // Capped so that neighbouring arcs cannot overlap: in a borderless panel of 100 by 40, a
    // radius of 30 becomes 20.
    const qreal t = std::min({m_topRadius, r.width() / 2, r.height() / 2});
    const qreal b = std::min({m_bottomRadius, r.width() / 2, r.height() / 2});

    QPainterPath path;
    path.moveTo(r.left() + t, r.top());
    path.lineTo(r.right() - t, r.top());
    // Angles are in degrees from three o'clock, counter-clockwise; the sweep of -90 turns
    // clockwise from the top to the right side.
    path.arcTo(QRectF(r.right() - 2 * t, r.top(), 2 * t, 2 * t), 90, -90);
    path.lineTo(r.right(), r.bottom() - b);
    path.arcTo(QRectF(r.right() - 2 * b, r.bottom() - 2 * b, 2 * b, 2 * b), 0, -90);
    path.lineTo(r.left() + b, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * b, 2 * b, 2 * b), 270, -90);
    path.lineTo(r.left(), r.top() + t);
    path.arcTo(QRectF(r.left(), r.top(), 2 * t, 2 * t), 180, -90);
    path.closeSubpath();

    painter->setRenderHint(QPainter::Antialiasing);
    if (m_gradientEnd.isValid()) {
        // Mirroring swaps the gradient's corners only; the outline is symmetric.
        QLinearGradient gradient(m_mirrored ? r.topRight() : r.topLeft(),
                                 m_mirrored ? r.bottomLeft() : r.bottomRight());
        gradient.setColorAt(0, m_color);
        gradient.setColorAt(1, m_gradientEnd);
        painter->fillPath(path, gradient);
    } else {
        painter->fillPath(path, m_color);
    }
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0)
        painter->strokePath(path, QPen(m_borderColor, m_borderWidth));
}
