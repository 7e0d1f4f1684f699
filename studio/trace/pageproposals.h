#pragma once

#include "catalog/coursemodel.h"
#include "ink/inkgroups.h"

#include <QImage>
#include <QList>
#include <QRectF>

// What Studio proposes for a scanned page at one grain: the page turned
// straight, and each group of its ink with its traced outline, in reading
// order.

struct Proposal
{
    QRectF rect;      // page units
    HitPath outline;  // page units, non-zero rule
};

struct PageProposals
{
    QImage page;           // the scan turned straight: the page image Studio keeps
    double skewDegrees = 0;
    InkParts ink;          // of the straight page, for merging and splitting later
    std::vector<InkGroup> groups;
    QList<Proposal> proposals; // one a group
    QString problem;       // a page with no ink to trace
};

enum class Straighten { Yes, No };

// The whole automatic path: threshold, skew, pieces, groups, outlines.
// A page unit is pixelsPerUnit pixels of the scan. A page Studio already
// keeps was turned straight when it came in: Straighten::No leaves it be,
// so the proposals lie exactly on it.
PageProposals proposeHotspots(const QImage &scan, InkGrain grain, double pixelsPerUnit = 1.0,
                              Straighten straighten = Straighten::Yes);
