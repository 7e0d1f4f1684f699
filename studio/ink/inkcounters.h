#pragma once

#include "ink/inkgroups.h"

#include <QPoint>

#include <vector>

// The counters of a group's ink (the inside of ه, the eye of و): blank
// regions of its box that its ink closes in on every side, each given as
// its pixels two or more pixels away from that ink; regions with fewer
// than four such pixels are left out as gaps in the stroke.
std::vector<std::vector<QPoint>> inkCounters(const InkParts &ink, const InkGroup &group);
