#pragma once

// One font file opened with HarfBuzz: shapes Arabic runs and gives glyph
// outlines, both in font units (y up).

#include "catalog/coursemodel.h"

#include <QList>
#include <QString>

#include <memory>

struct hb_font_t;

struct ShapedGlyph
{
    unsigned glyph = 0;   // 0 is .notdef: the font has no glyph for the text
    unsigned cluster = 0; // index in the text (UTF-16) of the first character it shows
    double xAdvance = 0, xOffset = 0, yOffset = 0;
};

class ShapingFont
{
public:
    // Throws PageGenError for a file that cannot be read or is not a font.
    explicit ShapingFont(const QString &file);
    ~ShapingFont();
    ShapingFont(const ShapingFont &) = delete;
    ShapingFont &operator=(const ShapingFont &) = delete;

    int unitsPerEm() const { return m_unitsPerEm; }
    // Height above the baseline for horizontal text.
    double ascender() const;

    // The run shaped right to left as Arabic, in visual order: the first
    // glyph is the leftmost.
    QList<ShapedGlyph> shapeArabic(const QString &text) const;

    // The glyph's outline as the font draws it. Quadratic outlines are
    // copied; cubic ones become quadratics within tolerance font units.
    HitPath glyphOutline(unsigned glyph, double tolerance) const;

private:
    struct FontDeleter
    {
        void operator()(hb_font_t *font) const;
    };
    std::unique_ptr<hb_font_t, FontDeleter> m_font;
    int m_unitsPerEm = 0;
};
