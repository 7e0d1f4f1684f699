#include "ink/inkgroups.h"

#include <algorithm>
#include <cstdlib>

namespace {

int overlap(int a0, int a1, int b0, int b1)
{
    return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

int sizeOf(const QRect &box)
{
    return std::max(box.width(), box.height());
}

struct Line
{
    int top = 0;
    int bottom = 0; // exclusive
    std::vector<InkGroup> letters;
};

void add(InkGroup &group, int part, const QRect &box)
{
    group.parts.push_back(part);
    group.box = group.box.isNull() ? box : group.box.united(box);
}

// Base parts (letters and joined runs) make the lines. A part is a dot or
// a mark when a part at least twice its size (its longer side) stands over
// or under it (sharing some of its width, and no farther off than that
// part's height): judged letter by letter, as dots may outnumber letters
// (ث has three) and a page may mix sizes of type.
std::vector<Line> linesOf(const InkParts &ink)
{
    std::vector<int> bases, marks;
    for (int i = 0; i < int(ink.parts.size()); ++i) {
        const QRect &box = ink.parts[std::size_t(i)].box;
        bool carried = false;
        for (const InkPart &other : ink.parts) {
            const QRect &big = other.box;
            if (sizeOf(big) < 2 * sizeOf(box) || overlap(big.left(), big.right() + 1, box.left(), box.right() + 1) <= 0)
                continue;
            const int gap = std::max({0, big.top() - box.bottom(), box.top() - big.bottom()});
            if (gap <= big.height()) {
                carried = true;
                break;
            }
        }
        (carried ? marks : bases).push_back(i);
    }

    // Lines from the bases, top to bottom: a base joins the line it shares
    // most of its height with.
    std::sort(bases.begin(), bases.end(), [&](int a, int b) {
        return ink.parts[std::size_t(a)].box.center().y() < ink.parts[std::size_t(b)].box.center().y();
    });
    std::vector<Line> lines;
    for (int base : bases) {
        const QRect &box = ink.parts[std::size_t(base)].box;
        Line *home = nullptr;
        for (Line &line : lines) {
            const int shared = overlap(line.top, line.bottom, box.top(), box.bottom() + 1);
            if (shared * 2 >= std::min(box.height(), line.bottom - line.top)) {
                home = &line;
                break;
            }
        }
        if (!home) {
            lines.push_back({box.top(), box.bottom() + 1, {}});
            home = &lines.back();
        }
        home->top = std::min(home->top, box.top());
        home->bottom = std::max(home->bottom, box.bottom() + 1);
        InkGroup letter;
        add(letter, base, box);
        home->letters.push_back(letter);
    }

    // Marks to the letter they stand over or under: the most horizontal
    // overlap, then the nearest; a mark with no letter near stands alone.
    for (int mark : marks) {
        const QRect &box = ink.parts[std::size_t(mark)].box;
        InkGroup *best = nullptr;
        long bestScore = -1;
        for (Line &line : lines) {
            const int reach = line.bottom - line.top;
            if (box.bottom() + 1 < line.top - reach || box.top() > line.bottom + reach)
                continue;
            for (InkGroup &letter : line.letters) {
                const QRect &base = ink.parts[std::size_t(letter.parts.front())].box;
                const int across = overlap(base.left(), base.right() + 1, box.left(), box.right() + 1);
                const int gapX = across > 0 ? 0 : std::min(std::abs(base.left() - box.right()), std::abs(box.left() - base.right()));
                const int gapY = std::max({0, base.top() - box.bottom(), box.top() - base.bottom()});
                if (gapX > reach)
                    continue;
                // Overlap counts most; distance breaks ties.
                const long score = long(across) * 100000L - long(gapX + gapY);
                if (score > bestScore) {
                    bestScore = score;
                    best = &letter;
                }
            }
        }
        if (best) {
            add(*best, mark, box);
        } else {
            Line line{box.top(), box.bottom() + 1, {}};
            InkGroup alone;
            add(alone, mark, box);
            line.letters.push_back(alone);
            lines.push_back(line);
        }
    }
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.top < b.top; });
    for (Line &line : lines) {
        std::sort(line.letters.begin(), line.letters.end(),
                  [](const InkGroup &a, const InkGroup &b) { return a.box.right() > b.box.right(); });
    }
    return lines;
}

} // namespace

std::vector<InkGroup> groupInk(const InkParts &ink, InkGrain grain)
{
    std::vector<InkGroup> groups;
    for (const Line &line : linesOf(ink)) {
        if (grain == InkGrain::Letters) {
            groups.insert(groups.end(), line.letters.begin(), line.letters.end());
            continue;
        }
        if (grain == InkGrain::Lines) {
            InkGroup whole;
            for (const InkGroup &letter : line.letters)
                for (int part : letter.parts)
                    add(whole, part, ink.parts[std::size_t(part)].box);
            groups.push_back(whole);
            continue;
        }
        // Words: a gap between letters wider than a quarter of the line's
        // height is a word space.
        const int space = std::max(2, (line.bottom - line.top) / 4);
        InkGroup word;
        int wordLeft = 0;
        for (const InkGroup &letter : line.letters) {
            if (!word.parts.empty() && wordLeft - (letter.box.right() + 1) > space) {
                groups.push_back(word);
                word = {};
            }
            for (int part : letter.parts)
                add(word, part, ink.parts[std::size_t(part)].box);
            wordLeft = word.box.left();
        }
        if (!word.parts.empty())
            groups.push_back(word);
    }
    return groups;
}
