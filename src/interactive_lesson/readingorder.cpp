/*
 * Sorts indices by top edge, gathers them into lines in one pass, and sorts each line by right
 * edge as it closes. In `order`, the open line starts at lineStart.
 */
#include "interactive_lesson/readingorder.h"

#include <algorithm>

QList<int> arabicReadingOrder(const QList<QRectF> &rects)
{
    QList<int> byTop(rects.size());
    for (int i = 0; i < rects.size(); ++i)
        byTop[i] = i;
    std::stable_sort(byTop.begin(), byTop.end(), [&](int a, int b) { return rects[a].top() < rects[b].top(); });

    QList<int> order;
    order.reserve(rects.size());
    qsizetype lineStart = 0;
    double lineTop = 0, lineBottom = 0;
    const auto closeLine = [&] {
        std::stable_sort(order.begin() + lineStart, order.end(),
                         [&](int a, int b) { return rects[a].right() > rects[b].right(); });
        lineStart = order.size();
    };
    for (int index : byTop) {
        const QRectF &rect = rects[index];
        const double middle = rect.center().y();
        // With a band from 0 to 20, a rectangle from 15 to 35 has its middle at 25 and starts a
        // new line.
        if (order.size() > lineStart && (middle < lineTop || middle > lineBottom))
            closeLine();
        if (order.size() == lineStart) {
            lineTop = rect.top();
            lineBottom = rect.bottom();
        } else {
            lineBottom = std::max(lineBottom, rect.bottom());
        }
        order.append(index);
    }
    // No later rectangle closes the last line.
    closeLine();
    return order;
}
