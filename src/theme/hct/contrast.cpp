/*
 * Measures contrast between tones and solves for the tone that reaches a given ratio. Tones are
 * converted to luminance Y, where the ratio is defined, and back to L* for the result. The plain
 * solvers report failure as -1, which the Unsafe variants replace with the end of the scale.
 */
#include "theme/hct/contrast.h"

#include "theme/hct/colorutils.h"

#include <cmath>

namespace material::Contrast {

namespace {

double ratioOfYs(double y1, double y2)
{
    // The order of the arguments does not matter; 100 against 0 gives 105 / 5 = 21, and equal
    // values give 1.
    const double lighter = y1 > y2 ? y1 : y2;
    const double darker = lighter == y2 ? y1 : y2;
    return (lighter + 5.0) / (darker + 5.0);
}

} // namespace

double ratioOfTones(double toneA, double toneB)
{
    toneA = clampDouble(0.0, 100.0, toneA);
    toneB = clampDouble(0.0, 100.0, toneB);
    return ratioOfYs(yFromLstar(toneA), yFromLstar(toneB));
}

double lighter(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double darkY = yFromLstar(tone);
    // The ratio formula solved for the lighter side: tone 0 at ratio 4.5 needs Y = 4.5 * 5 - 5 =
    // 17.5.
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    const double delta = std::abs(realContrast - ratio);
    if (realContrast < ratio && delta > 0.04)
        return -1;
    // A little extra so that gamut mapping, which moves tone slightly,
    // still keeps the ratio.
    const double returnValue = lstarFromY(lightY) + 0.4;
    if (returnValue < 0 || returnValue > 100)
        return -1;
    return returnValue;
}

double darker(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double lightY = yFromLstar(tone);
    const double darkY = ((lightY + 5.0) / ratio) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    const double delta = std::abs(realContrast - ratio);
    if (realContrast < ratio && delta > 0.04)
        return -1;
    // The margin points down here, away from the lighter tone. An unreachable ratio makes darkY
    // negative, and with it this value, so the range check returns -1.
    const double returnValue = lstarFromY(darkY) - 0.4;
    if (returnValue < 0 || returnValue > 100)
        return -1;
    return returnValue;
}

double lighterUnsafe(double tone, double ratio)
{
    const double lighterSafe = lighter(tone, ratio);
    return lighterSafe < 0.0 ? 100.0 : lighterSafe;
}

double darkerUnsafe(double tone, double ratio)
{
    const double darkerSafe = darker(tone, ratio);
    return darkerSafe < 0.0 ? 0.0 : darkerSafe;
}

} // namespace material::Contrast
