#pragma once

#include "ink/inkparts.h"

#include <QRect>

#include <vector>

// How finely the ink of a page is proposed as hotspots.
enum class InkGrain { Letters, Words, Lines };

// Ink parts that make one proposal.
struct InkGroup
{
    std::vector<int> parts; // indices into InkParts::parts
    QRect box;
};

// The page's ink grouped at the grain, in Arabic reading order: lines top
// to bottom, and right to left within a line. Dots and short-vowel marks
// (parts much smaller than the line's letters) belong to the letter under
// or over them. A letter is a connected piece of ink with its marks (joined
// letters are one piece); a word is the letters of a line that stand
// closer than a word space.
std::vector<InkGroup> groupInk(const InkParts &ink, InkGrain grain);
