#pragma once

// Paints the page image from the traced outlines themselves, so the ink is
// exactly what the hotspots hold.

#include <QImage>

struct PageDescription;
struct PageLayout;

// Image pixels per page unit, so that a page zoomed up to 3× stays sharp.
inline constexpr int pageImageScale = 3;

// pageImageScale image pixels per page unit.
QImage renderPage(const PageDescription &description, const PageLayout &layout);
