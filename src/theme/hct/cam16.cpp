/*
 * Turns an sRGB colour into CAM16 hue, chroma and lightness. The channels go to linear light, XYZ
 * and cone responses, are adapted to the default viewing conditions and compressed, and the
 * opponent axes a and b then give hue and chroma.
 */
#include "theme/hct/cam16.h"

#include "theme/hct/colorutils.h"
#include "theme/hct/viewingconditions.h"

#include <cmath>
#include <numbers>

namespace material {

Cam16 Cam16::fromInt(QRgb argb)
{
    const auto &vc = ViewingConditions::defaults();
    const double redL = linearized(qRed(argb));
    const double greenL = linearized(qGreen(argb));
    const double blueL = linearized(qBlue(argb));
    const double x = 0.41233895 * redL + 0.35762064 * greenL + 0.18051042 * blueL;
    // The weights add up to 1 and linearized() ends at 100, so white has y = 100.
    const double y = 0.2126 * redL + 0.7152 * greenL + 0.0722 * blueL;
    const double z = 0.01932141 * redL + 0.11916382 * greenL + 0.95034478 * blueL;

    const double rC = 0.401288 * x + 0.650173 * y - 0.051461 * z;
    const double gC = -0.250268 * x + 1.204414 * y + 0.045854 * z;
    const double bC = -0.002079 * x + 0.048952 * y + 0.953127 * z;

    const double rD = vc.rgbD[0] * rC;
    const double gD = vc.rgbD[1] * gC;
    const double bD = vc.rgbD[2] * bC;

    // The power is taken of the magnitude, since a negative base would give NaN; signum() puts the
    // sign back below.
    const double rAF = std::pow((vc.fl * std::abs(rD)) / 100.0, 0.42);
    const double gAF = std::pow((vc.fl * std::abs(gD)) / 100.0, 0.42);
    const double bAF = std::pow((vc.fl * std::abs(bD)) / 100.0, 0.42);

    const double rA = (signum(rD) * 400.0 * rAF) / (rAF + 27.13);
    const double gA = (signum(gD) * 400.0 * gAF) / (gAF + 27.13);
    const double bA = (signum(bD) * 400.0 * bAF) / (bAF + 27.13);

    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    const double atanDegrees = (std::atan2(b, a) * 180.0) / std::numbers::pi;
    // atan2 yields -180..180, which is wrapped to 0..360: -90 becomes 270.
    const double hue = sanitizeDegrees(atanDegrees);

    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);

    // The cosine repeats every 360 degrees, so this shift (10 becomes 370) can alter eHue only by
    // rounding.
    const double huePrime = hue < 20.14 ? hue + 360 : hue;
    const double eHue = 0.25 * (std::cos((huePrime * std::numbers::pi) / 180.0 + 2.0) + 3.8);
    const double p1 = (50000.0 / 13.0) * eHue * vc.nc * vc.ncb;
    // The 0.305 keeps the divisor above zero for black, where a, b and u are 0 and chroma comes
    // out as 0.
    const double t = (p1 * std::sqrt(a * a + b * b)) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double chroma = alpha * std::sqrt(j / 100.0);
    return {hue, chroma, j};
}

} // namespace material
