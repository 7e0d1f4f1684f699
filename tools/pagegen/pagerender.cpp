/*
 * Paints a finished layout into an image, filling the same outlines that are written out as
 * hotspots. Painter coordinates are page units throughout.
 */
#include "pagegen/pagerender.h"

#include "hotspot_path/hotspotpath.h"
#include "pagegen/pagedescription.h"
#include "pagegen/pagelayout.h"

#include <QPainter>

namespace {

// In page units: the application's own reading of the outline, unmoved.
QPainterPath pagePath(const HitPath &outline)
{
    return outlinePath(QRectF(), outline, 1.0);
}

} // namespace

QImage renderPage(const PageDescription &description, const PageLayout &layout)
{
    // A page of 400 by 600 units gives an image of 1200 by 1800 pixels.
    QImage image(description.width * pageImageScale, description.height * pageImageScale, QImage::Format_RGB32);
    image.fill(description.background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pageImageScale, pageImageScale);
    painter.setPen(Qt::NoPen);
    for (const PlacedItem &item : layout.items)
        painter.fillPath(pagePath(item.outline), description.ink);
    // The order matters: the arrow must follow its disc, which would otherwise cover it.
    for (const PageMark &mark : layout.marks) {
        painter.fillPath(pagePath(mark.disc), description.markColor);
        painter.fillPath(pagePath(mark.arrow), description.background);
    }
    // Painting must end before the image is returned, as the painter still refers to it.
    painter.end();
    return image;
}
