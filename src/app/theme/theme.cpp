/*
 * Supplies the colour scheme, text styles and font families of the theme. The scheme grows from a
 * seed colour, with the primary and surface then set to fixed values.
 */
#include "theme.h"

namespace {
QVariantMap style(int size, int weight, double lineHeight)
{
    return {{QStringLiteral("size"), size},
            {QStringLiteral("weight"), weight},
            {QStringLiteral("lineHeight"), lineHeight}};
}
} // namespace

// The scheme is computed once here and kept; calling scheme() again builds a fresh one.
Theme::Theme(QObject *parent) : QObject(parent), m_scheme(scheme()) {}

ColorScheme Theme::scheme()
{
    return ColorScheme::fromSeed(seed()).withPrimary(0xFF177E79).withSurface(0xFFFFFDF8);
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
    // Order matters: Qt prefers the earlier name in a family list.
    return {QStringLiteral("TarvelaArabic"), QStringLiteral("Roboto")};
}
