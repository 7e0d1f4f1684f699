/*
 * Sizes the viewport for a page and finds the scale that fits the page inside it.
 */
#include "interactive_lesson/pagegeometry.h"

#include <algorithm>
#include <cmath>

namespace PageGeometry {

QSizeF viewportSize(bool fullscreen, double availableWidth, double availableHeight, const QSizeF &page)
{
    if (fullscreen)
        return {availableWidth, availableHeight};
    const double width = std::isfinite(availableWidth) ? std::clamp(availableWidth, 1.0, lessonMaxWidth) : lessonMaxWidth;
    const double natural = page.height() * width / page.width();
    // NaN (a page without a size) passes through: the host shows nothing.
    if (!(natural > availableHeight))
        return {width, natural};
    // For 100 available and a natural height of 1470, this gives 160; for a natural height of 120
    // it gives 120.
    return {width, std::max(availableHeight, std::min(natural, lessonMinHeight))};
}

double pageScale(const QSizeF &viewport, const QSizeF &page)
{
    const double across = viewport.width() / page.width();
    const double down = viewport.height() / page.height();
    // Checked first, since std::min would return `across` and hide a NaN in `down`.
    if (std::isnan(across) || std::isnan(down))
        return std::nan("");
    return std::min(across, down);
}

} // namespace PageGeometry
