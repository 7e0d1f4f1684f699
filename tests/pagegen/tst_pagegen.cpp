// The page generator's shaping, tracing and painting, checked against the
// application's own catalog reader and hotspot shapes.

#include "catalog/catalog.h"
#include "failonexception.h"
#include "hotspot_path/hotspotpath.h"
#include "hotspot_path/hitpathbuilder.h"
#include "pagegen/pagedescription.h"
#include "pagegen/pagegenerror.h"
#include "pagegen/pagerender.h"
#include "pagegen/pagelayout.h"
#include "pagegen/pagewriter.h"
#include "pagegen/shapingfont.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <array>
#include <cmath>

namespace {

const QString naskh = QStringLiteral(NOTO_FONTS "/NotoNaskhArabic-Regular.ttf");
const QString sans = QStringLiteral(NOTO_FONTS "/NotoSansArabic-Regular.ttf");

QJsonObject item(const QString &text, const QString &id = {})
{
    QJsonObject o{{"text", text}, {"speak", text}};
    if (!id.isEmpty())
        o.insert("id", id);
    return o;
}

// A list of lines; QJsonArray{QJsonArray{...}} would copy the inner array.
QJsonArray lines(std::initializer_list<QJsonArray> each)
{
    QJsonArray out;
    for (const QJsonArray &line : each)
        out.append(line);
    return out;
}

QByteArray description(const QString &font, const QJsonArray &lines, const QJsonObject &extra = {})
{
    QJsonObject o{{"id", "page"}, {"title", "صفحة"}, {"width", 600}, {"height", 700}, {"font", font},
                  {"fontSize", 110}, {"lines", lines}, {"background", "#ffffff"}, {"ink", "#000000"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return QJsonDocument(o).toJson();
}

// The page as the application reads it, from the generator's own JSON.
LessonPage readBack(const PageDescription &d, const PageLayout &layout)
{
    const QByteArray catalog = R"({"sections": [{"id": "s", "lessons": [{"id": "l", "pages": [)"
        + pageObjectJson(d, layout) + "]}]}]}";
    return Catalog::fromJsonText(catalog).sections().at(0).lessons.at(0).pages.at(0);
}

// A hotspot's shape in page units, as the viewer hit-tests it: inside the
// outline and inside the rectangle.
struct HitShape
{
    QRectF rect;
    QPainterPath path;
    bool contains(QPointF p) const { return rect.contains(p) && path.contains(p - rect.topLeft()); }
};

template <typename Hotspot>
HitShape hitShape(const Hotspot &h)
{
    const QRectF rect(h.x, h.y, h.width, h.height);
    return {rect, hotspotPath(rect, h.hitPaths, 1.0)};
}

// The glyph outline's contours one by one, each as its own path.
QList<QPainterPath> contours(const HitPath &outline)
{
    QList<QPainterPath> out;
    const QPainterPath whole = outlinePath(QRectF(), outline, 1.0);
    for (const QPolygonF &polygon : whole.toSubpathPolygons()) {
        QPainterPath p;
        p.addPolygon(polygon);
        p.closeSubpath();
        out << p;
    }
    return out;
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The image pixel under a point given in page units.
QRgb pixelAt(const QImage &image, QPointF p)
{
    return image.pixel(int(std::floor(p.x() * pageImageScale)), int(std::floor(p.y() * pageImageScale)));
}

} // namespace

class TestPageGen : public QObject
{
    Q_OBJECT

private slots:
    void joinedFormsAndMarks_data();
    void joinedFormsAndMarks();
    void counterIsNotInsideTheShape_data();
    void counterIsNotInsideTheShape();
    void inkLiesInsideTheHotspots();
    void joinedItemsShareTheWordsShaping();
    void nextPagePointsLeft();
    void cubicsBecomeCloseQuadratics_data();
    void cubicsBecomeCloseQuadratics();
    void descriptionErrorsNameTheirPlace_data();
    void descriptionErrorsNameTheirPlace();
};

void TestPageGen::joinedFormsAndMarks_data()
{
    QTest::addColumn<QString>("font");
    QTest::newRow("naskh") << naskh;
    QTest::newRow("sans") << sans;
}

// Shaping picks the contextual form of each letter and keeps every mark
// (fatha, shadda, tanwin) as a glyph of its own.
void TestPageGen::joinedFormsAndMarks()
{
    QFETCH(QString, font);
    failOnException([&] {
        const ShapingFont shaper(font);
        const auto ids = [&](const QString &text) {
            QList<unsigned> ids;
            for (const ShapedGlyph &g : shaper.shapeArabic(text))
                ids << g.glyph;
            return ids;
        };
        // Visual order: the leftmost glyph, the end of the word, comes first.
        const QList<unsigned> isolated = ids(QStringLiteral("ب"));
        const QList<unsigned> word = ids(QStringLiteral("ببب"));
        QCOMPARE(isolated.size(), 1);
        QCOMPARE(word.size(), 3);
        const unsigned final = word[0], medial = word[1], initial = word[2];
        QCOMPARE(QSet<unsigned>({isolated[0], initial, medial, final}).size(), 4);

        // Fatha, shadda and tanwin (dammatan) on three letters: six glyphs,
        // three of them marks unlike any letter and unlike each other.
        const QList<unsigned> marked = ids(QStringLiteral("بَبّدٌ"));
        QCOMPARE(marked.size(), 6);
        const QList<unsigned> bare = ids(QStringLiteral("ببد"));
        QCOMPARE(bare.size(), 3);
        const QSet<unsigned> marks = QSet<unsigned>(marked.begin(), marked.end()) - QSet<unsigned>(bare.begin(), bare.end());
        QCOMPARE(marks.size(), 3);
        QVERIFY(!marks.contains(0));
    });
}

void TestPageGen::counterIsNotInsideTheShape_data()
{
    QTest::addColumn<QString>("font");
    QTest::newRow("naskh") << naskh;
    QTest::newRow("sans") << sans;
}

// The hole of ه: the application's shape leaves it out, while the ink
// around it is in, and the painted image agrees.
void TestPageGen::counterIsNotInsideTheShape()
{
    QFETCH(QString, font);
    failOnException([&] {
        const PageDescription d = readPageDescription(description(font, lines({{item("ه", "heh")}})), {});
        const ShapingFont shaper(d.fontFile);
        const PageLayout layout = layOutPage(d, shaper);
        QCOMPARE(layout.items.size(), 1);
        const PlacedItem &heh = layout.items[0];
        QCOMPARE(heh.glyphs.size(), 1);

        const LessonPage page = readBack(d, layout);
        QCOMPARE(page.soundHotspots.size(), 1);
        const HitShape shape = hitShape(page.soundHotspots[0]);
        for (const QPointF &p : controlPoints(heh.outline))
            QVERIFY2(shape.rect.contains(p), qPrintable(QStringLiteral("%1,%2 outside").arg(p.x()).arg(p.y())));

        // The counter is the contour that lies inside another one.
        const QList<QPainterPath> parts = contours(heh.outline);
        qsizetype outer = -1, inner = -1;
        for (qsizetype i = 0; i < parts.size(); ++i)
            for (qsizetype j = 0; j < parts.size(); ++j)
                if (i != j && parts[i].boundingRect().contains(parts[j].boundingRect()))
                    outer = i, inner = j;
        QVERIFY2(inner >= 0, "no counter found in the glyph");
        const QPointF hole = parts[inner].boundingRect().center();
        QVERIFY(parts[inner].contains(hole));

        // Ink: halfway between the counter's edge and the outer edge, leftwards.
        double x = hole.x();
        while (parts[inner].contains(QPointF(x, hole.y())))
            x -= 0.05;
        const double innerEdge = x;
        while (parts[outer].contains(QPointF(x, hole.y())))
            x -= 0.05;
        const QPointF ink((innerEdge + x) / 2, hole.y());
        QVERIFY(innerEdge - x > 2);

        QVERIFY(shape.contains(ink));
        QVERIFY(!shape.contains(hole));
        const QImage image = renderPage(d, layout);
        QVERIFY(isInk(pixelAt(image, ink)));
        QVERIFY(!isInk(pixelAt(image, hole)));
    });
}

// Every clearly inked pixel of the page touches some hotspot's shape, and a
// pixel well inside a word's shape is inked: ink and hotspots cannot
// disagree.
void TestPageGen::inkLiesInsideTheHotspots()
{
    failOnException([&] {
        const QJsonArray text = lines({
            {item("كَتَبَ"), item("وَلَدٌ")},
            {item("هُوَ"), item("مُحَمَّدٌ")},
            {QJsonObject{{"text", "قَلَمٌ"}, {"target", "other"}}, item("شَمْسٌ")},
        });
        const PageDescription d = readPageDescription(
            description(naskh, text, {{"fontSize", 80}, {"next", "n"}, {"previous", "p"}, {"markSize", 60}}), {});
        const ShapingFont shaper(d.fontFile);
        const PageLayout layout = layOutPage(d, shaper);
        const LessonPage page = readBack(d, layout);
        QCOMPARE(page.soundHotspots.size(), 5);
        QCOMPARE(page.navigationHotspots.size(), 3);

        QList<HitShape> sounds, all;
        for (const SoundHotspot &h : page.soundHotspots)
            sounds << hitShape(h);
        all = sounds;
        for (const NavigationHotspot &h : page.navigationHotspots)
            all << hitShape(h);
        const auto touches = [](const QList<HitShape> &shapes, QPointF p) {
            for (const HitShape &s : shapes)
                if (s.contains(p))
                    return true;
            return false;
        };

        const QImage image = renderPage(d, layout);
        const int s = pageImageScale;
        QCOMPARE(image.size(), QSize(d.width * s, d.height * s));
        int inked = 0, solid = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // A grid over the pixel square, its corners included, in
                // page units.
                std::array<QPointF, 16> samples;
                for (int i = 0; i <= 3; ++i)
                    for (int j = 0; j <= 3; ++j)
                        samples[4 * i + j] = QPointF((x + i / 3.0) / s, (y + j / 3.0) / s);
                // Antialiasing greys pixels the outline barely grazes; a
                // tenth of a pixel is enough to reach a sample.
                if (qGray(image.pixel(x, y)) < 230) {
                    ++inked;
                    QVERIFY2(std::any_of(samples.begin(), samples.end(), [&](QPointF p) { return touches(all, p); }),
                             qPrintable(QStringLiteral("ink (grey %3) at %1,%2 outside every hotspot")
                                            .arg(x)
                                            .arg(y)
                                            .arg(qGray(image.pixel(x, y)))));
                }
                if (std::all_of(samples.begin(), samples.end(), [&](QPointF p) { return touches(sounds, p); })) {
                    ++solid;
                    QVERIFY2(isInk(image.pixel(x, y)), qPrintable(QStringLiteral("no ink at %1,%2").arg(x).arg(y)));
                }
            }
        }
        QVERIFY(inked > 5000 * s * s);
        QVERIFY(solid > 2000 * s * s);
    });
}

// Items of one word are shaped together: the letters keep their joined
// forms, and each item gets exactly its own letters' glyphs.
void TestPageGen::joinedItemsShareTheWordsShaping()
{
    failOnException([&] {
        QJsonObject ka = item("كَ", "ka"), ta = item("تَ", "ta");
        ka.insert("join", true);
        ta.insert("join", true);
        const PageDescription split = readPageDescription(description(naskh, lines({{ka, ta, item("بَ", "ba")}})), {});
        const PageDescription whole = readPageDescription(description(naskh, lines({{item("كَتَبَ")}})), {});
        const ShapingFont shaper(naskh);
        const PageLayout splitLayout = layOutPage(split, shaper);
        const PageLayout wholeLayout = layOutPage(whole, shaper);
        QCOMPARE(splitLayout.items.size(), 3);

        QList<unsigned> splitGlyphs;
        // Visual order is left to right, so the last item (بَ) is leftmost.
        for (qsizetype i = splitLayout.items.size() - 1; i >= 0; --i) {
            QCOMPARE(splitLayout.items[i].glyphs.size(), 2); // a letter and its fatha
            for (const PlacedGlyph &g : splitLayout.items[i].glyphs)
                splitGlyphs << g.glyph;
        }
        QList<unsigned> wholeGlyphs;
        for (const PlacedGlyph &g : wholeLayout.items[0].glyphs)
            wholeGlyphs << g.glyph;
        QCOMPARE(splitGlyphs, wholeGlyphs);
        // Right to left: the first item lies right of the second.
        QVERIFY(controlBounds(splitLayout.items[0].outline).center().x()
                > controlBounds(splitLayout.items[1].outline).center().x());
    });
}

// In an Arabic book the next page is to the left: its mark sits on the
// left and its arrow head points left.
void TestPageGen::nextPagePointsLeft()
{
    failOnException([&] {
        const PageDescription d = readPageDescription(
            description(naskh, lines({{item("بَ")}}), {{"next", "after"}, {"previous", "before"}, {"markSize", 80}}),
            {});
        const ShapingFont shaper(naskh);
        const PageLayout layout = layOutPage(d, shaper);
        const QImage image = renderPage(d, layout);
        QCOMPARE(layout.marks.size(), 2);
        for (const PageMark &mark : layout.marks) {
            const bool next = mark.targetPageId == u"after";
            QCOMPARE(mark.pointsLeft, next);
            QCOMPARE(mark.rect.center().x() < d.width / 2.0, next);
            // Away from the shaft, background-coloured pixels are the arrow head.
            const QRectF disc = controlBounds(mark.disc);
            const double r = disc.width() / 2;
            const int s = pageImageScale;
            double sum = 0;
            int count = 0;
            for (int y = int(disc.top() * s); y < disc.bottom() * s; ++y) {
                for (int x = int(disc.left() * s); x < disc.right() * s; ++x) {
                    const QPointF p((x + 0.5) / s - disc.center().x(), (y + 0.5) / s - disc.center().y());
                    if (std::hypot(p.x(), p.y()) < r - 2 && std::abs(p.y()) > 0.25 * r
                        && image.pixel(x, y) == qRgb(255, 255, 255)) {
                        sum += p.x();
                        ++count;
                    }
                }
            }
            QVERIFY(count > 20 * s * s);
            QCOMPARE(sum / count < -0.05 * r, next);
            QCOMPARE(sum / count > 0.05 * r, !next);
        }
    });
}

void TestPageGen::cubicsBecomeCloseQuadratics_data()
{
    QTest::addColumn<QList<QPointF>>("cubic");
    QTest::newRow("gentle arc") << QList<QPointF>{{0, 0}, {10, 20}, {30, 20}, {40, 0}};
    QTest::newRow("s curve") << QList<QPointF>{{0, 0}, {200, 300}, {-100, 300}, {100, 0}};
    QTest::newRow("near cusp") << QList<QPointF>{{0, 0}, {300, 100}, {-200, 100}, {100, 0}};
    QTest::newRow("straight") << QList<QPointF>{{5, 5}, {15, 15}, {25, 25}, {35, 35}};
    QTest::newRow("large font units") << QList<QPointF>{{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}};
}

// A cubic and its quadratics stay within the tolerance of each other, in
// both directions.
void TestPageGen::cubicsBecomeCloseQuadratics()
{
    QFETCH(QList<QPointF>, cubic);
    const double tolerance = 0.1;
    HitPathBuilder builder;
    builder.moveTo(cubic[0]);
    builder.cubicTo(cubic[1], cubic[2], cubic[3], tolerance);
    QCOMPARE(builder.currentPoint(), cubic[3]);
    const HitPath outline = builder.path();
    QCOMPARE(outline.letters().count('Q'), outline.letters().size() - 1);

    const auto cubicAt = [&](double t) {
        const double u = 1 - t;
        return u * u * u * cubic[0] + 3 * u * u * t * cubic[1] + 3 * u * t * t * cubic[2] + t * t * t * cubic[3];
    };
    QList<QPointF> onQuads;
    const QList<QPointF> points = controlPoints(outline);
    for (qsizetype q = 1; q + 1 < points.size(); q += 2)
        for (int i = 0; i <= 200; ++i) {
            const double t = i / 200.0, u = 1 - t;
            onQuads << u * u * points[q - 1] + 2 * u * t * points[q] + t * t * points[q + 1];
        }
    QList<QPointF> onCubic;
    for (int i = 0; i <= 2000; ++i)
        onCubic << cubicAt(i / 2000.0);
    // The farthest any point of one curve lies from the other, drawn as a
    // fine polyline.
    const auto farthest = [](const QList<QPointF> &from, const QList<QPointF> &to) {
        double worst = 0;
        for (const QPointF &p : from) {
            double best = 1e300;
            for (qsizetype i = 1; i < to.size(); ++i) {
                const QPointF a = to[i - 1], ab = to[i] - a;
                const double len2 = QPointF::dotProduct(ab, ab);
                const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
                const QPointF d = p - (a + t * ab);
                best = std::min(best, std::hypot(d.x(), d.y()));
            }
            worst = std::max(worst, best);
        }
        return worst;
    };
    const double slack = 0.005;
    QVERIFY2(farthest(onQuads, onCubic) <= tolerance + slack, qPrintable(QString::number(farthest(onQuads, onCubic))));
    QVERIFY2(farthest(onCubic, onQuads) <= tolerance + slack, qPrintable(QString::number(farthest(onCubic, onQuads))));
}

// Cases the page description fuzz target caught: every error leads the
// author to its place.
void TestPageGen::descriptionErrorsNameTheirPlace_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    const QJsonArray oneLine = lines({QJsonArray{item(QStringLiteral("ب"))}});
    QTest::newRow("width not whole") << description(naskh, oneLine, {{"width", 600.5}})
                                     << QStringLiteral("\"width\": must be a whole number of page units");
    QTest::newRow("height not whole") << description(naskh, oneLine, {{"height", 16.25}})
                                      << QStringLiteral("\"height\": must be a whole number of page units");
    QTest::newRow("font path with a NUL") << description(naskh, oneLine, {{"font", QStringLiteral("a") + QChar(u'\0') + QStringLiteral(".ttf")}})
                                          << QStringLiteral("\"font\": must not contain a NUL character");
}

void TestPageGen::descriptionErrorsNameTheirPlace()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    failOnException([&] {
        try {
            readPageDescription(json, QDir::tempPath());
            QFAIL("the description was read");
        } catch (const PageGenError &error) {
            QCOMPARE(error.message(), message);
        }
    });
}

QTEST_GUILESS_MAIN(TestPageGen)
#include "tst_pagegen.moc"
