#pragma once

#include <QtGui/qrgb.h>

namespace material {

// The CAM16 appearance of an sRGB colour under the default viewing
// conditions; HCT needs only its hue, chroma and lightness J.
struct Cam16 {
    double hue;
    double chroma;
    double j;

    static Cam16 fromInt(QRgb argb);
};

} // namespace material
