#pragma once

#include <QtGui/qrgb.h>

#include <array>

// sRGB, XYZ and L* conversions behind HCT. Results must match Material's
// reference library bit for bit, so the formulas keep its operation order.
namespace material {

using Vec3 = std::array<double, 3>;

// JavaScript's Math.round: halves go up, also for negative numbers.
double jsRound(double x);
double sanitizeDegrees(double degrees);
double lerp(double start, double stop, double amount);
double clampDouble(double min, double max, double input);
int signum(double x);
Vec3 matrixMultiply(const Vec3 &row, const std::array<Vec3, 3> &matrix);

QRgb argbFromRgb(int red, int green, int blue);
QRgb argbFromLinrgb(const Vec3 &linrgb);
QRgb argbFromXyz(double x, double y, double z);
QRgb argbFromLstar(double lstar);
double lstarFromArgb(QRgb argb);
double yFromLstar(double lstar);
double lstarFromY(double y);

// 0..255 to linear 0..100, and back (rounded and clamped).
double linearized(int rgbComponent);
int delinearized(double rgbComponent);

} // namespace material
