/*
 * Makes copies of a colour scheme with one role replaced; the original stays untouched, so calls
 * can be chained.
 */
#include "theme/colorscheme.h"

ColorScheme ColorScheme::withPrimary(QRgb color) const
{
    ColorScheme result = *this;
    result.m_roles.primary = color;
    return result;
}

ColorScheme ColorScheme::withSurface(QRgb color) const
{
    ColorScheme result = *this;
    result.m_roles.surface = color;
    return result;
}
