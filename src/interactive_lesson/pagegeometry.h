#pragma once

#include <QRectF>
#include <QSizeF>

// Where a page and its hotspots go on screen.
namespace PageGeometry {

// The widest a page is shown in the lesson screen.
inline constexpr double lessonMaxWidth = 980;
// However small the window, a page in the lesson screen keeps this much
// height (less only when the page itself is that short at its width).
inline constexpr double lessonMinHeight = 160;

// The viewport for the space available. In the lesson screen it is 1 to 980
// wide (980 when unbounded) and as tall as the page at that width, but no
// taller than the height available, so that the whole page opens in view;
// the page is then fitted inside it. In the fullscreen route it is all the
// space.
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
