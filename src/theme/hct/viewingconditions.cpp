/*
 * Computes the CAM16 constants that depend on the surroundings rather than on the colour being
 * converted. The inputs are fixed in the code, so the work is done once, on the first request, and
 * later callers share the same read-only result.
 */
#include "theme/hct/viewingconditions.h"

#include <cmath>
#include <numbers>

namespace material {

namespace {

ViewingConditions make()
{
    const Vec3 whitePoint{95.047, 100.0, 108.883};
    // L* 50 is a luminance Y of about 18.42, which gives roughly 11.73 here.
    const double adaptingLuminance = (200.0 / std::numbers::pi) * yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;

    const auto &xyz = whitePoint;
    // Brings the white point into CAM16's cone-like RGB space, where the adaptation below is done
    // channel by channel.
    const double rW = xyz[0] * 0.401288 + xyz[1] * 0.650173 + xyz[2] * -0.051461;
    const double gW = xyz[0] * -0.250268 + xyz[1] * 1.204414 + xyz[2] * 0.045854;
    const double bW = xyz[0] * -0.002079 + xyz[1] * 0.048952 + xyz[2] * 0.953127;
    const double f = 0.8 + surround / 10.0;
    // A surround of 2 gives f = 1.0, so the first branch runs and c reaches its upper end, 0.69.
    const double c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0)
                              : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    // Degree of adaptation to the white, about 0.85 with these inputs; the clamp keeps it between
    // 0 and 1.
    double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = d > 1.0 ? 1.0 : (d < 0.0 ? 0.0 : d);
    const double nc = f;
    // Blends full correction towards the white (100 / channel) with none (1) in the proportion d.
    const Vec3 rgbD{
        d * (100.0 / rW) + 1.0 - d,
        d * (100.0 / gW) + 1.0 - d,
        d * (100.0 / bW) + 1.0 - d,
    };
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    const double fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    const double n = yFromLstar(backgroundLstar) / whitePoint[1];
    const double z = 1.48 + std::sqrt(n);
    const double nbb = 0.725 / std::pow(n, 0.2);
    const double ncb = nbb;
    const Vec3 rgbAFactors{
        std::pow((fl * rgbD[0] * rW) / 100.0, 0.42),
        std::pow((fl * rgbD[1] * gW) / 100.0, 0.42),
        std::pow((fl * rgbD[2] * bW) / 100.0, 0.42),
    };
    const Vec3 rgbA{
        (400.0 * rgbAFactors[0]) / (rgbAFactors[0] + 27.13),
        (400.0 * rgbAFactors[1]) / (rgbAFactors[1] + 27.13),
        (400.0 * rgbAFactors[2]) / (rgbAFactors[2] + 27.13),
    };
    const double aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;
    // Positional: the order must match the struct's fields. Nearly all are doubles, so a swapped
    // pair would still compile.
    return {n, aw, nbb, ncb, c, nc, rgbD, fl, std::pow(fl, 0.25), z};
}

} // namespace

const ViewingConditions &ViewingConditions::defaults()
{
    static const ViewingConditions conditions = make();
    return conditions;
}

} // namespace material
