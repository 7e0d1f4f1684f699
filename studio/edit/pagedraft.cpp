/*
 * Holds the hotspots of a page and turns each edit into an undo step. An edit method checks its
 * arguments, changes a copy of the list and passes it to apply, which pushes a DraftStep with the
 * lists before and after. The undo stack then calls restore, the one place where m_hotspots is
 * assigned and changed is emitted. An edit must not touch m_hotspots directly, or the step would
 * record a wrong starting list.
 */
#include "edit/pagedraft.h"

#include "hotspot_path/hitpathbuilder.h"
#include "hotspot_path/hotspotpath.h"

#include <QUndoCommand>

#include <algorithm>

QRectF DraftHotspot::rect() const
{
    return area.isNull() ? outlineBounds() : area;
}

QRectF DraftHotspot::outlineBounds() const
{
    // Uniting with a null rectangle yields the other one, so the first outline sets the bounds;
    // with no outlines the result stays null.
    QRectF bounds;
    for (const HitPath &outline : outlines)
        bounds = bounds.united(outlinePath(QRectF(), outline, 1.0).boundingRect());
    return bounds;
}

// Every edit keeps the whole list before and after it: hotspots share
// their outlines' data, so a step costs little, and undo can never
// disagree with the edit it undoes.
class DraftStep : public QUndoCommand
{
public:
    DraftStep(PageDraft *draft, const QString &name, QList<DraftHotspot> before, QList<DraftHotspot> after)
        : QUndoCommand(name), m_draft(draft), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void undo() override { m_draft->restore(m_before); }
    // QUndoStack::push calls redo at once, so this also carries out the edit the first time.
    void redo() override { m_draft->restore(m_after); }

private:
    // Not owned. The draft owns the undo stack, which in turn owns this step, so the pointer
    // outlives its use.
    PageDraft *m_draft;
    QList<DraftHotspot> m_before, m_after;
};

PageDraft::PageDraft(QObject *parent) : QObject(parent) {}

bool PageDraft::apply(const QString &name, QList<DraftHotspot> after)
{
    // Compares every field of every hotspot, so an edit that sets what is already there adds no
    // step and returns false.
    if (after == m_hotspots)
        return false;
    m_undo.push(new DraftStep(this, name, m_hotspots, std::move(after)));
    return true;
}

void PageDraft::load(QList<DraftHotspot> hotspots)
{
    // The old steps hold lists of the page loaded before; undoing one would bring its hotspots
    // back.
    m_undo.clear();
    restore(hotspots);
}

void PageDraft::restore(const QList<DraftHotspot> &hotspots)
{
    m_hotspots = hotspots;
    emit changed();
}

namespace {

bool valid(const QList<DraftHotspot> &list, int index)
{
    return index >= 0 && index < list.size();
}

} // namespace

bool PageDraft::take(const DraftHotspot &hotspot, int at)
{
    // A place from 0 to the size is allowed, and -1 means the end: with three hotspots, both 3 and
    // -1 append.
    if (hotspot.outlines.isEmpty() || at < -1 || at > m_hotspots.size())
        return false;
    QList<DraftHotspot> after = m_hotspots;
    after.insert(at < 0 ? after.size() : at, hotspot);
    return apply(QStringLiteral("take"), std::move(after));
}

bool PageDraft::remove(int index)
{
    if (!valid(m_hotspots, index))
        return false;
    QList<DraftHotspot> after = m_hotspots;
    after.removeAt(index);
    return apply(QStringLiteral("remove"), std::move(after));
}

bool PageDraft::moveBy(int index, QPointF by)
{
    if (!valid(m_hotspots, index) || by.isNull())
        return false;
    QList<DraftHotspot> after = m_hotspots;
    // Changing the copy detaches it from the shared data, so m_hotspots keeps the old outlines for
    // the step's before list.
    for (HitPath &outline : after[index].outlines)
        outline = mappedPath(outline, [by](QPointF p) { return p + by; });
    // A kept rectangle moves with its outlines, so its margin around them stays the same. When it
    // is null, rect follows the outlines, which have already moved.
    if (!after[index].area.isNull())
        after[index].area.translate(by);
    return apply(QStringLiteral("move"), std::move(after));
}

bool PageDraft::reorder(int from, int to)
{
    if (!valid(m_hotspots, from) || !valid(m_hotspots, to) || from == to)
        return false;
    QList<DraftHotspot> after = m_hotspots;
    // The index to is the place in the finished list: moving 0 to 2 in a, b, c gives b, c, a.
    after.move(from, to);
    return apply(QStringLiteral("reorder"), std::move(after));
}

// The first hotspot keeps its id, label, recording and target page and gains the outlines of the
// others, whose own settings are dropped. For example, 3, 1, 3 becomes 1, 3: the outlines of 3 go
// to 1, and 3 is removed.
bool PageDraft::merge(QList<int> indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    // The indices are sorted, so checking the lowest and the highest covers those between.
    if (indices.size() < 2 || !valid(m_hotspots, indices.first()) || !valid(m_hotspots, indices.last()))
        return false;
    QList<DraftHotspot> after = m_hotspots;
    DraftHotspot &kept = after[indices.first()];
    for (qsizetype i = 1; i < indices.size(); ++i)
        kept.outlines += m_hotspots[indices[i]].outlines;
    // The rectangle described the old outlines alone; cleared, it makes rect use the joined
    // bounds.
    kept.area = QRectF();
    // From the back, so that a removal does not shift the indices still to be removed.
    for (qsizetype i = indices.size() - 1; i >= 1; --i)
        after.removeAt(indices[i]);
    return apply(QStringLiteral("merge"), std::move(after));
}

bool PageDraft::split(int index, const QList<QList<HitPath>> &pieces)
{
    if (!valid(m_hotspots, index) || pieces.size() < 2
        || std::any_of(pieces.begin(), pieces.end(), [](const QList<HitPath> &piece) { return piece.isEmpty(); }))
        return false;
    QList<DraftHotspot> after = m_hotspots;
    const DraftHotspot whole = after.takeAt(index);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The first piece keeps what the whole did; the others start bare.
        DraftHotspot piece = i == 0 ? whole : DraftHotspot{};
        // Splitting "a" at index 2 into three pieces gives "a", "a-2" and "a-3" at indices 2, 3
        // and 4.
        piece.id = i == 0 ? whole.id : QStringLiteral("%1-%2").arg(whole.id).arg(i + 1);
        piece.outlines = pieces[i];
        piece.area = QRectF();
        after.insert(index + i, piece);
    }
    return apply(QStringLiteral("split"), std::move(after));
}

// Shared path of the setters: the change is made on a copy, and apply drops it when it alters
// nothing.
bool PageDraft::changeOne(int index, const QString &name, const std::function<void(DraftHotspot &)> &change)
{
    if (!valid(m_hotspots, index))
        return false;
    QList<DraftHotspot> after = m_hotspots;
    change(after[index]);
    return apply(name, std::move(after));
}

bool PageDraft::setLabel(int index, const QString &label)
{
    return changeOne(index, QStringLiteral("label"), [&](DraftHotspot &h) { h.label = label; });
}

bool PageDraft::setAudio(int index, const QString &audio)
{
    return changeOne(index, QStringLiteral("recording"), [&](DraftHotspot &h) {
        h.audio = audio;
        // A hotspot has either a recording or a target page, so setting one clears the other,
        // within the same step.
        h.targetPageId.clear();
    });
}

bool PageDraft::setTargetPage(int index, const QString &pageId)
{
    // A link plays nothing.
    return changeOne(index, QStringLiteral("target page"), [&](DraftHotspot &h) {
        h.targetPageId = pageId;
        h.audio.clear();
    });
}

bool PageDraft::giveRecordings(const QStringList &audio)
{
    QList<DraftHotspot> after = m_hotspots;
    qsizetype next = 0;
    for (DraftHotspot &hotspot : after) {
        // When the recordings run out, the remaining hotspots keep what they had.
        if (next == audio.size())
            break;
        // Links are passed over without using up a recording: for sound, link, sound and the
        // recordings x, y, z, the two sounds get x and y, and z is left over.
        if (hotspot.targetPageId.isEmpty())
            hotspot.audio = audio[next++];
    }
    return apply(QStringLiteral("give recordings"), std::move(after));
}
