#pragma once

#include <QtGui/qrgb.h>

#include <optional>

namespace material {

class TonalPalette;
struct DynamicScheme;
struct DynamicColor;

// Minimum contrast ratios for contrast levels -1, 0, 0.5 and 1, linear in
// between.
struct ContrastCurve {
    double low;
    double normal;
    double medium;
    double high;

    double get(double contrastLevel) const;
};

enum class TonePolarity { Darker, Lighter, Nearer, Farther };

// Two roles whose tones must stay `delta` apart, such as a container and the
// accent drawn on top of it.
struct ToneDeltaPair {
    const DynamicColor &(*roleA)();
    const DynamicColor &(*roleB)();
    double delta;
    TonePolarity polarity;
    bool stayTogether;
};

// A colour role: which palette it takes, its preferred tone, and the
// contrast it must keep against its background. Roles are compared by
// address, so each exists once.
struct DynamicColor {
    const TonalPalette &(*palette)(const DynamicScheme &);
    double (*tone)(const DynamicScheme &);
    bool isBackground = false;
    const DynamicColor &(*background)(const DynamicScheme &) = nullptr;
    const DynamicColor &(*secondBackground)(const DynamicScheme &) = nullptr;
    std::optional<ContrastCurve> contrastCurve = std::nullopt;
    std::optional<ToneDeltaPair> toneDeltaPair = std::nullopt;

    // The tone after the contrast and tone-delta constraints.
    double getTone(const DynamicScheme &scheme) const;
    QRgb getArgb(const DynamicScheme &scheme) const;

    // A tone with at least `ratio` against `bgTone`, on the side that
    // gives more contrast.
    static double foregroundTone(double bgTone, double ratio);
    static bool tonePrefersLightForeground(double tone);

private:
    double getToneOfPair(const DynamicScheme &scheme) const;
};

} // namespace material
