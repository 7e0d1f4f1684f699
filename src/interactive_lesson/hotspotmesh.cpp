#include "interactive_lesson/hotspotmesh.h"

#include <QPainterPath>
#include <QPen>
#include <QSGGeometry>
#include <QtGui/private/qtriangulatingstroker_p.h>
#include <QtGui/private/qtriangulator_p.h>
#include <QtGui/private/qvectorpath_p.h>

#include <cstring>

QSGGeometry *HotspotMesh::fill(const QPainterPath &shape)
{
    // The triangulator cannot take a path that was never drawn into.
    if (shape.isEmpty())
        return new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
    const QTriangleSet triangles = qTriangulate(shape);
    const int vertexCount = int(triangles.vertices.size() / 2);
    const bool wide = triangles.indices.type() == QVertexIndexVector::UnsignedInt;
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), vertexCount,
                                     triangles.indices.size(),
                                     wide ? QSGGeometry::UnsignedIntType : QSGGeometry::UnsignedShortType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    QSGGeometry::Point2D *points = geometry->vertexDataAsPoint2D();
    for (int i = 0; i < vertexCount; ++i)
        points[i].set(float(triangles.vertices[2 * i]), float(triangles.vertices[2 * i + 1]));
    std::memcpy(geometry->indexData(), triangles.indices.data(),
                size_t(triangles.indices.size()) * (wide ? sizeof(quint32) : sizeof(quint16)));
    return geometry;
}

// Wide GL lines are not drawn everywhere; the toolkit's own stroker gives
// far fewer vertices than triangulating the stroke's outline, which counts
// on a page of a thousand outlined letters.
QSGGeometry *HotspotMesh::stroke(const QPainterPath &path, qreal width)
{
    if (path.isEmpty())
        return fill(path);
    QTriangulatingStroker stroker;
    const QPen pen(Qt::black, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    stroker.process(qtVectorPathForPath(path), pen, QRectF(), QPainter::Antialiasing);
    const int vertexCount = stroker.vertexCount() / 2;
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), vertexCount);
    geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    std::memcpy(geometry->vertexData(), stroker.vertices(), size_t(vertexCount) * 2 * sizeof(float));
    return geometry;
}
