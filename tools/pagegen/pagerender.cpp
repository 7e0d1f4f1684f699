#include "pagegen/pagerender.h"

#include "pagegen/pagedescription.h"
#include "pagegen/pagelayout.h"

#include <QPainter>

QPainterPath painterPath(const Outline &outline)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QList<double> &v = outline.operands();
    qsizetype at = 0;
    for (const char letter : outline.letters()) {
        switch (letter) {
        case 'M':
            path.moveTo(v[at], v[at + 1]);
            at += 2;
            break;
        case 'L':
            path.lineTo(v[at], v[at + 1]);
            at += 2;
            break;
        case 'Q':
            path.quadTo(v[at], v[at + 1], v[at + 2], v[at + 3]);
            at += 4;
            break;
        case 'Z':
            path.closeSubpath();
            break;
        }
    }
    return path;
}

QImage renderPage(const PageDescription &description, const PageLayout &layout)
{
    QImage image(description.width * pageImageScale, description.height * pageImageScale, QImage::Format_RGB32);
    image.fill(description.background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pageImageScale, pageImageScale);
    painter.setPen(Qt::NoPen);
    for (const PlacedItem &item : layout.items)
        painter.fillPath(painterPath(item.outline), description.ink);
    for (const PageMark &mark : layout.marks) {
        painter.fillPath(painterPath(mark.disc), description.markColor);
        painter.fillPath(painterPath(mark.arrow), description.background);
    }
    painter.end();
    return image;
}
