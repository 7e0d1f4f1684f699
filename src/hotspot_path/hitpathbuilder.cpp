#include "hotspot_path/hitpathbuilder.h"

#include <cmath>
#include <limits>

void HitPathBuilder::moveTo(QPointF to)
{
    m_letters.append('M');
    m_operands << to.x() << to.y();
    m_current = to;
}

void HitPathBuilder::lineTo(QPointF to)
{
    m_letters.append('L');
    m_operands << to.x() << to.y();
    m_current = to;
}

void HitPathBuilder::quadTo(QPointF control, QPointF to)
{
    m_letters.append('Q');
    m_operands << control.x() << control.y() << to.x() << to.y();
    m_current = to;
}

namespace {

double length(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

// The quadratic with control point (3(p1 + p2) - p0 - p3) / 4 lies within
// sqrt(3)/36 |p3 - 3p2 + 3p1 - p0| of the cubic; halving the cubic divides
// that bound by 8, so few halvings are ever needed.
void appendCubic(HitPathBuilder &out, QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tolerance, int depth)
{
    const double bound = std::sqrt(3.0) / 36.0 * length(p3 - 3 * p2 + 3 * p1 - p0);
    if (bound <= tolerance || depth >= 12) {
        out.quadTo((3 * (p1 + p2) - p0 - p3) / 4, p3);
        return;
    }
    // de Casteljau at t = 1/2.
    const QPointF p01 = (p0 + p1) / 2, p12 = (p1 + p2) / 2, p23 = (p2 + p3) / 2;
    const QPointF p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2;
    const QPointF mid = (p012 + p123) / 2;
    appendCubic(out, p0, p01, p012, mid, tolerance, depth + 1);
    appendCubic(out, mid, p123, p23, p3, tolerance, depth + 1);
}

} // namespace

void HitPathBuilder::cubicTo(QPointF control1, QPointF control2, QPointF to, double tolerance)
{
    appendCubic(*this, m_current, control1, control2, to, tolerance, 0);
}

void HitPathBuilder::close()
{
    m_letters.append('Z');
}

void HitPathBuilder::append(const HitPath &path)
{
    m_letters += path.letters();
    m_operands += path.operands();
    const QList<double> &v = path.operands();
    if (v.size() >= 2)
        m_current = QPointF(v[v.size() - 2], v.last());
}

QList<QPointF> controlPoints(const HitPath &path)
{
    const QList<double> &v = path.operands();
    QList<QPointF> points;
    points.reserve(v.size() / 2);
    for (qsizetype i = 0; i + 1 < v.size(); i += 2)
        points << QPointF(v[i], v[i + 1]);
    return points;
}

QRectF controlBounds(const HitPath &path)
{
    const QList<double> &v = path.operands();
    if (v.isEmpty())
        return {};
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    for (qsizetype i = 0; i + 1 < v.size(); i += 2) {
        left = std::min(left, v[i]);
        right = std::max(right, v[i]);
        top = std::min(top, v[i + 1]);
        bottom = std::max(bottom, v[i + 1]);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

HitPath roundedPath(const HitPath &path, int decimals)
{
    // Dividing by a power of ten gives the double nearest the decimal, which
    // the writer then prints in its short form.
    const double scale = std::pow(10.0, decimals);
    QList<double> operands = path.operands();
    for (double &v : operands)
        v = std::round(v * scale) / scale;
    return HitPath(path.fillRule(), path.letters(), std::move(operands));
}
