#pragma once

#include <QtGlobal>

class QPainterPath;
class QSGGeometry;

// Scene-graph triangles for a hotspot's ink, tint, outline and focus ring,
// made from the path's flattened contours with public API alone.
namespace HotspotMesh {
// The inside of a path (its fill rule kept) as indexed triangles; an empty
// path gives none.
QSGGeometry *fill(const QPainterPath &shape);
// A line of the given width along a path's contours, as one triangle strip.
QSGGeometry *stroke(const QPainterPath &path, qreal width);
}
