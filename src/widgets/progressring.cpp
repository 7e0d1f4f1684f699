/*
 * Paints a full track circle with the value's arc over it, and reports each value set to
 * accessibility clients.
 */
#include "widgets/progressring.h"

#include "widgets/accessiblefaces.h"

#include <QAccessible>
#include <QPainter>

ProgressRing::ProgressRing(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    AccessibleFaces::install();
}

void ProgressRing::setValue(qreal v)
{
    m_value = std::clamp(v, 0.0, 1.0);
    emit appearanceChanged();
    update();
    QAccessibleValueChangeEvent event(this, m_value);
    QAccessible::updateAccessibility(&event);
}

void ProgressRing::paint(QPainter *painter)
{
    // The pen is centred on the arc, so a stroke 8 wide needs an inset of 4 to stay inside the
    // item.
    const qreal inset = m_strokeWidth / 2;
    const QRectF r = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_trackColor, m_strokeWidth, Qt::SolidLine, Qt::RoundCap));
    // Angles count sixteenths of a degree: a value of 0.25 below spans -1440, a quarter turn.
    painter->drawArc(r, 0, 360 * 16);
    if (m_value <= 0)
        return;
    painter->setPen(QPen(m_color, m_strokeWidth, Qt::SolidLine, Qt::RoundCap));
    // Clockwise from twelve o'clock.
    painter->drawArc(r, 90 * 16, -int(m_value * 360 * 16));
}
