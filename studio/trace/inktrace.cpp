#include "trace/inktrace.h"

#include "hotspot_path/hitpathbuilder.h"

#include <potracelib.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

constexpr int wordBits = int(sizeof(potrace_word) * CHAR_BIT);

// The group's pixels in Potrace's bitmap, one pixel of blank all round so
// that ink at the edge of the box is closed.
struct Bitmap
{
    std::vector<potrace_word> words;
    potrace_bitmap_t bitmap{};
    QPoint origin; // the scan's pixel at the bitmap's (0, 0)
};

std::unique_ptr<Bitmap> bitmapOf(const InkParts &ink, const InkGroup &group)
{
    auto out = std::make_unique<Bitmap>();
    const QRect box = group.box.adjusted(-1, -1, 1, 1);
    out->origin = box.topLeft();
    out->bitmap.w = box.width();
    out->bitmap.h = box.height();
    out->bitmap.dy = (box.width() + wordBits - 1) / wordBits;
    out->words.assign(std::size_t(out->bitmap.dy) * std::size_t(box.height()), 0);
    out->bitmap.map = out->words.data();
    const std::unordered_set<int> parts(group.parts.begin(), group.parts.end());
    const QRect inside = group.box.intersected(QRect(0, 0, ink.width, ink.height));
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const int *labels = ink.labels.data() + std::size_t(y) * std::size_t(ink.width);
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (labels[x] < 0 || !parts.contains(labels[x]))
                continue;
            // Potrace's rows here are the scan's, top first: the outline
            // keeps the scan's orientation, and its holes stay opposite.
            const int bx = x - box.left(), by = y - box.top();
            out->words[std::size_t(by) * std::size_t(out->bitmap.dy) + std::size_t(bx / wordBits)] |=
                potrace_word(1) << (wordBits - 1 - bx % wordBits);
        }
    }
    return out;
}

} // namespace

HitPath traceGroup(const InkParts &ink, const InkGroup &group, double pixelsPerUnit, double tolerance)
{
    if (group.parts.empty() || group.box.isEmpty())
        return {};
    const std::unique_ptr<Bitmap> bitmap = bitmapOf(ink, group);
    std::unique_ptr<potrace_param_t, decltype(&potrace_param_free)> param(potrace_param_default(), potrace_param_free);
    if (!param)
        return {};
    // Specks the size of paper grain are not traced; corners stay sharp
    // where the pen made them.
    param->turdsize = 2;
    param->opttolerance = 0.2;
    std::unique_ptr<potrace_state_t, decltype(&potrace_state_free)> state(potrace_trace(param.get(), &bitmap->bitmap),
                                                                           potrace_state_free);
    if (!state || state->status != POTRACE_STATUS_OK)
        return {};

    const QPointF origin(bitmap->origin);
    const auto page = [&](const potrace_dpoint_t &p) { return (QPointF(p.x, p.y) + origin) / pixelsPerUnit; };
    HitPathBuilder builder;
    for (const potrace_path_t *path = state->plist; path; path = path->next) {
        const potrace_curve_t &curve = path->curve;
        if (curve.n <= 0)
            continue;
        builder.moveTo(page(curve.c[curve.n - 1][2]));
        for (int i = 0; i < curve.n; ++i) {
            if (curve.tag[i] == POTRACE_CORNER) {
                builder.lineTo(page(curve.c[i][1]));
                builder.lineTo(page(curve.c[i][2]));
            } else {
                builder.cubicTo(page(curve.c[i][0]), page(curve.c[i][1]), page(curve.c[i][2]), tolerance);
            }
        }
        builder.close();
    }
    return builder.isEmpty() ? HitPath() : builder.path();
}
