#pragma once

#include <QList>
#include <QRectF>

// The order in which a reader meets the rectangles of an Arabic page: line
// by line from the top, and right to left within a line. A rectangle joins
// the line above when its vertical middle falls within that line's band.
// Returns indices into `rects`.
QList<int> arabicReadingOrder(const QList<QRectF> &rects);
