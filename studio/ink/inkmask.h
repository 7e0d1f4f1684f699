#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

// Which pixels of a scanned or photographed page are ink: one byte a
// pixel, 1 for ink.
struct InkMask
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;

    bool at(int x, int y) const { return ink[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0; }
};

// Adaptive threshold: a pixel is ink when it is darker than the mean of
// the square around it by more than `contrast` of that mean, so uneven
// light across a phone photo does not swallow a corner. The square's side
// is `window` pixels (odd; 0: a sixteenth of the page's shorter side).
// Pixels in flat areas (the whole square nearly one grey) are never ink.
InkMask binarise(const QImage &page, int window = 0, double contrast = 0.2);
