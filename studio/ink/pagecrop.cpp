#include "ink/pagecrop.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The paper is looked for on a grid about this many cells along the
// image's longer side: coarse enough to be quick, fine enough that one
// cell is a fraction of a percent of the page.
constexpr int GridSide = 400;
// Too few pixels a side to tell paper from its surround.
constexpr int MinSide = 8;
// Paper and surround must differ by this much grey at least.
constexpr double MinContrast = 24;

// Per cell, its brightest pixel: text strokes are thinner than a cell, so
// printed paper reads as paper, while a dark table stays dark.
struct Grid
{
    int columns = 0;
    int rows = 0;
    int cell = 1;
    std::vector<std::uint8_t> light;
};

// Takes in the rows of `strip`, which begin at `firstRow` of the image.
template<typename Pixel, typename Grey>
void fillGrid(Grid &grid, const QImage &strip, int firstRow, Grey grey)
{
    const int w = strip.width();
    for (int y = 0; y < strip.height(); ++y) {
        const auto *line = reinterpret_cast<const Pixel *>(strip.constScanLine(y));
        std::uint8_t *cells = grid.light.data() + std::size_t((firstRow + y) / grid.cell) * std::size_t(grid.columns);
        for (int column = 0, x = 0; column < grid.columns; ++column) {
            std::uint8_t brightest = cells[column];
            for (const int end = std::min(w, x + grid.cell); x < end; ++x)
                brightest = std::max(brightest, grey(line[x]));
            cells[column] = brightest;
        }
    }
}

Grid coarse(const QImage &image)
{
    Grid grid;
    const int longer = std::max(image.width(), image.height());
    grid.cell = std::max(1, (longer + GridSide - 1) / GridSide);
    grid.columns = (image.width() + grid.cell - 1) / grid.cell;
    grid.rows = (image.height() + grid.cell - 1) / grid.cell;
    grid.light.assign(std::size_t(grid.columns) * std::size_t(grid.rows), 0);
    const auto rgbGrey = [](QRgb c) { return std::uint8_t(qGray(c)); };
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        fillGrid<uchar>(grid, image, 0, [](uchar g) { return g; });
        break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        fillGrid<QRgb>(grid, image, 0, rgbGrey);
        break;
    default:
        // Converted a band at a time: a whole page converted at once
        // costs more than finding its paper.
        for (int y = 0; y < image.height(); y += 64) {
            const QImage band = image.copy(0, y, image.width(), std::min(64, image.height() - y));
            fillGrid<QRgb>(grid, band.convertToFormat(QImage::Format_RGB32), y, rgbGrey);
        }
        break;
    }
    return grid;
}

// The grey that best parts the cells at least `from` bright into a dark
// and a bright class (Otsu's method), with each class's mean.
struct Parting
{
    int threshold = 256; // the darkest grey of the bright class
    double darkMean = 0;
    double brightMean = 0;

    double contrast() const { return brightMean - darkMean; }
};

Parting otsu(const std::vector<std::uint8_t> &values, int from = 0)
{
    std::array<double, 256> histogram{};
    for (std::uint8_t v : values)
        ++histogram[v];
    double total = 0, sum = 0;
    for (int g = from; g < 256; ++g) {
        total += histogram[std::size_t(g)];
        sum += g * histogram[std::size_t(g)];
    }
    Parting best;
    double bestSpread = -1, darkCount = 0, darkSum = 0;
    for (int g = from; g < 255; ++g) {
        darkCount += histogram[std::size_t(g)];
        darkSum += g * histogram[std::size_t(g)];
        const double brightCount = total - darkCount;
        if (darkCount == 0 || brightCount == 0)
            continue;
        const double darkMean = darkSum / darkCount, brightMean = (sum - darkSum) / brightCount;
        const double spread = darkCount * brightCount * (brightMean - darkMean) * (brightMean - darkMean);
        if (spread > bestSpread) {
            bestSpread = spread;
            best = {g + 1, darkMean, brightMean};
        }
    }
    return best;
}

// The largest 4-connected region of cells at least `threshold` bright:
// 1 for its cells.
std::vector<std::uint8_t> largestBrightRegion(const Grid &grid, int threshold)
{
    const std::size_t count = grid.light.size();
    std::vector<int> label(count, -1);
    std::vector<std::size_t> pending;
    int bestLabel = -1;
    std::size_t bestSize = 0;
    for (std::size_t start = 0; start < count; ++start) {
        if (label[start] >= 0 || grid.light[start] < threshold)
            continue;
        const int current = int(start);
        label[start] = current;
        pending.assign(1, start);
        std::size_t size = 0;
        while (!pending.empty()) {
            const std::size_t i = pending.back();
            pending.pop_back();
            ++size;
            const int x = int(i % std::size_t(grid.columns)), y = int(i / std::size_t(grid.columns));
            const auto visit = [&](bool inside, std::size_t j) {
                if (inside && label[j] < 0 && grid.light[j] >= threshold) {
                    label[j] = current;
                    pending.push_back(j);
                }
            };
            visit(x > 0, i - 1);
            visit(x + 1 < grid.columns, i + 1);
            visit(y > 0, i - std::size_t(grid.columns));
            visit(y + 1 < grid.rows, i + std::size_t(grid.columns));
        }
        if (size > bestSize) {
            bestSize = size;
            bestLabel = current;
        }
    }
    std::vector<std::uint8_t> region(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        region[i] = label[i] >= 0 && label[i] == bestLabel;
    return region;
}

enum class Side { Left, Top, Right, Bottom };

// The grid seen from one side: `along` runs beside that side, `depth`
// goes inward from it.
struct SideView
{
    const Grid &grid;
    Side side;

    bool crosswise() const { return side == Side::Left || side == Side::Right; }
    int alongCount() const { return crosswise() ? grid.rows : grid.columns; }
    int depthCount() const { return crosswise() ? grid.columns : grid.rows; }
    std::size_t index(int along, int depth) const
    {
        int x = along, y = depth;
        switch (side) {
        case Side::Left: x = depth, y = along; break;
        case Side::Right: x = grid.columns - 1 - depth, y = along; break;
        case Side::Top: break;
        case Side::Bottom: y = grid.rows - 1 - depth; break;
        }
        return std::size_t(y) * std::size_t(grid.columns) + std::size_t(x);
    }
    double meanLight(int along, int fromDepth, int toDepth) const
    {
        double sum = 0;
        for (int d = fromDepth; d <= toDepth; ++d)
            sum += grid.light[index(along, d)];
        return sum / (toDepth - fromDepth + 1);
    }
};

double median(std::vector<double> &values)
{
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// How many cells in from this side clean paper begins, or 0 when the side
// is not to be cropped.
int paperDepth(const SideView &view, const std::vector<std::uint8_t> &region, double contrast)
{
    const int along = view.alongCount(), depths = view.depthCount();
    // The first line that holds a fair share of the paper: neither the tip
    // of a turned sheet's corner nor a bright spur touching it.
    std::vector<int> counts(std::size_t(depths), 0);
    for (int d = 0; d < depths; ++d)
        for (int a = 0; a < along; ++a)
            counts[std::size_t(d)] += region[view.index(a, d)];
    const int most = *std::max_element(counts.begin(), counts.end());
    int depth = 0;
    while (depth < depths && counts[std::size_t(depth)] * 12 < most)
        ++depth;
    if (depth <= 1 || depth >= depths)
        return 0;

    // Paper meets a table or a scanner's lid in a sharp step; a shadow
    // falling across paper that fills the image darkens it gradually.
    // (At least the line at `depth` meets the paper, so steps are found.)
    constexpr int Reach = 3;
    std::vector<double> steps;
    for (int a = 0; a < along; ++a) {
        int edge = 0;
        while (edge < depths && !region[view.index(a, edge)])
            ++edge;
        if (edge == 0 || edge == depths)
            continue;
        const int inside = std::min(edge + 1, depths - 1);
        steps.push_back(view.meanLight(a, inside, std::min(inside + Reach - 1, depths - 1))
                        - view.meanLight(a, std::max(0, edge - Reach), edge - 1));
    }
    if (median(steps) < 0.4 * contrast)
        return 0;

    // Past the paper's shaded rim: lines darker than the paper a little
    // further in.
    const auto paperLight = [&](int d) {
        std::vector<double> light;
        for (int a = 0; a < along; ++a)
            if (region[view.index(a, d)])
                light.push_back(view.grid.light[view.index(a, d)]);
        return light.empty() ? 0.0 : median(light);
    };
    const int rim = std::max(4, depths / 60);
    if (const int outer = depth + rim; outer < depths) {
        const double paper = paperLight(outer) - std::max(MinContrast / 3, 0.15 * contrast);
        while (depth < outer && paperLight(depth) < paper)
            ++depth;
    }
    return depth;
}

// Per side (left, top, right, bottom), how many cells in from it the
// paper parted from its surround at this grey begins.
std::array<int, 4> paperDepths(const Grid &grid, const Parting &parting)
{
    const std::vector<std::uint8_t> region = largestBrightRegion(grid, parting.threshold);
    std::array<int, 4> depths{};
    for (const Side side : {Side::Left, Side::Top, Side::Right, Side::Bottom})
        depths[std::size_t(side)] = paperDepth({grid, side}, region, parting.contrast());
    return depths;
}

} // namespace

QRect paperBounds(const QImage &image)
{
    const QRect whole = image.rect();
    if (image.width() < MinSide || image.height() < MinSide)
        return whole;
    const Grid grid = coarse(image);
    std::array<int, 4> depths{};
    // A dark picture on the page can part from the paper and a grey
    // surround together; then the bright class is parted again.
    Parting parting = otsu(grid.light);
    for (int level = 0; level < 2 && parting.threshold <= 255 && parting.contrast() >= MinContrast; ++level) {
        depths = paperDepths(grid, parting);
        if (depths != std::array<int, 4>{})
            break;
        parting = otsu(grid.light, parting.threshold);
    }
    if (depths == std::array<int, 4>{})
        return whole;
    const auto [left, top, right, bottom] = depths;

    // Past the cell the paper's edge falls in, and a little further to
    // leave its shaded rim behind.
    const auto start = [&](int depth, int extent) { return depth == 0 ? 0 : (depth + 1) * grid.cell + extent / 400; };
    const auto end = [&](int depth, int cells, int extent) {
        return depth == 0 ? extent : (cells - 1 - depth) * grid.cell - extent / 400;
    };
    const int w = image.width(), h = image.height();
    const QRect paper(QPoint(start(left, w), start(top, h)),
                      QPoint(end(right, grid.columns, w) - 1, end(bottom, grid.rows, h) - 1));
    // Too small to be the page: rather keep everything than lose it.
    if (paper.width() < w / 4 || paper.height() < h / 4)
        return whole;
    return paper;
}

QImage croppedToPaper(const QImage &image)
{
    const QRect paper = paperBounds(image);
    return paper == image.rect() ? image : image.copy(paper);
}
