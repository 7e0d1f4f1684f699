/*
 * Builds the theme's colour scheme, supplies its text styles and font names, and measures contrast
 * between two colours. The scheme is made once in the constructor, and the colour role getters
 * read that stored copy, in keeping with properties declared CONSTANT.
 */
#include "theme/theme.h"

#include <algorithm>
#include <cmath>

namespace {
QVariantMap style(int size, int weight, double lineHeight)
{
    // QML looks these keys up by name, so a renamed key gives undefined there instead of a build
    // error.
    return {{QStringLiteral("size"), size},
            {QStringLiteral("weight"), weight},
            {QStringLiteral("lineHeight"), lineHeight}};
}
} // namespace

Theme::Theme(QObject *parent) : QObject(parent), m_scheme(scheme()) {}

ColorScheme Theme::scheme()
{
    // Starts from the default scheme and replaces two roles. The leading FF is the alpha, which
    // the getters keep, so it must stay for an opaque colour.
    return ColorScheme().withPrimary(brandPrimary()).withSurface(0xFFFFFDF8);
}

QVariantMap Theme::textStyles() const
{
    // Weight 400 stands for the default weight.
    return {
        {QStringLiteral("headlineLarge"), style(34, 800, 1.5)},
        {QStringLiteral("headlineMedium"), style(27, 800, 1.5)},
        {QStringLiteral("titleLarge"), style(21, 700, 1.5)},
        {QStringLiteral("titleMedium"), style(16, 700, 1.5)},
        {QStringLiteral("bodyLarge"), style(16, 400, 1.7)},
        {QStringLiteral("bodyMedium"), style(14, 400, 1.6)},
        {QStringLiteral("small"), style(12, 400, 1.4)},
    };
}

QStringList Theme::fontFamilies() const
{
    return {QStringLiteral("TarvelaArabic"), QStringLiteral("Roboto")};
}

double Theme::contrastRatio(const QColor &a, const QColor &b)
{
    // Relative luminance: each sRGB channel is made linear first, then weighted. Alpha is ignored.
    const auto luminance = [](const QColor &color) {
        const auto channel = [](double value) {
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker, so the argument order doesn't matter. White on black gives (1 + 0.05) /
    // (0 + 0.05) = 21; equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
