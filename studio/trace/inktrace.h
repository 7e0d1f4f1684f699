#pragma once

#include "catalog/coursemodel.h"
#include "ink/inkgroups.h"

// The outline of a group of ink parts, traced with Potrace, as the
// catalog's hit path in page units (a page unit is `pixelsPerUnit`
// pixels of the scan): the non-zero rule, each hole (the counter of ه, the
// eye of و) drawn the other way round from the ink around it, so that it
// stays outside the hotspot. Curves come out as quadratics within
// `tolerance` page units. Empty when the group has no ink.
HitPath traceGroup(const InkParts &ink, const InkGroup &group, double pixelsPerUnit = 1.0, double tolerance = 0.25);
