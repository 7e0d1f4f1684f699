#include "ink/deskew.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// How sharp the ink's rows are when the page is read at that angle: the
// sum of the squared ink counts of its rows (lines and gaps apart score
// highest).
double sharpness(const std::vector<QPointF> &ink, double degrees, double height)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const double sine = std::sin(radians), cosine = std::cos(radians);
    const double margin = height;
    std::vector<int> rows(std::size_t(3 * height) + 2, 0);
    for (const QPointF &p : ink) {
        const double y = p.y() * cosine - p.x() * sine + margin;
        const auto row = std::size_t(std::clamp(y, 0.0, double(rows.size() - 1)));
        ++rows[row];
    }
    double score = 0;
    for (int count : rows)
        score += double(count) * double(count);
    return score;
}

} // namespace

double skewAngle(const InkMask &mask, double maxDegrees)
{
    // Every ink pixel of a page no larger than about 1,000 pixels a side.
    const int step = std::max(1, std::max(mask.width, mask.height) / 1000);
    std::vector<QPointF> ink;
    for (int y = 0; y < mask.height; y += step)
        for (int x = 0; x < mask.width; x += step)
            if (mask.at(x, y))
                ink.emplace_back(double(x) / step, double(y) / step);
    if (ink.size() < 50)
        return 0;
    const double height = double(mask.height) / step;
    // Coarse, then finer around the best.
    double best = 0, bestScore = -1;
    for (double degrees = -maxDegrees; degrees <= maxDegrees + 1e-9; degrees += 0.5) {
        if (const double score = sharpness(ink, degrees, height); score > bestScore) {
            bestScore = score;
            best = degrees;
        }
    }
    const double around = best;
    for (double degrees = around - 0.5; degrees <= around + 0.5 + 1e-9; degrees += 0.05) {
        if (const double score = sharpness(ink, degrees, height); score > bestScore) {
            bestScore = score;
            best = degrees;
        }
    }
    return best;
}

QImage straightened(const QImage &page, double skewDegrees)
{
    QImage out(page.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(page.width() / 2.0, page.height() / 2.0);
    painter.rotate(-skewDegrees);
    painter.translate(-page.width() / 2.0, -page.height() / 2.0);
    painter.drawImage(0, 0, page);
    return out;
}

InkMask straightened(const InkMask &mask, double skewDegrees)
{
    InkMask out{mask.width, mask.height, std::vector<std::uint8_t>(mask.ink.size(), 0)};
    const double radians = skewDegrees * std::numbers::pi / 180.0;
    const double sine = std::sin(radians), cosine = std::cos(radians);
    const double cx = mask.width / 2.0, cy = mask.height / 2.0;
    // Each pixel of the result from the scan's pixel it came from.
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const int sx = int(std::floor(cx + dx * cosine - dy * sine));
            const int sy = int(std::floor(cy + dx * sine + dy * cosine));
            if (sx >= 0 && sy >= 0 && sx < mask.width && sy < mask.height && mask.at(sx, sy))
                out.ink[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)] = 1;
        }
    }
    return out;
}
