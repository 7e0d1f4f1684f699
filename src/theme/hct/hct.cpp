/*
 * Builds a colour from hue, chroma and tone by solving for an sRGB value first.
 */
#include "theme/hct/hct.h"

#include "theme/hct/cam16.h"
#include "theme/hct/colorutils.h"
#include "theme/hct/hctsolver.h"

namespace material {

Hct Hct::from(double hue, double chroma, double tone)
{
    return Hct(HctSolver::solveToInt(hue, chroma, tone));
}

Hct Hct::fromInt(QRgb argb)
{
    return Hct(argb);
}

Hct::Hct(QRgb argb)
    : m_argb(argb)
{
    // Read back from the actual colour, so chroma may be lower than requested from from().
    const Cam16 cam = Cam16::fromInt(argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = lstarFromArgb(argb);
}

} // namespace material
