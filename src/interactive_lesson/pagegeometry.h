#pragma once

#include <QRectF>
#include <QSizeF>

// Where a page and its hotspots go on screen.
namespace PageGeometry {

// The widest a page is shown in the lesson screen.
inline constexpr double lessonMaxWidth = 980;

// The viewport for the space available. In the lesson screen it has the
// page's proportions and a width from 1 to 980 (980 when unbounded); in the
// fullscreen route it is all the space.
QSizeF viewportSize(bool fullscreen, double availableWidth, double availableHeight, const QSizeF &page);

// Screen units per page unit: the page fitted whole into the viewport.
// Not a number when the page has no size.
double pageScale(const QSizeF &viewport, const QSizeF &page);

// A hotspot rectangle in page units, placed in the page box.
inline QRectF onScreen(const QRectF &pageRect, double scale)
{
    return {pageRect.x() * scale, pageRect.y() * scale, pageRect.width() * scale, pageRect.height() * scale};
}

} // namespace PageGeometry
