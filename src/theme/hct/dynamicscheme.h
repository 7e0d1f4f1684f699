#pragma once

#include "theme/hct/hct.h"
#include "theme/hct/tonalpalette.h"

namespace material {

// A source colour turned into the six palettes the colour roles draw from,
// plus the mode and contrast level the roles are solved for.
struct DynamicScheme {
    Hct sourceColorHct;
    bool isDark;
    // -1 (reduced) .. 0 (standard) .. 1 (highest).
    double contrastLevel;
    TonalPalette primaryPalette;
    TonalPalette secondaryPalette;
    TonalPalette tertiaryPalette;
    TonalPalette neutralPalette;
    TonalPalette neutralVariantPalette;
    TonalPalette errorPalette;

    // Material's default "tonal spot" variant: a calm, low-chroma scheme on
    // the source's hue with the tertiary turned by 60 degrees.
    static DynamicScheme tonalSpot(const Hct &source, bool isDark, double contrastLevel);
};

} // namespace material
