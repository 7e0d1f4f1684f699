#pragma once

#include <QtGui/qrgb.h>

namespace material {

// A colour as hue and chroma from CAM16 and tone (L*), always held together
// with the sRGB colour it stands for.
class Hct
{
public:
    // The nearest sRGB colour to the given hue, chroma and tone.
    static Hct from(double hue, double chroma, double tone);
    static Hct fromInt(QRgb argb);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    QRgb toInt() const { return m_argb; }

    static bool isYellow(double hue) { return hue >= 105 && hue < 125; }

private:
    explicit Hct(QRgb argb);

    double m_hue;
    double m_chroma;
    double m_tone;
    QRgb m_argb;
};

} // namespace material
