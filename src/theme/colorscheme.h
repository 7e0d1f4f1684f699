#pragma once

#include "theme/seedscheme.h"

#include <QtGui/qrgb.h>

// The Material 3 colour roles the application shows: those Material's
// colour library makes of the theme's seed (seedscheme.h, generated), where
// the brand may replace single roles. Every role is opaque 0xAARRGGBB.
class ColorScheme
{
public:
    ColorScheme() = default;

    // A copy with one role replaced by a brand colour; the others keep the
    // values made from the seed.
    ColorScheme withPrimary(QRgb color) const;
    ColorScheme withSurface(QRgb color) const;

    QRgb primary() const { return m_roles.primary; }
    QRgb onPrimary() const { return m_roles.onPrimary; }
    QRgb primaryContainer() const { return m_roles.primaryContainer; }
    QRgb onPrimaryContainer() const { return m_roles.onPrimaryContainer; }
    QRgb secondaryContainer() const { return m_roles.secondaryContainer; }
    QRgb onSecondaryContainer() const { return m_roles.onSecondaryContainer; }
    QRgb surface() const { return m_roles.surface; }
    QRgb onSurface() const { return m_roles.onSurface; }
    QRgb onSurfaceVariant() const { return m_roles.onSurfaceVariant; }
    QRgb surfaceContainerLow() const { return m_roles.surfaceContainerLow; }
    QRgb surfaceContainer() const { return m_roles.surfaceContainer; }
    QRgb surfaceContainerHigh() const { return m_roles.surfaceContainerHigh; }
    QRgb outline() const { return m_roles.outline; }
    QRgb outlineVariant() const { return m_roles.outlineVariant; }
    QRgb error() const { return m_roles.error; }
    QRgb inverseSurface() const { return m_roles.inverseSurface; }
    QRgb inverseOnSurface() const { return m_roles.inverseOnSurface; }

private:
    seedscheme::Roles m_roles = seedscheme::roles;
};
