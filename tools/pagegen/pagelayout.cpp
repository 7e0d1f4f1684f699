/*
 * Turns the lines of a page description into positioned glyph outlines, item hotspot boxes and
 * page marks. Each line's items are joined into one text and shaped in a single run, so letters
 * can connect across item borders; the cluster number of every glyph then leads back, through the
 * recorded spans, to the item it belongs to. Shaping is checked before anything is placed, and the
 * line's ink is checked against the text area before its hotspot boxes are computed. A line or
 * item that breaks a rule ends the whole layout with a PageGenError. Marks come last and depend
 * only on the description, not on the text.
 */
#include "pagegen/pagelayout.h"

#include "hotspot_path/hitpathbuilder.h"
#include "pagegen/pagegenerror.h"
#include "pagegen/shapingfont.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Half-open range of UTF-16 indexes in the line's text: end is the index just past the item.
struct Span
{
    qsizetype start = 0, end = 0;
};

// The line's items joined into one text: a space between words, none
// inside a word whose items say "join".
struct LineText
{
    // Spans index into this very string, and the shaper's clusters do too, so the text must reach
    // the shaper unchanged.
    QString text;
    QList<Span> spans;

    explicit LineText(const QList<PageItem> &items)
    {
        // The span is taken before the text is appended, so its start is the length so far. Items
        // "ab" and "cd" without a join give "ab cd" with spans 0–2 and 3–5; with a join they give
        // "abcd" with 0–2 and 2–4. The last item gets no trailing space, which would otherwise add
        // to the line's width.
        for (qsizetype i = 0; i < items.size(); ++i) {
            spans.append({text.size(), text.size() + items[i].text.size()});
            text += items[i].text;
            if (!items[i].joinNext && i + 1 < items.size())
                text += u' ';
        }
    }

    // The item a character belongs to; -1 for a space between words.
    qsizetype itemAt(qsizetype index) const
    {
        // With spans 0–2 and 3–5, index 2 lies in neither and gives -1, while index 3 gives item
        // 1. An empty item has start equal to end and so matches no index.
        for (qsizetype i = 0; i < spans.size(); ++i) {
            if (index >= spans[i].start && index < spans[i].end)
                return i;
        }
        return -1;
    }
};

// Code points are listed beside the text because a lone mark or an invisible character can't be
// recognised from its picture. Going through UCS-4 shows a surrogate pair as one code; 0x64b comes
// out as U+064B.
QString describeCharacters(QStringView text)
{
    QStringList codes;
    for (const char32_t c : text.toUcs4())
        codes << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("\"%1\" (%2)").arg(text.toString(), codes.join(u' '));
}

// Refuses glyphs the font does not have, and item boundaries that fall
// inside one glyph cluster (a ligature or a mark split from its letter).
void checkShaping(const LineText &line, const QList<ShapedGlyph> &glyphs, qsizetype lineIndex)
{
    // Glyphs arrive in visual order and several may share a cluster, so the cluster numbers are
    // sorted and stripped of duplicates before the binary searches below.
    QList<unsigned> starts;
    for (const ShapedGlyph &g : glyphs)
        starts << g.cluster;
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // A cluster reaches up to the next higher cluster start, or to the end of the text. With
    // starts 0, 2, 3 in a text of five, cluster 2 ends at 3 and cluster 3 ends at 5.
    const auto clusterEnd = [&](unsigned cluster) {
        const auto next = std::upper_bound(starts.begin(), starts.end(), cluster);
        return next == starts.end() ? line.text.size() : qsizetype(*next);
    };

    for (const ShapedGlyph &g : glyphs) {
        if (g.glyph != 0)
            continue;
        // A missing glyph for the space between words belongs to no item, so the message then
        // names the line alone.
        const qsizetype item = line.itemAt(g.cluster);
        const QString chars = describeCharacters(
            QStringView(line.text).mid(g.cluster, clusterEnd(g.cluster) - g.cluster));
        throw PageGenError((item < 0 ? linePlace(lineIndex) : itemPlace(lineIndex, item))
                           + QStringLiteral(": the font has no glyph for %1").arg(chars));
    }
    // An item that starts where no cluster starts has had its first character merged into an
    // earlier cluster, and its ink could not be told apart from its neighbour's. The first item
    // begins at 0 and has nothing before it to merge with.
    for (qsizetype i = 1; i < line.spans.size(); ++i) {
        if (!std::binary_search(starts.begin(), starts.end(), unsigned(line.spans[i].start)))
            throw PageGenError(itemPlace(lineIndex, i)
                               + QStringLiteral(": forms one glyph with the item before it (a ligature, or a mark "
                                                "without its letter); put both in one item"));
    }
}

// Left and top round down, right and bottom round up, so the result never cuts into the given box:
// a span from 10.3 to 20.2 becomes 10 to 21, width 11.
QRectF outwardToWholeUnits(const QRectF &r)
{
    const double left = std::floor(r.left()), top = std::floor(r.top());
    return QRectF(left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top);
}

// The margin is added first and the result clipped to the page after that, so a hotspot near the
// edge loses the part of its margin that would hang over.
QRectF hotspotRect(const QRectF &ink, double margin, const PageDescription &d)
{
    const QRectF grown = ink.adjusted(-margin, -margin, margin, margin);
    return outwardToWholeUnits(grown.intersected(QRectF(0, 0, d.width, d.height)));
}

// A circle of eight quadratic arcs; the control points lie on the tangents
// at each end, so the curve stays within 0.1% of the radius of a circle.
HitPath disc(QPointF centre, double radius)
{
    HitPathBuilder out;
    const double step = std::numbers::pi / 4;
    // Tangents at the two ends of an arc meet at radius / cos(22.5°), about 1.082 times the
    // radius. For the arcs next to an axis that point lies exactly one radius out along the axis,
    // so the box around the control points is no larger than the disc's own box.
    const double controlRadius = radius / std::cos(step / 2);
    out.moveTo(centre + QPointF(radius, 0));
    for (int i = 1; i <= 8; ++i) {
        const double mid = (i - 0.5) * step, end = i * step;
        out.quadTo(centre + controlRadius * QPointF(std::cos(mid), std::sin(mid)),
                   centre + radius * QPointF(std::cos(end), std::sin(end)));
    }
    out.close();
    return out.path();
}

// An arrow filling the middle of a disc, pointing left or right.
HitPath arrow(QPointF centre, double radius, bool pointsLeft)
{
    // Corners in units of the radius, for an arrow pointing left with its tip at -0.55. The
    // farthest corner is 0.55 from the centre, so the arrow stays inside the disc.
    static const QPointF shape[] = {{-0.55, 0},   {-0.05, -0.45}, {-0.05, -0.16}, {0.5, -0.16},
                                    {0.5, 0.16}, {-0.05, 0.16},  {-0.05, 0.45}};
    // Negating x mirrors the shape to point right; y needs no change because the arrow is
    // symmetric about its axis.
    const double flip = pointsLeft ? 1 : -1;
    HitPathBuilder out;
    for (const QPointF &p : shape) {
        const QPointF at = centre + radius * QPointF(flip * p.x(), p.y());
        if (out.isEmpty())
            out.moveTo(at);
        else
            out.lineTo(at);
    }
    out.close();
    return out.path();
}

// Sets the mark in the bottom corner on the side it points to, touching the margins. With a mark
// size of 40 and a left margin of 30, r is 20 and the centre of the left mark is at x = 50.
PageMark mark(const PageDescription &d, const QString &target, bool pointsLeft)
{
    const double r = d.markSize / 2;
    const double cx = pointsLeft ? d.margins.left + r : d.width - d.margins.right - r;
    const QPointF centre(cx, d.height - d.margins.bottom - r);
    PageMark m;
    m.targetPageId = target;
    m.pointsLeft = pointsLeft;
    m.disc = roundedPath(disc(centre, r), outlineDecimals);
    m.arrow = roundedPath(arrow(centre, r, pointsLeft), outlineDecimals);
    // Measured on the rounded disc, the same outline that is painted and written out, so box and
    // ink agree.
    m.rect = hotspotRect(controlBounds(m.disc), d.hotspotMargin, d);
    return m;
}

} // namespace

PageLayout layOutPage(const PageDescription &d, const ShapingFont &font)
{
    // Page units per font unit: a font size of 40 with 1000 units per em gives 0.04. Shaping
    // results stay in font units and are multiplied by k only when they become page positions.
    const double k = d.fontSize / font.unitsPerEm();
    const bool hasMarks = !d.nextPageId.isEmpty() || !d.previousPageId.isEmpty();
    // Text stays above the marks, with a quarter of their size between.
    const QRectF textArea(QPointF(d.margins.left, d.margins.top),
                          QPointF(d.width - d.margins.right,
                                  d.height - d.margins.bottom - (hasMarks ? d.markSize * 1.25 : 0)));

    PageLayout layout;
    // The first baseline sits one ascender below the top margin; later ones follow at lineHeight,
    // whatever the lines contain.
    double baseline = d.margins.top + font.ascender() * k;
    for (qsizetype l = 0; l < d.lines.size(); ++l, baseline += d.lineHeight) {
        const QList<PageItem> &items = d.lines[l];
        const LineText line(items);
        const QList<ShapedGlyph> glyphs = font.shapeArabic(line.text);
        checkShaping(line, glyphs, l);

        // Word spacing is given in page units, while the pen moves in font units.
        const double spaceExtra = d.wordSpacing / k;
        double advance = 0;
        // This sum must add the same amounts as the pen does further down, or centred and
        // right-aligned lines would be set off by the difference.
        for (const ShapedGlyph &g : glyphs)
            advance += g.xAdvance + (line.itemAt(g.cluster) < 0 ? spaceExtra : 0);
        const double width = advance * k;
        double left = textArea.left();
        if (d.align == PageDescription::Align::Center)
            left = textArea.center().x() - width / 2;
        else if (d.align == PageDescription::Align::Right)
            left = textArea.right() - width;

        const qsizetype first = layout.items.size();
        // All items of the line are entered first, in reading order. The glyphs come leftmost
        // first, so each is then filed under first + item instead of being appended in the order
        // it arrives.
        for (qsizetype i = 0; i < items.size(); ++i)
            layout.items.append({l, i, items[i], {}, {}, {}});
        QList<HitPathBuilder> itemOutlines(items.size());

        double pen = 0;
        QRectF ink;
        for (const ShapedGlyph &g : glyphs) {
            const qsizetype item = line.itemAt(g.cluster);
            if (item >= 0) {
                const double ox = pen + g.xOffset, oy = g.yOffset;
                // The tolerance is turned from page into font units: 0.09 / 0.04 gives 2.25. Using
                // nine tenths of it leaves 0.01 page units, more than rounding to two decimals
                // moves a point (0.005 per axis, about 0.007 diagonally). The y terms are
                // subtracted because font units run upwards and page units downwards.
                const HitPath outline = roundedPath(
                    mappedPath(font.glyphOutline(g.glyph, (cubicTolerance * 0.9) / k),
                               [&](QPointF p) { return QPointF(left + (ox + p.x()) * k, baseline - (oy + p.y()) * k); }),
                    outlineDecimals);
                layout.items[first + item].glyphs.append({g.glyph, g.cluster, outline});
                itemOutlines[item].append(outline);
                ink |= controlBounds(outline);
            }
            // The pen moves on for spaces too, though they leave no outline; skipping them would
            // run the words together.
            pen += g.xAdvance + (item < 0 ? spaceExtra : 0);
        }

        // Ink is tested, not the advance width, so a glyph that overhangs its advance can fail the
        // side check even where the advances fit. The width test goes first, as a line that is too
        // wide would also cross a margin and its size is the more useful message.
        if (ink.width() > textArea.width())
            throw PageGenError(linePlace(l)
                               + QStringLiteral(": is %1 page units wide, only %2 fit between the margins")
                                     .arg(std::ceil(ink.width()))
                                     .arg(textArea.width()));
        if (ink.left() < textArea.left() || ink.right() > textArea.right())
            throw PageGenError(linePlace(l) + QStringLiteral(": reaches into the side margins"));
        if (ink.top() < textArea.top())
            throw PageGenError(linePlace(l) + QStringLiteral(": reaches above the top margin"));
        if (ink.bottom() > textArea.bottom())
            throw PageGenError(linePlace(l)
                               + QStringLiteral(": reaches down to %1, below the text area, which ends at %2%3")
                                     .arg(std::ceil(ink.bottom()))
                                     .arg(textArea.bottom())
                                     .arg(hasMarks ? QStringLiteral(" above the page marks") : QString()));

        for (qsizetype i = first; i < layout.items.size(); ++i) {
            PlacedItem &placed = layout.items[i];
            // Joins the item's glyphs into one outline, which serves both as painted ink and as
            // hit area. An item without ink would leave nothing to see or to touch, so it is
            // refused.
            placed.outline = itemOutlines[i - first].path();
            if (placed.outline.isEmpty())
                throw PageGenError(itemPlace(l, placed.index) + QStringLiteral(": shows no ink"));
            placed.rect = hotspotRect(controlBounds(placed.outline), d.hotspotMargin, d);
        }
    }

    // The next page is marked on the left and the previous one on the right, following
    // right-to-left reading; an empty id leaves that mark out.
    if (!d.nextPageId.isEmpty())
        layout.marks.append(mark(d, d.nextPageId, true));
    if (!d.previousPageId.isEmpty())
        layout.marks.append(mark(d, d.previousPageId, false));
    return layout;
}
