#pragma once

// Paints the page image from the traced outlines themselves, so the ink is
// exactly what the hotspots hold.

#include "outline.h"

#include <QImage>
#include <QPainterPath>

struct PageDescription;
struct PageLayout;

// The outline as a path filled with the non-zero rule, as fonts are drawn.
QPainterPath painterPath(const Outline &outline);

// One image pixel per page unit.
QImage renderPage(const PageDescription &description, const PageLayout &layout);
