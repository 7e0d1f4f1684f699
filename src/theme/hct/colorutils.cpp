/*
 * Converts between 8-bit sRGB, linear light on a 0..100 scale, XYZ and L*, with the small numeric
 * helpers this needs. Colours are decoded by linearized() and encoded by delinearized(), while L*
 * depends on Y alone, through labF() and its inverse. The functions hold no state.
 */
#include "theme/hct/colorutils.h"

#include <cmath>

namespace material {

namespace {

constexpr std::array<Vec3, 3> srgbToXyz{{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};

constexpr std::array<Vec3, 3> xyzToSrgb{{
    {3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
    {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
    {0.05562093689691305, -0.20395524564742123, 1.0571799111220335},
}};

// The two branches of labF meet here: at t = 216/24389 the cube root is 6/29, and the line gives
// (8 + 16) / 116, also 6/29.
constexpr double labE = 216.0 / 24389.0;
constexpr double labKappa = 24389.0 / 27.0;

double labF(double t)
{
    if (t > labE)
        return std::pow(t, 1.0 / 3.0);
    return (labKappa * t + 16) / 116;
}

double labInvf(double ft)
{
    // The cube is the t that labF would have started from, so comparing it with labE picks the
    // matching branch.
    const double ft3 = ft * ft * ft;
    if (ft3 > labE)
        return ft3;
    return (116 * ft - 16) / labKappa;
}

} // namespace

double jsRound(double x)
{
    // For -2.5 the floor is -3 and the difference 0.5, giving -2, where std::round would give -3.
    const double down = std::floor(x);
    return x - down >= 0.5 ? down + 1.0 : down;
}

double sanitizeDegrees(double degrees)
{
    // fmod keeps the sign of its argument, so -30 stays -30 and needs the full turn added to
    // become 330.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0)
        degrees = degrees + 360.0;
    return degrees;
}

double lerp(double start, double stop, double amount)
{
    return (1.0 - amount) * start + amount * stop;
}

double clampDouble(double min, double max, double input)
{
    if (input < min)
        return min;
    if (input > max)
        return max;
    return input;
}

int signum(double x)
{
    return x < 0 ? -1 : (x == 0 ? 0 : 1);
}

Vec3 matrixMultiply(const Vec3 &row, const std::array<Vec3, 3> &matrix)
{
    // Each result is the dot product of the vector with one row of the matrix.
    return {
        row[0] * matrix[0][0] + row[1] * matrix[0][1] + row[2] * matrix[0][2],
        row[0] * matrix[1][0] + row[1] * matrix[1][1] + row[2] * matrix[1][2],
        row[0] * matrix[2][0] + row[1] * matrix[2][1] + row[2] * matrix[2][2],
    };
}

QRgb argbFromRgb(int red, int green, int blue)
{
    // The mask wraps instead of clamping (256 becomes 0), so channels must already be in 0..255;
    // qRgb sets alpha to 255.
    return qRgb(red & 255, green & 255, blue & 255);
}

QRgb argbFromLinrgb(const Vec3 &linrgb)
{
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

QRgb argbFromXyz(double x, double y, double z)
{
    const auto &m = xyzToSrgb;
    const double linearR = m[0][0] * x + m[0][1] * y + m[0][2] * z;
    const double linearG = m[1][0] * x + m[1][1] * y + m[1][2] * z;
    const double linearB = m[2][0] * x + m[2][1] * y + m[2][2] * z;
    return argbFromRgb(delinearized(linearR), delinearized(linearG), delinearized(linearB));
}

QRgb argbFromLstar(double lstar)
{
    // Equal channels make a grey: L* 50 gives Y of about 18.4, which encodes as 119.
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

double lstarFromArgb(QRgb argb)
{
    const Vec3 linear{linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))};
    const double y = matrixMultiply(linear, srgbToXyz)[1];
    return 116.0 * labF(y / 100.0) - 16.0;
}

double yFromLstar(double lstar)
{
    return 100.0 * labInvf((lstar + 16.0) / 116.0);
}

double lstarFromY(double y)
{
    return labF(y / 100.0) * 116.0 - 16.0;
}

double linearized(int rgbComponent)
{
    const double normalized = rgbComponent / 255.0;
    // Components 0..10 fall on the straight part of the curve (10 / 255 is 0.039), 11 and up on
    // the power part.
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double rgbComponent)
{
    const double normalized = rgbComponent / 100.0;
    // Negative input, as from a colour outside sRGB, takes the linear branch, so pow never sees a
    // negative base; the clamp below then makes it 0.
    const double gamma = normalized <= 0.0031308
        ? normalized * 12.92
        : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    const double rounded = jsRound(gamma * 255.0);
    return rounded < 0 ? 0 : (rounded > 255 ? 255 : int(rounded));
}

} // namespace material
