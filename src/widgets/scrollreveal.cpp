/*
 * Computes a scroll position from the box's edges, widened by the margin; the top edge is tested
 * first.
 */
#include "widgets/scrollreveal.h"

#include <algorithm>

qreal ScrollReveal::contentY(qreal current, qreal viewHeight, const QRectF &box, qreal margin, qreal first, qreal last)
{
    const qreal top = box.top() - margin;
    const qreal bottom = box.bottom() + margin;
    if (top < current)
        return std::max(first, top);
    // With current 0, height 100 and bottom 160 this gives 60, if the limits allow.
    if (bottom > current + viewHeight)
        return std::max(first, std::min(last, bottom - viewHeight));
    return current;
}
