#pragma once

#include <QtGui/qrgb.h>

namespace material {

// Finds the sRGB colour with the given HCT hue and tone whose chroma is as
// close as the gamut allows to the one asked for.
namespace HctSolver {
QRgb solveToInt(double hueDegrees, double chroma, double lstar);
}

} // namespace material
