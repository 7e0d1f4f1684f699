/*
 * Labels connected ink in two passes: the first gives ink pixels provisional labels and records
 * which of those touch, the second swaps them for part numbers while growing each part's box and
 * pixel count. Small parts are then dropped and the rest renumbered. Labels index the parts only
 * once the second pass is over.
 */
#include "ink/inkparts.h"

#include <numeric>

namespace {

// Sets of labels as trees of parent links, a root being its own parent. The larger root always
// goes under the smaller, so a set's root is its lowest label.
struct DisjointSets
{
    std::vector<int> parent;

    int make()
    {
        parent.push_back(int(parent.size()));
        return parent.back();
    }
    int find(int x)
    {
        while (parent[std::size_t(x)] != x) {
            // Links x to its grandparent on the way up, which shortens the path for later
            // searches.
            parent[std::size_t(x)] = parent[std::size_t(parent[std::size_t(x)])];
            x = parent[std::size_t(x)];
        }
        return x;
    }
    void join(int a, int b)
    {
        a = find(a);
        b = find(b);
        if (a != b)
            parent[std::size_t(std::max(a, b))] = std::min(a, b);
    }
};

} // namespace

InkParts findInkParts(const InkMask &mask, int minPixels)
{
    InkParts out;
    out.width = mask.width;
    out.height = mask.height;
    out.labels.assign(mask.ink.size(), -1);
    const int w = mask.width;
    const auto index = [w](int x, int y) { return std::size_t(y) * std::size_t(w) + std::size_t(x); };

    // First pass: provisional labels, joined where 8-neighbours meet.
    DisjointSets sets;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!mask.at(x, y))
                continue;
            int label = -1;
            // Looks only at the neighbours already scanned, left and above; the other four meet
            // this pixel on their own turn. In a U the arms start as labels 0 and 1, and are
            // joined where the bottom stroke reaches the second arm.
            const auto meet = [&](int nx, int ny) {
                if (nx < 0 || nx >= w || ny < 0)
                    return;
                const int other = out.labels[index(nx, ny)];
                if (other < 0)
                    return;
                if (label < 0)
                    label = other;
                else
                    sets.join(label, other);
            };
            meet(x - 1, y);
            meet(x - 1, y - 1);
            meet(x, y - 1);
            meet(x + 1, y - 1);
            out.labels[index(x, y)] = label < 0 ? sets.make() : label;
        }
    }

    // Second pass: final parts, numbered by their first pixel.
    std::vector<int> partOf(sets.parent.size(), -1);
    for (std::size_t i = 0; i < out.labels.size(); ++i) {
        if (out.labels[i] < 0)
            continue;
        const int root = sets.find(out.labels[i]);
        if (partOf[std::size_t(root)] < 0) {
            partOf[std::size_t(root)] = int(out.parts.size());
            out.parts.push_back({});
        }
        const int part = partOf[std::size_t(root)];
        out.labels[i] = part;
        const QPoint at(int(i % std::size_t(w)), int(i / std::size_t(w)));
        InkPart &p = out.parts[std::size_t(part)];
        // The count is still zero at a part's first pixel, so it must be raised after the box is
        // set.
        p.box = p.pixels == 0 ? QRect(at, QSize(1, 1)) : p.box.united(QRect(at, QSize(1, 1)));
        ++p.pixels;
    }
    if (minPixels <= 1)
        return out;

    // Speckle leaves; the rest keep their order.
    std::vector<int> renumber(out.parts.size(), -1);
    std::vector<InkPart> kept;
    for (std::size_t i = 0; i < out.parts.size(); ++i) {
        if (out.parts[i].pixels >= minPixels) {
            renumber[i] = int(kept.size());
            kept.push_back(out.parts[i]);
        }
    }
    for (int &label : out.labels) {
        // A dropped part maps to -1, the same as blank. With sizes 9, 1 and 5 and a minimum of 3,
        // parts 0, 1 and 2 become 0, -1 and 1.
        if (label >= 0)
            label = renumber[std::size_t(label)];
    }
    out.parts = std::move(kept);
    return out;
}
