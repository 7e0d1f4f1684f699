#pragma once

#include "catalog/coursemodel.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUndoStack>

#include <functional>

// One hotspot of the page being made: its outline in page units and what
// it does, a recording to play or a page to go to.
struct DraftHotspot
{
    QString id;
    QList<HitPath> outlines; // non-zero rule, page units
    QString label;           // confirmed by the teacher; empty when none yet
    QString audio;           // bundle path of its recording, for a sound hotspot
    QString targetPageId;    // for a navigation hotspot
    // The catalog's rectangle as the page came with it, kept while the
    // outlines are the ones it came with (moved along with them); null for
    // a hotspot Studio made or reshaped.
    QRectF area;

    // The catalog's rectangle: area, else the outlines' bounds.
    QRectF rect() const;
    // What the outlines cover, whatever margin area adds.
    QRectF outlineBounds() const;
    bool operator==(const DraftHotspot &) const = default;
};

// The hotspots of one page in reading order, each edit a step of the undo
// stack: take a proposal, draw a free outline, merge, split, move, delete,
// reorder, relabel, give a recording or a target page.
class PageDraft : public QObject
{
    Q_OBJECT
public:
    explicit PageDraft(QObject *parent = nullptr);

    const QList<DraftHotspot> &hotspots() const { return m_hotspots; }
    // The page as it was saved: no step to undo.
    void load(QList<DraftHotspot> hotspots);
    QUndoStack *undoStack() { return &m_undo; }

    // Each returns false, and changes nothing, for indices out of range or
    // an edit that would change nothing.
    bool take(const DraftHotspot &hotspot, int at = -1); // a proposal, or a free outline
    bool remove(int index);
    bool moveBy(int index, QPointF by);
    bool reorder(int from, int to);
    bool merge(QList<int> indices);                        // into the first in reading order
    bool split(int index, const QList<QList<HitPath>> &pieces); // one hotspot a piece
    bool setLabel(int index, const QString &label);
    bool setAudio(int index, const QString &audio);
    // One step: the recordings, in order, to the sound hotspots (those with
    // no target page) in reading order, as far as either list goes.
    bool giveRecordings(const QStringList &audio);
    bool setTargetPage(int index, const QString &pageId);

signals:
    void changed();

private:
    friend class DraftStep;
    bool apply(const QString &name, QList<DraftHotspot> after);
    bool changeOne(int index, const QString &name, const std::function<void(DraftHotspot &)> &change);
    void restore(const QList<DraftHotspot> &hotspots);

    QList<DraftHotspot> m_hotspots;
    QUndoStack m_undo;
};
