/*
 * Builds colours around one ARGB value: hue, chroma and tone are measured back from it, so from()
 * may hold slightly different numbers than requested.
 */
#include "hct.h"

#include "cam16.h"
#include "colorutils.h"
#include "hctsolver.h"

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
    const Cam16 cam = Cam16::fromInt(argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = lstarFromArgb(argb);
}

} // namespace material
