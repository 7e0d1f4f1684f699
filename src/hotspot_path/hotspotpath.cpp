/*
 * Turns page-unit hit paths into painter paths whose origin is the hotspot's top-left corner:
 * outlinePath() converts one outline segment by segment, and hotspotPath() joins such outlines
 * into one shape or falls back to the rectangle.
 */
#include "hotspot_path/hotspotpath.h"

QPainterPath outlinePath(const QRectF &rect, const HitPath &hitPath, double scale)
{
    QPainterPath path;
    path.setFillRule(hitPath.fillRule() == HitPath::FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    // The corner is subtracted before scaling: with the corner at (10, 20) and scale 2, the page
    // point (15, 26) becomes (10, 12).
    const auto map = [&](double x, double y) { return QPointF((x - rect.left()) * scale, (y - rect.top()) * scale); };
    for (const auto [letter, operands] : hitPath) {
        switch (letter) {
        case 'M':
            path.moveTo(map(operands[0], operands[1]));
            break;
        case 'L':
            path.lineTo(map(operands[0], operands[1]));
            break;
        case 'Q':
            path.quadTo(map(operands[0], operands[1]), map(operands[2], operands[3]));
            break;
        case 'Z':
            path.closeSubpath();
            break;
        default:
            // The reader admits only these four; anything else is skipped.
            break;
        }
    }
    return path;
}

QPainterPath hotspotPath(const QRectF &rect, const std::optional<QList<HitPath>> &hitPaths, double scale)
{
    if (!hitPaths) {
        QPainterPath whole;
        whole.addRect(QRectF(0, 0, rect.width() * scale, rect.height() * scale));
        return whole;
    }
    QPainterPath shape;
    bool first = true;
    for (const HitPath &hitPath : *hitPaths) {
        QPainterPath outline = outlinePath(rect, hitPath, scale);
        // The first outline is taken over as it is, with its contours and fill rule; united()
        // comes in from the second on.
        if (first) {
            shape = std::move(outline);
            first = false;
        } else {
            shape = shape.united(outline);
        }
    }
    return shape;
}
