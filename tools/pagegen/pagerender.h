#pragma once

// Paints the page image from the traced outlines themselves, so the ink is
// exactly what the hotspots hold.

#include "pagegen/outline.h"

#include <QImage>
#include <QPainterPath>

struct PageDescription;
struct PageLayout;

// The outline as a path filled with the non-zero rule, as fonts are drawn.
QPainterPath painterPath(const Outline &outline);

// Image pixels per page unit, so that a page zoomed up to 3× stays sharp.
inline constexpr int pageImageScale = 3;

// pageImageScale image pixels per page unit.
QImage renderPage(const PageDescription &description, const PageLayout &layout);
