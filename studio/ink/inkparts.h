#pragma once

#include "ink/inkmask.h"

#include <QRect>

#include <vector>

// One connected piece of ink (8-connected): a letter, a run of joined
// letters, a dot or a vowel mark.
struct InkPart
{
    QRect box;
    int pixels = 0;
};

struct InkParts
{
    int width = 0;
    int height = 0;
    // Per pixel the index of its part in `parts`, or -1.
    std::vector<int> labels;
    std::vector<InkPart> parts;
};

// The mask's connected pieces, in the order their first pixel is met
// (top to bottom, left to right). Pieces smaller than minPixels are dropped
// as speckle and their pixels labelled -1.
InkParts findInkParts(const InkMask &mask, int minPixels = 1);
