#include "theme/colorscheme.h"

#include "theme/hct/dynamicscheme.h"
#include "theme/hct/materialdynamiccolors.h"

using material::DynamicColor;
using material::MaterialDynamicColors;

ColorScheme ColorScheme::fromSeed(QRgb seed)
{
    return fromSeed(seed, false, 0.0);
}

ColorScheme ColorScheme::fromSeed(QRgb seed, bool dark, double contrastLevel)
{
    using M = MaterialDynamicColors;
    using RoleOf = const DynamicColor &(*)();
    static constexpr std::array<RoleOf, RoleCount> roles{
        M::primary, M::onPrimary, M::primaryContainer, M::onPrimaryContainer, M::inversePrimary,
        M::secondary, M::onSecondary, M::secondaryContainer, M::onSecondaryContainer,
        M::tertiary, M::onTertiary, M::tertiaryContainer, M::onTertiaryContainer,
        M::error, M::onError, M::errorContainer, M::onErrorContainer,
        M::background, M::onBackground, M::surface, M::onSurface, M::surfaceVariant,
        M::onSurfaceVariant, M::outline, M::outlineVariant, M::shadow, M::scrim,
        M::inverseSurface, M::inverseOnSurface, M::surfaceTint,
        M::surfaceDim, M::surfaceBright, M::surfaceContainerLowest, M::surfaceContainerLow,
        M::surfaceContainer, M::surfaceContainerHigh, M::surfaceContainerHighest,
        M::primaryFixed, M::primaryFixedDim, M::onPrimaryFixed, M::onPrimaryFixedVariant,
        M::secondaryFixed, M::secondaryFixedDim, M::onSecondaryFixed, M::onSecondaryFixedVariant,
        M::tertiaryFixed, M::tertiaryFixedDim, M::onTertiaryFixed, M::onTertiaryFixedVariant,
    };

    const auto scheme = material::DynamicScheme::tonalSpot(material::Hct::fromInt(seed), dark, contrastLevel);
    ColorScheme result;
    for (int i = 0; i < RoleCount; ++i)
        result.m_roles[i] = roles[i]().getArgb(scheme);
    return result;
}

ColorScheme ColorScheme::withPrimary(QRgb color) const
{
    ColorScheme result = *this;
    result.m_roles[Primary] = color;
    return result;
}

ColorScheme ColorScheme::withSurface(QRgb color) const
{
    ColorScheme result = *this;
    result.m_roles[Surface] = color;
    return result;
}
