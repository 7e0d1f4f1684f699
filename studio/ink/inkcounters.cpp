/*
 * Flood-fills the blank pixels of a group's box into 4-connected regions, notes which of them
 * reach the box's edge, and returns the others with the pixels close to the group's ink shaved
 * off. What counts as ink is this group's own parts alone, so another group's ink inside the box
 * reads as blank. Regions and their open flags are kept in parallel, both indexed by the id
 * written into the region map.
 */
#include "ink/inkcounters.h"

#include <algorithm>
#include <queue>

std::vector<std::vector<QPoint>> inkCounters(const InkParts &ink, const InkGroup &group)
{
    const QRect box = group.box;
    const auto mine = [&](int x, int y) {
        // Must come before the label lookup: the search for near ink can step a pixel outside the
        // box, which may be off the page.
        if (!box.contains(x, y))
            return false;
        const int label = ink.labels[std::size_t(y) * std::size_t(ink.width) + std::size_t(x)];
        return label >= 0 && std::find(group.parts.begin(), group.parts.end(), label) != group.parts.end();
    };
    std::vector<int> region(std::size_t(box.width()) * std::size_t(box.height()), -1);
    const auto at = [&](int x, int y) -> int & { return region[std::size_t(y - box.top()) * std::size_t(box.width()) + std::size_t(x - box.left())]; };
    std::vector<std::vector<QPoint>> counters;
    std::vector<bool> open;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (mine(x, y) || at(x, y) >= 0)
                continue;
            const int id = int(counters.size());
            counters.emplace_back();
            bool touchesEdge = false;
            std::queue<QPoint> next;
            next.push({x, y});
            at(x, y) = id;
            while (!next.empty()) {
                const QPoint p = next.front();
                next.pop();
                counters.back().push_back(p);
                // Four directions only, as the ink is 8-connected: a stroke joined just by pixel
                // corners still closes a region in.
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + step;
                    if (!box.contains(n)) {
                        // The fill goes on after this, or the region's remaining pixels would
                        // start a new one that could pass for enclosed.
                        touchesEdge = true;
                        continue;
                    }
                    if (!mine(n.x(), n.y()) && at(n.x(), n.y()) < 0) {
                        at(n.x(), n.y()) = id;
                        next.push(n);
                    }
                }
            }
            open.push_back(touchesEdge);
        }
    }
    std::vector<std::vector<QPoint>> enclosed;
    for (std::size_t i = 0; i < counters.size(); ++i) {
        if (open[i])
            continue;
        std::vector<QPoint> inner;
        for (const QPoint &p : counters[i]) {
            bool nearInk = false;
            for (int dy = -2; dy <= 2 && !nearInk; ++dy)
                for (int dx = -2; dx <= 2 && !nearInk; ++dx)
                    nearInk = mine(p.x() + dx, p.y() + dy);
            if (!nearInk)
                inner.push_back(p);
        }
        // A square hole 5 pixels a side keeps only its centre and is dropped; one of 6 keeps 2 × 2
        // and stays.
        if (inner.size() >= 4)
            enclosed.push_back(inner);
    }
    return enclosed;
}
