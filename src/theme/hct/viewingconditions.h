#pragma once

#include "theme/hct/colorutils.h"

namespace material {

// CAM16 viewing conditions. HCT always uses the defaults: D65 white, an
// adapting luminance of 200/pi * Y(L*50) / 100, a mid-grey background and an
// average surround.
struct ViewingConditions {
    double n;
    double aw;
    double nbb;
    double ncb;
    double c;
    double nc;
    Vec3 rgbD;
    double fl;
    double fLRoot;
    double z;

    static const ViewingConditions &defaults();
};

} // namespace material
