#pragma once

#include <QtGui/qrgb.h>

#include <array>

// Material 3 colour roles of the "tonal spot" scheme, computed from one seed
// colour the way Material's own colour library does it. Every role is
// opaque 0xAARRGGBB.
class ColorScheme
{
public:
    // All roles 0 until filled by fromSeed().
    ColorScheme() = default;

    // The light scheme at standard contrast, as the app uses it.
    static ColorScheme fromSeed(QRgb seed);
    // contrastLevel runs from -1 (reduced) over 0 (standard) to 1 (highest).
    static ColorScheme fromSeed(QRgb seed, bool dark, double contrastLevel);

    // A copy with one role replaced by a brand colour; the others keep the
    // values computed from the seed.
    ColorScheme withPrimary(QRgb color) const;
    ColorScheme withSurface(QRgb color) const;

    QRgb primary() const { return m_roles[Primary]; }
    QRgb onPrimary() const { return m_roles[OnPrimary]; }
    QRgb primaryContainer() const { return m_roles[PrimaryContainer]; }
    QRgb onPrimaryContainer() const { return m_roles[OnPrimaryContainer]; }
    QRgb inversePrimary() const { return m_roles[InversePrimary]; }
    QRgb secondary() const { return m_roles[Secondary]; }
    QRgb onSecondary() const { return m_roles[OnSecondary]; }
    QRgb secondaryContainer() const { return m_roles[SecondaryContainer]; }
    QRgb onSecondaryContainer() const { return m_roles[OnSecondaryContainer]; }
    QRgb tertiary() const { return m_roles[Tertiary]; }
    QRgb onTertiary() const { return m_roles[OnTertiary]; }
    QRgb tertiaryContainer() const { return m_roles[TertiaryContainer]; }
    QRgb onTertiaryContainer() const { return m_roles[OnTertiaryContainer]; }
    QRgb error() const { return m_roles[Error]; }
    QRgb onError() const { return m_roles[OnError]; }
    QRgb errorContainer() const { return m_roles[ErrorContainer]; }
    QRgb onErrorContainer() const { return m_roles[OnErrorContainer]; }
    QRgb background() const { return m_roles[Background]; }
    QRgb onBackground() const { return m_roles[OnBackground]; }
    QRgb surface() const { return m_roles[Surface]; }
    QRgb onSurface() const { return m_roles[OnSurface]; }
    QRgb surfaceVariant() const { return m_roles[SurfaceVariant]; }
    QRgb onSurfaceVariant() const { return m_roles[OnSurfaceVariant]; }
    QRgb outline() const { return m_roles[Outline]; }
    QRgb outlineVariant() const { return m_roles[OutlineVariant]; }
    QRgb shadow() const { return m_roles[Shadow]; }
    QRgb scrim() const { return m_roles[Scrim]; }
    QRgb inverseSurface() const { return m_roles[InverseSurface]; }
    QRgb inverseOnSurface() const { return m_roles[InverseOnSurface]; }
    QRgb surfaceTint() const { return m_roles[SurfaceTint]; }
    QRgb surfaceDim() const { return m_roles[SurfaceDim]; }
    QRgb surfaceBright() const { return m_roles[SurfaceBright]; }
    QRgb surfaceContainerLowest() const { return m_roles[SurfaceContainerLowest]; }
    QRgb surfaceContainerLow() const { return m_roles[SurfaceContainerLow]; }
    QRgb surfaceContainer() const { return m_roles[SurfaceContainer]; }
    QRgb surfaceContainerHigh() const { return m_roles[SurfaceContainerHigh]; }
    QRgb surfaceContainerHighest() const { return m_roles[SurfaceContainerHighest]; }
    QRgb primaryFixed() const { return m_roles[PrimaryFixed]; }
    QRgb primaryFixedDim() const { return m_roles[PrimaryFixedDim]; }
    QRgb onPrimaryFixed() const { return m_roles[OnPrimaryFixed]; }
    QRgb onPrimaryFixedVariant() const { return m_roles[OnPrimaryFixedVariant]; }
    QRgb secondaryFixed() const { return m_roles[SecondaryFixed]; }
    QRgb secondaryFixedDim() const { return m_roles[SecondaryFixedDim]; }
    QRgb onSecondaryFixed() const { return m_roles[OnSecondaryFixed]; }
    QRgb onSecondaryFixedVariant() const { return m_roles[OnSecondaryFixedVariant]; }
    QRgb tertiaryFixed() const { return m_roles[TertiaryFixed]; }
    QRgb tertiaryFixedDim() const { return m_roles[TertiaryFixedDim]; }
    QRgb onTertiaryFixed() const { return m_roles[OnTertiaryFixed]; }
    QRgb onTertiaryFixedVariant() const { return m_roles[OnTertiaryFixedVariant]; }

    bool operator==(const ColorScheme &) const = default;

private:
    enum Role {
        Primary, OnPrimary, PrimaryContainer, OnPrimaryContainer, InversePrimary,
        Secondary, OnSecondary, SecondaryContainer, OnSecondaryContainer,
        Tertiary, OnTertiary, TertiaryContainer, OnTertiaryContainer,
        Error, OnError, ErrorContainer, OnErrorContainer,
        Background, OnBackground, Surface, OnSurface, SurfaceVariant, OnSurfaceVariant,
        Outline, OutlineVariant, Shadow, Scrim, InverseSurface, InverseOnSurface, SurfaceTint,
        SurfaceDim, SurfaceBright, SurfaceContainerLowest, SurfaceContainerLow,
        SurfaceContainer, SurfaceContainerHigh, SurfaceContainerHighest,
        PrimaryFixed, PrimaryFixedDim, OnPrimaryFixed, OnPrimaryFixedVariant,
        SecondaryFixed, SecondaryFixedDim, OnSecondaryFixed, OnSecondaryFixedVariant,
        TertiaryFixed, TertiaryFixedDim, OnTertiaryFixed, OnTertiaryFixedVariant,
        RoleCount
    };

    std::array<QRgb, RoleCount> m_roles{};
};
