// Draws the brand image: a gold Arabic letter above an open cream book on a
// teal field. Shapes are kept bold so the mark still reads at 38 px.
//
//   tarvela_brand_image OUT.png

#include "brand/demofont.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

constexpr int kSize = 1024;
const QColor kTealLight(0xFF1D948D);
const QColor kTeal(0xFF177E79);
const QColor kTealDeep(0xFF0F5E5A);
const QColor kCream(0xFFFFFDF8);
const QColor kCreamShade(0xFFEDE4D3);
const QColor kGold(0xFFF2CF78);

// One page of the open book; `side` is -1 for the left page, +1 for the right.
QPainterPath bookPage(qreal side)
{
    const qreal spine = 512 + side * 10;
    const qreal outer = 512 + side * 330;
    QPainterPath page;
    page.moveTo(spine, 628);
    page.quadTo(512 + side * 160, 566, outer, 606);
    page.lineTo(outer, 846);
    page.quadTo(512 + side * 160, 806, spine, 868);
    page.closeSubpath();
    return page;
}

QPainterPath bookCover()
{
    QPainterPath cover;
    cover.moveTo(512, 660);
    cover.lineTo(512 + 356, 632);
    cover.lineTo(512 + 356, 878);
    cover.quadTo(512 + 170, 840, 512, 904);
    cover.quadTo(512 - 170, 840, 512 - 356, 878);
    cover.lineTo(512 - 356, 632);
    cover.closeSubpath();
    return cover;
}

void drawBook(QPainter &p)
{
    p.fillPath(bookCover(), kTealDeep);
    for (const qreal side : {-1.0, 1.0}) {
        const QPainterPath page = bookPage(side);
        QLinearGradient paper(512, 0, 512 + side * 330, 0);
        paper.setColorAt(0.0, kCreamShade);
        paper.setColorAt(0.35, kCream);
        paper.setColorAt(1.0, kCream);
        p.fillPath(page, paper);
        // A few faint lines of text; they vanish when the mark is small.
        p.save();
        p.setClipPath(page);
        p.setPen(QPen(QColor::fromRgba(0x33177E79), 10, Qt::SolidLine, Qt::RoundCap));
        for (int line = 0; line < 4; ++line) {
            const qreal y = 672 + line * 40;
            const qreal inner = 512 + side * 70;
            const qreal far = 512 + side * 280;
            QPainterPath stroke;
            stroke.moveTo(inner, y + 8);
            stroke.quadTo(512 + side * 170, y - 14, far, y);
            p.drawPath(stroke);
        }
        p.restore();
    }
}

void drawLetter(QPainter &p, const QString &family)
{
    QFont font(family);
    font.setPixelSize(560);
    QPainterPath glyph;
    glyph.addText(0, 0, font, QStringLiteral("ب"));
    // Fit the ink, dot included, into the space above the book.
    const QRectF ink = glyph.boundingRect();
    const QRectF box(242, 160, 540, 370);
    const qreal scale = std::min(box.width() / ink.width(), box.height() / ink.height());
    QTransform place;
    place.translate(box.center().x(), box.center().y());
    place.scale(scale, scale);
    place.translate(-ink.center().x(), -ink.center().y());
    glyph = place.map(glyph);

    // A gold outline around the glyph thickens its strokes for small sizes.
    const QColor shadow = QColor::fromRgba(0x55093F3C);
    p.setPen(QPen(shadow, 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(shadow);
    p.drawPath(glyph.translated(0, 14));
    p.setPen(QPen(kGold, 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kGold);
    p.drawPath(glyph);
    p.setPen(Qt::NoPen);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvela_brand_image OUT.png\n");
        return 2;
    }
    const QString family = loadDemoArabicFamily();
    if (family.isEmpty())
        return 1;

    QImage image(kSize, kSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient field(0, 0, kSize, kSize);
    field.setColorAt(0.0, kTealLight);
    field.setColorAt(0.55, kTeal);
    field.setColorAt(1.0, kTealDeep);
    p.fillRect(image.rect(), field);
    // A soft light behind the letter gives the mark some depth.
    QRadialGradient glow(512, 360, 380);
    glow.setColorAt(0.0, QColor::fromRgba(0x40FFFDF8));
    glow.setColorAt(1.0, QColor::fromRgba(0x00FFFDF8));
    p.fillRect(image.rect(), glow);

    drawBook(p);
    drawLetter(p, family);
    p.end();

    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG", 0)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
