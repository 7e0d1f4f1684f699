#pragma once

// Places the description's lines on the page, right to left, and traces
// every item's glyphs and the page marks in page units (y down).

#include "catalog/coursemodel.h"
#include "pagegen/pagedescription.h"

#include <QList>
#include <QRectF>

class ShapingFont;

struct PlacedGlyph
{
    unsigned glyph = 0;
    unsigned cluster = 0; // in the line's text
    HitPath outline;      // page units
};

struct PlacedItem
{
    qsizetype line = 0, index = 0;
    PageItem item;
    QList<PlacedGlyph> glyphs; // left to right
    HitPath outline;           // all the glyphs' contours, drawn with the non-zero rule
    QRectF rect;               // the glyphs' boxes with the hotspot margin, whole page units
};

// A "next page" or "previous page" mark: a disc with an arrow cut in it.
struct PageMark
{
    QString targetPageId;
    bool pointsLeft = false; // "next" in a right-to-left book
    HitPath disc;            // the mark's ink and its hotspot
    HitPath arrow;           // painted in the background colour over the disc
    QRectF rect;
};

struct PageLayout
{
    QList<PlacedItem> items; // line by line, in reading order
    QList<PageMark> marks;
};

// Outline operands are written with this many decimals.
inline constexpr int outlineDecimals = 2;
// Cubic outlines become quadratics within this many page units.
inline constexpr double cubicTolerance = 0.1;

// Throws PageGenError naming the line or item that cannot be shaped or
// does not fit.
PageLayout layOutPage(const PageDescription &description, const ShapingFont &font);
