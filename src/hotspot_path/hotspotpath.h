#pragma once

#include "catalog/coursemodel.h"

#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <optional>

// The on-screen shape of a hotspot, in the hotspot's own coordinates: the
// origin is the rectangle's top-left corner, and page units are multiplied
// by scale.
// - No outlines (absent): the whole rectangle.
// - An empty list: an empty shape, which nothing is inside.
// - Otherwise each outline in turn, with its own fill rule, and the union of
//   them in list order (a single outline keeps its fill rule).
// Outlines may reach beyond the rectangle; callers that take taps also test
// the rectangle.
QPainterPath hotspotPath(const QRectF &rect, const std::optional<QList<HitPath>> &hitPaths, double scale);

// One outline alone, mapped the same way.
QPainterPath outlinePath(const QRectF &rect, const HitPath &hitPath, double scale);
