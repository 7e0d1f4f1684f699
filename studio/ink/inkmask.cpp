/*
 * Turns the page grey and marks pixels darker than the mean around them, taking that mean from a
 * table of running sums, so its cost does not grow with the window. The table has to be complete
 * first, since a square reaches below and to the right of its pixel. A null page gives an empty
 * mask.
 */
#include "ink/inkmask.h"

#include <algorithm>

InkMask binarise(const QImage &page, int window, double contrast)
{
    InkMask mask;
    if (page.isNull())
        return mask;
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width(), h = grey.height();
    mask.width = w;
    mask.height = h;
    mask.ink.assign(std::size_t(w) * std::size_t(h), 0);
    if (window <= 0)
        window = std::max(15, std::min(w, h) / 16) | 1;
    // An even window acts as the next odd one: 20 gives 10 pixels either side, 21 in all.
    const int half = window / 2;

    // Sums over [0, x) × [0, y), one row and column larger than the page.
    std::vector<std::uint64_t> sums(std::size_t(w + 1) * std::size_t(h + 1), 0);
    const auto sumAt = [&](int x, int y) -> std::uint64_t & { return sums[std::size_t(y) * std::size_t(w + 1) + std::size_t(x)]; };
    for (int y = 0; y < h; ++y) {
        const uchar *row = grey.constScanLine(y);
        std::uint64_t rowSum = 0;
        for (int x = 0; x < w; ++x) {
            rowSum += row[x];
            sumAt(x + 1, y + 1) = sumAt(x + 1, y) + rowSum;
        }
    }
    for (int y = 0; y < h; ++y) {
        const uchar *row = grey.constScanLine(y);
        const int top = std::max(0, y - half), bottom = std::min(h, y + half + 1);
        for (int x = 0; x < w; ++x) {
            const int left = std::max(0, x - half), right = std::min(w, x + half + 1);
            const std::uint64_t area = std::uint64_t(right - left) * std::uint64_t(bottom - top);
            // The differences may dip below zero midway; unsigned wrap-around still brings the
            // total out right.
            const std::uint64_t total = sumAt(right, bottom) - sumAt(left, bottom) - sumAt(right, top) + sumAt(left, top);
            // row[x] < mean · (1 − contrast), in whole numbers.
            if (double(row[x]) * double(area) < double(total) * (1.0 - contrast))
                mask.ink[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 1;
        }
    }
    return mask;
}
