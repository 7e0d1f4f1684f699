/*
 * Turns painter paths into triangle geometry for the scene graph. Both entry points first reduce
 * the path to closed polygons with contoursOf(). fill() then cuts the area into horizontal bands
 * and emits indexed trapezoids, while stroke() walks each contour and emits one unindexed strip of
 * vertex pairs on either side of it. Each returns a newly allocated geometry, without vertices
 * when no contour is left, and keeps no pointer to it.
 */
#include "interactive_lesson/hotspotmesh.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QSGGeometry>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The closed contours of a path, curves flattened, repeated points dropped.
std::vector<QPolygonF> contoursOf(const QPainterPath &path)
{
    std::vector<QPolygonF> contours;
    for (const QPolygonF &flat : path.toSubpathPolygons()) {
        QPolygonF contour;
        for (const QPointF &point : flat) {
            if (contour.isEmpty() || contour.last() != point)
                contour.append(point);
        }
        // Callers wrap from the last point to the first themselves, so A B C D A becomes A B C D;
        // a repeated end point would give an edge of length zero, by which stroke() would divide.
        // What has fewer than three points left encloses nothing and is dropped.
        if (contour.size() > 1 && contour.first() == contour.last())
            contour.removeLast();
        if (contour.size() > 2)
            contours.push_back(std::move(contour));
    }
    return contours;
}

struct Edge
{
    QPointF top, bottom; // top.y() < bottom.y()
    int winding;
    qreal xAt(qreal y) const
    {
        // Divides by the edge's height, so horizontal edges must not get here; fill() leaves them
        // out. For an edge from (0, 0) to (10, 20), y = 5 gives x = 2.5.
        return top.x() + (bottom.x() - top.x()) * (y - top.y()) / (bottom.y() - top.y());
    }
};

QSGGeometry *triangles(const std::vector<QPointF> &points, const std::vector<quint32> &indices)
{
    // Indices are 32 bits wide, so a shape may have more than 65536 vertices; the type given here
    // must match indexDataAsUInt() below.
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), int(points.size()), int(indices.size()),
                                     QSGGeometry::UnsignedIntType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    QSGGeometry::Point2D *vertices = geometry->vertexDataAsPoint2D();
    for (size_t i = 0; i < points.size(); ++i)
        vertices[i].set(float(points[i].x()), float(points[i].y()));
    std::copy(indices.begin(), indices.end(), geometry->indexDataAsUInt());
    return geometry;
}

} // namespace

// Bands between every height where an edge starts, ends or crosses
// another; within a band the edges keep their order, and the fill rule
// says which spans between them are inside: each becomes a trapezoid.
QSGGeometry *HotspotMesh::fill(const QPainterPath &shape)
{
    std::vector<Edge> edges;
    std::vector<qreal> heights;
    for (const QPolygonF &contour : contoursOf(shape)) {
        for (qsizetype i = 0; i < contour.size(); ++i) {
            const QPointF from = contour[i], to = contour[(i + 1) % contour.size()];
            // Recorded for horizontal edges too: they bound no span sideways, but their height
            // still ends a band. The winding keeps the drawing direction, 1 for growing y and -1
            // for falling, which is lost once top and bottom are sorted.
            heights.push_back(from.y());
            if (from.y() == to.y())
                continue;
            edges.push_back(from.y() < to.y() ? Edge{from, to, 1} : Edge{to, from, -1});
        }
    }
    // Sorting by top lets the search for crossings stop at the first edge that starts below the
    // current one ends, and lets the band loop break early.
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.top.y() < b.top.y(); });
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = i + 1; j < edges.size() && edges[j].top.y() < edges[i].bottom.y(); ++j) {
            QPointF at;
            if (QLineF(edges[i].top, edges[i].bottom).intersects(QLineF(edges[j].top, edges[j].bottom), &at)
                == QLineF::BoundedIntersection)
                heights.push_back(at.y());
        }
    }
    std::sort(heights.begin(), heights.end());
    // Without duplicates each band has a height above zero.
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());

    const bool oddEven = shape.fillRule() == Qt::OddEvenFill;
    std::vector<QPointF> points;
    std::vector<quint32> indices;
    std::vector<const Edge *> crossing;
    // For a square from (0, 0) to (10, 10), drawn right, down, left and up, the heights are 0 and
    // 10 and the one band holds its two sides. The winding goes 0, -1, 0, which yields one
    // trapezoid of four points and six indices.
    for (size_t band = 0; band + 1 < heights.size(); ++band) {
        const qreal top = heights[band], bottom = heights[band + 1], middle = (top + bottom) / 2;
        crossing.clear();
        for (const Edge &edge : edges) {
            if (edge.top.y() > top)
                break;
            if (edge.bottom.y() >= bottom)
                crossing.push_back(&edge);
        }
        // Compared at half height, because edges may meet at the band's top or bottom, where their
        // x would tie.
        std::sort(crossing.begin(), crossing.end(),
                  [middle](const Edge *a, const Edge *b) { return a->xAt(middle) < b->xAt(middle); });
        int winding = 0;
        const Edge *left = nullptr;
        for (const Edge *edge : crossing) {
            // Two nested contours in the same direction reach winding 2 in the middle: a hole
            // under odd-even, filled under non-zero. Comparing the remainder with 0 also holds for
            // negative windings.
            const bool wasInside = oddEven ? winding % 2 != 0 : winding != 0;
            winding += edge->winding;
            const bool inside = oddEven ? winding % 2 != 0 : winding != 0;
            if (!wasInside && inside) {
                left = edge;
            } else if (wasInside && !inside) {
                const auto first = quint32(points.size());
                points.insert(points.end(), {QPointF(left->xAt(top), top), QPointF(edge->xAt(top), top),
                                             QPointF(edge->xAt(bottom), bottom), QPointF(left->xAt(bottom), bottom)});
                indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            }
        }
    }
    return triangles(points, indices);
}

// Each contour as a closed band of the given width, mitred at its corners
// (bevelled where a mitre would reach beyond twice the half width), all in
// one strip: wide GL lines are not drawn everywhere.
QSGGeometry *HotspotMesh::stroke(const QPainterPath &path, qreal width)
{
    const qreal half = width / 2;
    std::vector<QPointF> strip;
    const auto normalOf = [](QPointF from, QPointF to) {
        const QPointF along = to - from;
        const qreal length = std::hypot(along.x(), along.y());
        return QPointF(-along.y() / length, along.x() / length);
    };
    for (const QPolygonF &contour : contoursOf(path)) {
        const qsizetype count = contour.size();
        const size_t start = strip.size();
        // One step more than there are points: the first corner is emitted again at the end, which
        // closes the band.
        for (qsizetype i = 0; i <= count; ++i) {
            const QPointF at = contour[i % count];
            const QPointF before = normalOf(contour[(i + count - 1) % count], at);
            const QPointF after = normalOf(at, contour[(i + 1) % count]);
            const QPointF sum = before + after;
            const qreal cosine = QPointF::dotProduct(before, after);
            // The cosine is that of the turn between the two sides. At a right angle it is 0, and
            // with half = 1 the mitre is the sum of the normals, about 1.41 long; at -0.5 the
            // length would reach 2. The second test keeps out a sum too short to give a direction.
            if (cosine > -0.5 && std::hypot(sum.x(), sum.y()) > 1e-9) {
                // The mitre: along the bisector, long enough for both sides.
                const QPointF miter = sum * (half / (1 + cosine));
                strip.insert(strip.end(), {at + miter, at - miter});
            } else {
                // A bevel puts two pairs at the same corner, one square to each side, and the
                // strip fills the wedge between them.
                strip.insert(strip.end(), {at + before * half, at - before * half, at + after * half, at - after * half});
            }
        }
        // Joined to the last contour by two repeated vertices (empty triangles).
        if (start > 0) {
            // Copied first, since inserting moves the elements from start onwards.
            const QPointF first = strip[start];
            strip.insert(strip.begin() + qsizetype(start), {strip[start - 1], first});
        }
    }
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), int(strip.size()));
    geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    QSGGeometry::Point2D *vertices = geometry->vertexDataAsPoint2D();
    for (size_t i = 0; i < strip.size(); ++i)
        vertices[i].set(float(strip[i].x()), float(strip[i].y()));
    return geometry;
}
