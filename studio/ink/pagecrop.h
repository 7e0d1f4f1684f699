#pragma once

#include <QImage>
#include <QRect>

// Where the paper lies in a phone photo of a page (the sheet on a darker
// table) or a scan (the page inside grey scanner margins): the bounding
// box of the large bright region that holds the text, just inside the
// paper's shaded edge. A rotated sheet's corners stay inside the box.
// Only a side along which paper meets a darker surround in a sharp step
// is cropped: paper that runs off the image, or darkens smoothly under a
// shadow, is kept to the image's edge. When no paper can be told apart
// (a clean scan with no border, a blank or uniform image) or what is
// found is too small to be the page, the result is image.rect().
QRect paperBounds(const QImage &image);

// The image cut to paperBounds(), or the image itself when that is all of it.
QImage croppedToPaper(const QImage &image);
