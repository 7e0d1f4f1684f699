/*
 * Works out the final tone of a colour role in a scheme and fetches that tone from the role's
 * palette. getTone() starts from the preferred tone and resolves the background's tone first,
 * recursively, then moves its own tone if contrast is short. Roles tied in a pair go through
 * getToneOfPair() instead, which solves both tones and returns the one belonging to the caller.
 * Background links must therefore not form a cycle.
 */
#include "theme/hct/dynamiccolor.h"

#include "theme/hct/colorutils.h"
#include "theme/hct/contrast.h"
#include "theme/hct/dynamicscheme.h"

#include <algorithm>
#include <cmath>

namespace material {

double ContrastCurve::get(double contrastLevel) const
{
    if (contrastLevel <= -1.0)
        return low;
    if (contrastLevel < 0.0)
        return lerp(low, normal, (contrastLevel - (-1)) / 1);
    // Level 0.25 between ratios 4.5 and 7 lies halfway, giving 5.75.
    if (contrastLevel < 0.5)
        return lerp(normal, medium, (contrastLevel - 0) / 0.5);
    if (contrastLevel < 1.0)
        return lerp(medium, high, (contrastLevel - 0.5) / 0.5);
    return high;
}

double DynamicColor::foregroundTone(double bgTone, double ratio)
{
    // These fall back to 100 and 0 when the ratio is out of reach, so the ratios really achieved
    // are measured again before choosing.
    const double lighterTone = Contrast::lighterUnsafe(bgTone, ratio);
    const double darkerTone = Contrast::darkerUnsafe(bgTone, ratio);
    const double lighterRatio = Contrast::ratioOfTones(lighterTone, bgTone);
    const double darkerRatio = Contrast::ratioOfTones(darkerTone, bgTone);
    if (tonePrefersLightForeground(bgTone)) {
        // When neither side reaches a high ratio and both fall about equally
        // short, stay light rather than flip to dark.
        const bool negligibleDifference = std::abs(lighterRatio - darkerRatio) < 0.1
            && lighterRatio < ratio && darkerRatio < ratio;
        return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference
            ? lighterTone
            : darkerTone;
    }
    return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darkerTone : lighterTone;
}

bool DynamicColor::tonePrefersLightForeground(double tone)
{
    // Rounding comes first: 59.4 counts as 59 and prefers light, 59.5 counts as 60 and does not.
    return jsRound(tone) < 60.0;
}

QRgb DynamicColor::getArgb(const DynamicScheme &scheme) const
{
    return palette(scheme).tone(getTone(scheme));
}

double DynamicColor::getToneOfPair(const DynamicScheme &scheme) const
{
    const bool decreasingContrast = scheme.contrastLevel < 0;
    const ToneDeltaPair &pair = *toneDeltaPair;
    // The nearer role is the one closer to the surface: the lighter one in a light scheme, the
    // darker one in a dark scheme. Polarity Farther makes roleB the nearer.
    const bool aIsNearer = pair.polarity == TonePolarity::Nearer
        || (pair.polarity == TonePolarity::Lighter && !scheme.isDark)
        || (pair.polarity == TonePolarity::Darker && scheme.isDark);
    const DynamicColor &nearer = aIsNearer ? pair.roleA() : pair.roleB();
    const DynamicColor &farther = aIsNearer ? pair.roleB() : pair.roleA();
    const bool amNearer = this == &nearer;
    // Moving away from the surface means lighter in a dark scheme and darker in a light one.
    const double expansionDir = scheme.isDark ? 1 : -1;
    const double delta = pair.delta;

    // Preferred tones are read, not getTone(), which would lead a paired role straight back into
    // this method without end.
    double nTone = nearer.tone(scheme);
    double fTone = farther.tone(scheme);

    // First round: bring each up to its own minimum contrast.
    if (background && nearer.contrastCurve && farther.contrastCurve) {
        const double bgTone = background(scheme).getTone(scheme);
        const double nContrast = nearer.contrastCurve->get(scheme.contrastLevel);
        const double fContrast = farther.contrastCurve->get(scheme.contrastLevel);
        if (Contrast::ratioOfTones(bgTone, nTone) < nContrast)
            nTone = foregroundTone(bgTone, nContrast);
        if (Contrast::ratioOfTones(bgTone, fTone) < fContrast)
            fTone = foregroundTone(bgTone, fContrast);
        // Below the standard level the tones are solved again even if they already meet the ratio,
        // so surplus contrast is given up.
        if (decreasingContrast) {
            nTone = foregroundTone(bgTone, nContrast);
            fTone = foregroundTone(bgTone, fContrast);
        }
    }

    // Second round: push the farther one away; third: pull the nearer back.
    if ((fTone - nTone) * expansionDir < delta) {
        // In a dark scheme with delta 10, tones 30 and 35 become 30 and 40. With 95 and 97 the
        // farther stops at 100, so the nearer drops to 90.
        fTone = clampDouble(0, 100, nTone + delta * expansionDir);
        if ((fTone - nTone) * expansionDir < delta)
            nTone = clampDouble(0, 100, fTone - delta * expansionDir);
    }

    // Tones 50..59 sit too close to mid-grey for either text colour.
    if (50 <= nTone && nTone < 60) {
        // A nearer tone of 55 goes to 60 in a dark scheme with the farther at 70 or more, or to 49
        // in a light one with the farther at 39 or less, for delta 10.
        if (expansionDir > 0) {
            nTone = 60;
            fTone = std::max(fTone, nTone + delta * expansionDir);
        } else {
            nTone = 49;
            fTone = std::min(fTone, nTone + delta * expansionDir);
        }
    } else if (50 <= fTone && fTone < 60) {
        // If only the farther tone is in the band, a pair that stays together moves as a whole to
        // the same side; otherwise the farther one jumps alone.
        if (pair.stayTogether) {
            if (expansionDir > 0) {
                nTone = 60;
                fTone = std::max(fTone, nTone + delta * expansionDir);
            } else {
                nTone = 49;
                fTone = std::min(fTone, nTone + delta * expansionDir);
            }
        } else {
            fTone = expansionDir > 0 ? 60 : 49;
        }
    }
    return amNearer ? nTone : fTone;
}

double DynamicColor::getTone(const DynamicScheme &scheme) const
{
    // A paired role ends here, so the background and second-background steps below never apply to
    // it.
    if (toneDeltaPair)
        return getToneOfPair(scheme);

    double answer = tone(scheme);
    if (!background || !contrastCurve)
        return answer;

    const bool decreasingContrast = scheme.contrastLevel < 0;
    const double bgTone = background(scheme).getTone(scheme);
    const double desiredRatio = contrastCurve->get(scheme.contrastLevel);
    // Only tones short of the ratio move.
    if (Contrast::ratioOfTones(bgTone, answer) < desiredRatio)
        answer = foregroundTone(bgTone, desiredRatio);
    if (decreasingContrast)
        answer = foregroundTone(bgTone, desiredRatio);
    // A background role leaves the 50..59 band too, going down to 49 if that keeps the ratio and
    // up to 60 otherwise.
    if (isBackground && 50 <= answer && answer < 60)
        answer = Contrast::ratioOfTones(49, bgTone) >= desiredRatio ? 49 : 60;

    if (!secondBackground)
        return answer;

    // Text over either of two backgrounds (the fixed roles) must read on both.
    const double bgTone1 = background(scheme).getTone(scheme);
    const double bgTone2 = secondBackground(scheme).getTone(scheme);
    const double upper = std::max(bgTone1, bgTone2);
    const double lower = std::min(bgTone1, bgTone2);
    if (Contrast::ratioOfTones(upper, answer) >= desiredRatio
        && Contrast::ratioOfTones(lower, answer) >= desiredRatio) {
        return answer;
    }
    // Solving upwards from the lighter background and downwards from the darker one gives tones
    // that hold the ratio against both.
    const double lightOption = Contrast::lighter(upper, desiredRatio);
    const double darkOption = Contrast::darker(lower, desiredRatio);
    if (tonePrefersLightForeground(bgTone1) || tonePrefersLightForeground(bgTone2))
        return lightOption < 0 ? 100 : lightOption;
    // Reached when neither background favours light text: light wins only if no dark tone works,
    // and 0 is the last resort.
    if (lightOption != -1 && darkOption == -1)
        return lightOption;
    return darkOption < 0 ? 0 : darkOption;
}

} // namespace material
