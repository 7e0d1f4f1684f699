#pragma once

#include "coursemodel.h"

#include <QString>

// Search folding: lower case, Arabic marks removed, the three hamza/madda
// alef forms folded to the plain alef, white space trimmed at both ends.
QString normalize(const QString &text);

// Whether a lesson's title or summary, in any language the catalog gives,
// contains the already normalised query. An empty query matches everything.
bool lessonMatches(const Lesson &lesson, const QString &normalizedQuery);
