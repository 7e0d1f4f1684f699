#pragma once

// Hit paths built in the catalog's own HitPath, always with the non-zero
// rule: the page generator's glyph contours and page marks, as fonts are
// drawn, and Studio's outlines traced from a page's ink.
// HitPath keeps quadratics as written (QPainterPath would store cubics), so
// what is written is exactly what was traced.

#include "catalog/coursemodel.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>

class HitPathBuilder
{
public:
    void moveTo(QPointF to);
    void lineTo(QPointF to);
    void quadTo(QPointF control, QPointF to);
    // Appends quadratics that stay within tolerance of the cubic from the
    // current point; CFF fonts draw cubics, the catalog has none.
    void cubicTo(QPointF control1, QPointF control2, QPointF to, double tolerance);
    void close();
    void append(const HitPath &path);

    bool isEmpty() const { return m_letters.isEmpty(); }
    QPointF currentPoint() const { return m_current; }
    HitPath path() const { return HitPath(HitPath::FillRule::NonZero, m_letters, m_operands); }

private:
    QByteArray m_letters;
    QList<double> m_operands;
    QPointF m_current;
};

// Every point of the path, control points included.
QList<QPointF> controlPoints(const HitPath &path);

// The box of every point, control points included, so it holds the curves
// too; empty when there are no points.
QRectF controlBounds(const HitPath &path);

// The path with each point mapped by f.
template <typename F>
HitPath mappedPath(const HitPath &path, F &&f)
{
    QList<double> operands;
    operands.reserve(path.operands().size());
    for (const QPointF &p : controlPoints(path)) {
        const QPointF to = f(p);
        operands << to.x() << to.y();
    }
    return HitPath(path.fillRule(), path.letters(), std::move(operands));
}

// Every operand rounded to that many decimals, so the written file and the
// image painted from the same path agree to the bit.
HitPath roundedPath(const HitPath &path, int decimals);
