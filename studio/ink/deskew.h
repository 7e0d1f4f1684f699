#pragma once

#include "ink/inkmask.h"

#include <QImage>

// The angle, in degrees, by which a scan's text lines lean (clockwise on
// screen is positive), found within ±maxDegrees: the angle at which the
// ink's rows are sharpest, lines of ink parted by blank gaps.
double skewAngle(const InkMask &mask, double maxDegrees = 5.0);

// The page turned back by that angle about its centre, on white, at its
// own size: the page Studio keeps.
QImage straightened(const QImage &page, double skewDegrees);
// The scan's ink turned back the same way. Ink is found on the scan as it
// came, then turned: the corners a turned page leaves uncovered hold no
// ink, where thresholding the turned image would see an edge there.
InkMask straightened(const InkMask &mask, double skewDegrees);
