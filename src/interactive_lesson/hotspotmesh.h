#pragma once

#include <QtGlobal>

class QPainterPath;
class QSGGeometry;

// Scene-graph triangles for a hotspot's ink, tint, outline and focus ring.
// The toolkit's public API turns no path into triangles; this file alone
// uses its private triangulator and stroker, which tie the build to one Qt
// release.
namespace HotspotMesh {
// The inside of a path (its fill rule kept) as indexed triangles; an empty
// path gives none.
QSGGeometry *fill(const QPainterPath &shape);
// A line of the given width along a path, as one triangle strip.
QSGGeometry *stroke(const QPainterPath &path, qreal width);
}
