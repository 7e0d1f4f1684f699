#pragma once

namespace material {

// WCAG contrast ratios between tones (L*), and the tones that reach a ratio.
namespace Contrast {
double ratioOfTones(double toneA, double toneB);
// The lightest / darkest tone with the given ratio to `tone`, or -1 if out
// of range.
double lighter(double tone, double ratio);
double darker(double tone, double ratio);
// As above, but 100 / 0 instead of -1.
double lighterUnsafe(double tone, double ratio);
double darkerUnsafe(double tone, double ratio);
} // namespace Contrast

} // namespace material
