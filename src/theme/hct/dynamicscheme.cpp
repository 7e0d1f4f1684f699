/*
 * Builds a scheme from the source's hue alone; its chroma and tone do not shape the palettes. The
 * error palette ignores the source altogether.
 */
#include "theme/hct/dynamicscheme.h"

#include "theme/hct/colorutils.h"

namespace material {

DynamicScheme DynamicScheme::tonalSpot(const Hct &source, bool isDark, double contrastLevel)
{
    const double hue = source.hue();
    // Values follow the field order of DynamicScheme. A source hue of 330 gives a tertiary hue of
    // 30 after wrapping.
    return {
        source,
        isDark,
        contrastLevel,
        TonalPalette::fromHueAndChroma(hue, 36.0),
        TonalPalette::fromHueAndChroma(hue, 16.0),
        TonalPalette::fromHueAndChroma(sanitizeDegrees(hue + 60.0), 24.0),
        TonalPalette::fromHueAndChroma(hue, 6.0),
        TonalPalette::fromHueAndChroma(hue, 8.0),
        TonalPalette::fromHueAndChroma(25.0, 84.0),
    };
}

} // namespace material
