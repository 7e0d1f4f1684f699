#include "theme/hct/tonalpalette.h"

#include "theme/hct/colorutils.h"
#include "theme/hct/hct.h"

namespace material {

namespace {

QRgb averageArgb(QRgb a, QRgb b)
{
    const auto mean = [](int x, int y) { return int(jsRound((x + y) / 2.0)); };
    return argbFromRgb(mean(qRed(a), qRed(b)), mean(qGreen(a), qGreen(b)), mean(qBlue(a), qBlue(b)));
}

} // namespace

TonalPalette::TonalPalette(double hue, double chroma)
    : m_hue(hue)
    , m_chroma(chroma)
{
}

TonalPalette TonalPalette::fromHueAndChroma(double hue, double chroma)
{
    return TonalPalette(hue, chroma);
}

QRgb TonalPalette::tone(double tone) const
{
    // Yellows at T99 come out greenish; the midpoint of T98 and T100 does not.
    if (tone == 99 && Hct::isYellow(m_hue))
        return averageArgb(this->tone(98), this->tone(100));
    return Hct::from(m_hue, m_chroma, tone).toInt();
}

} // namespace material
