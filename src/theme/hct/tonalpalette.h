#pragma once

#include <QtGui/qrgb.h>

namespace material {

// All tones of one hue at one chroma (or less where the gamut runs out).
class TonalPalette
{
public:
    static TonalPalette fromHueAndChroma(double hue, double chroma);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    QRgb tone(double tone) const;

private:
    TonalPalette(double hue, double chroma);

    double m_hue;
    double m_chroma;
};

} // namespace material
