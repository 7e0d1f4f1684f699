/*
 * Takes a scan to traced hotspot outlines: the ink mask gives the skew angle, the straightened
 * mask gives parts, and the groups made from them are traced one by one.
 */
#include "trace/pageproposals.h"

#include "hotspot_path/hotspotpath.h"
#include "ink/deskew.h"
#include "trace/inktrace.h"

namespace {

// Smaller pieces are paper grain and JPEG noise, not dots.
constexpr int speckPixels = 12;

} // namespace

PageProposals proposeHotspots(const QImage &scan, InkGrain grain, double pixelsPerUnit, Straighten straighten)
{
    PageProposals out;
    if (scan.isNull()) {
        out.problem = QStringLiteral("the page has no image");
        return out;
    }
    const InkMask seen = binarise(scan);
    out.skewDegrees = straighten == Straighten::Yes ? skewAngle(seen) : 0.0;
    const bool straight = out.skewDegrees == 0.0;
    out.page = straight ? scan : straightened(scan, out.skewDegrees);
    // The mask is turned by the same angle as the page image, so ink positions match out.page.
    out.ink = findInkParts(straight ? seen : straightened(seen, out.skewDegrees), speckPixels);
    if (out.ink.parts.empty()) {
        out.problem = QStringLiteral("the page shows no ink to trace");
        return out;
    }
    out.groups = groupInk(out.ink, grain);
    for (const InkGroup &group : out.groups) {
        const HitPath outline = traceGroup(out.ink, group, pixelsPerUnit);
        // Appended for every group, even with an empty outline, so proposals and groups share
        // indexes.
        out.proposals << Proposal{outlinePath(QRectF(), outline, 1.0).boundingRect(), outline};
    }
    return out;
}
