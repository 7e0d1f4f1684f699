#pragma once

// Glyph outlines as the catalog writes them: contours of M, L, Q and Z
// commands, kept apart from QPainterPath so that what is written is exactly
// what was traced (QPainterPath stores quadratics as cubics).

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>

class Outline
{
public:
    void moveTo(QPointF to);
    void lineTo(QPointF to);
    void quadTo(QPointF control, QPointF to);
    // Appends quadratics that stay within tolerance of the cubic from the
    // current point; CFF fonts draw cubics, the catalog has none.
    void cubicTo(QPointF control1, QPointF control2, QPointF to, double tolerance);
    void close();
    void append(const Outline &other);

    // One letter per command, and all operands one after the other.
    const QByteArray &letters() const { return m_letters; }
    const QList<double> &operands() const { return m_operands; }
    bool isEmpty() const { return m_letters.isEmpty(); }
    QPointF currentPoint() const { return m_current; }

    // The box of every point, control points included, so it holds the
    // curves too; empty when there are no points.
    QRectF controlBounds() const;
    // Every point of the outline, control points included.
    QList<QPointF> points() const;

    // The outline with each point mapped by f.
    template <typename F>
    Outline mapped(F &&f) const
    {
        Outline out;
        out.m_letters = m_letters;
        out.m_operands.reserve(m_operands.size());
        for (qsizetype i = 0; i + 1 < m_operands.size(); i += 2) {
            const QPointF p = f(QPointF(m_operands[i], m_operands[i + 1]));
            out.m_operands << p.x() << p.y();
        }
        out.m_current = f(m_current);
        return out;
    }

    // Every operand rounded to that many decimals, so the written file and
    // the image painted from the same outline agree to the bit.
    Outline rounded(int decimals) const;

private:
    QByteArray m_letters;
    QList<double> m_operands;
    QPointF m_current;
};
