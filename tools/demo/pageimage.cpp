// Draws one demo book page and reports where its words landed, so the
// catalog's hotspots can be placed around the ink that was really drawn.
//
//   tarvela_page_image < page.json > boxes.json
//
// Input: {"out": file, "width": w, "height": h, "heading": text,
//         "number": text, "words": [{"text", "cx", "cy", "size"}],
//         "link": {"text", "cx", "cy", "forward": bool} (optional)}
// Output: {"words": [box...], "link": box}, each box {"x","y","width","height"}
// in page pixels, rounded outwards to whole pixels.

#include "demofont.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>

namespace {

const QColor kPaper(0xFFFFFDF8);
const QColor kInk(0xFF21302F);
const QColor kTeal(0xFF177E79);
const QColor kFrame = QColor::fromRgba(0x40177E79);

// The glyph outlines of `text`, centred on (cx, cy) by their ink box.
QPainterPath centredText(const QString &text, const QFont &font, QPointF centre)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QPointF shift = centre - path.boundingRect().center();
    return path.translated(shift);
}

QJsonObject boxJson(const QRectF &rect)
{
    const QRect r = rect.toAlignedRect();
    return {{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

QFont arabicFont(const QString &family, qreal pixelSize)
{
    QFont font(family);
    font.setPixelSize(int(std::lround(pixelSize)));
    return font;
}

// A chevron pointing left or right, drawn as a path so no fallback font is
// needed for an arrow glyph.
QPainterPath chevron(QPointF tip, qreal size, bool pointsLeft)
{
    const qreal dx = pointsLeft ? size : -size;
    QPainterPath path;
    path.moveTo(tip.x() + dx, tip.y() - size);
    path.lineTo(tip);
    path.lineTo(tip.x() + dx, tip.y() + size);
    return path;
}

// The pill-shaped link to another page; returns its outer rectangle.
// Arabic reads right to left, so "forward" points left and sits on the left.
QRectF drawLink(QPainter &p, const QJsonObject &link, const QString &family)
{
    constexpr qreal padding = 34, arrowRoom = 46, height = 72;
    const bool forward = link["forward"].toBool();
    const QPointF centre(link["cx"].toDouble(), link["cy"].toDouble());
    QPainterPath label = centredText(link["text"].toString(), arabicFont(family, 34), centre);
    const qreal labelWidth = label.boundingRect().width();
    QRectF pill(0, 0, padding + labelWidth + arrowRoom + padding, height);
    pill.moveCenter(centre);
    const qreal labelLeft = forward ? pill.right() - padding - labelWidth : pill.left() + padding;
    label.translate(labelLeft - label.boundingRect().left(), 0);

    QPainterPath shape;
    shape.addRoundedRect(pill, height / 2, height / 2);
    p.fillPath(shape, kTeal);
    p.fillPath(label, kPaper);
    const QPointF tip = forward ? QPointF(pill.left() + 28, centre.y())
                                : QPointF(pill.right() - 28, centre.y());
    p.setPen(QPen(kPaper, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron(tip, 12, forward));
    p.setPen(Qt::NoPen);
    return pill;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 1;
    QJsonParseError error;
    const QJsonObject spec = QJsonDocument::fromJson(in.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError || spec.isEmpty()) {
        std::fprintf(stderr, "bad page description: %s\n", qPrintable(error.errorString()));
        return 2;
    }
    const QString family = loadDemoArabicFamily();
    if (family.isEmpty())
        return 1;

    const int width = spec["width"].toInt();
    const int height = spec["height"].toInt();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Frame and heading, as in a printed primer.
    p.setPen(QPen(kFrame, 4));
    p.drawRoundedRect(QRectF(28, 28, width - 56, height - 56), 28, 28);
    p.setPen(Qt::NoPen);
    const QPainterPath heading =
        centredText(spec["heading"].toString(), arabicFont(family, 46), QPointF(width / 2.0, 112));
    p.fillPath(heading, kTeal);
    p.fillRect(QRectF(width / 2.0 - 120, 170, 240, 4), kFrame);

    QJsonArray boxes;
    for (const QJsonValue &value : spec["words"].toArray()) {
        const QJsonObject word = value.toObject();
        const QPainterPath path = centredText(word["text"].toString(),
                                              arabicFont(family, word["size"].toDouble()),
                                              QPointF(word["cx"].toDouble(), word["cy"].toDouble()));
        p.fillPath(path, kInk);
        boxes.append(boxJson(path.boundingRect()));
    }

    QJsonObject result{{"words", boxes}};
    if (spec.contains("link"))
        result["link"] = boxJson(drawLink(p, spec["link"].toObject(), family));

    const QPainterPath number =
        centredText(spec["number"].toString(), arabicFont(family, 30), QPointF(width / 2.0, height - 70));
    p.fillPath(number, kTeal);
    p.end();

    const QString out = spec["out"].toString();
    if (!image.save(out, "PNG", 0)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::fputs(QJsonDocument(result).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    return 0;
}
