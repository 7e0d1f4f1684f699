/*
 * Checks hotspotPath, which turns a rectangle in page units, optional outlines and a scale into a
 * QPainterPath whose origin is the rectangle's top-left corner. The data-driven tests probe points
 * inside and outside the shape, the mapping of single points and the fill rule. Outlines are built
 * with the helpers from outlines.h in page units, while the results are expected in screen units.
 */
#include "hotspot_path/hotspotpath.h"
#include "outlines.h"

#include <QtTest>

using namespace Outlines;
using Rule = HitPath::FillRule;

// QTest keeps column values as meta types, so the optional list has to be declared as one.
Q_DECLARE_METATYPE(std::optional<QList<HitPath>>)

class TestHotspotPath : public QObject
{
    Q_OBJECT
private slots:
    // Which screen points are inside the shape of a hotspot at (100, 50),
    // 40 × 40 page units, drawn at scale 2 (so 80 × 80 on screen).
    void containment_data()
    {
        // Three states matter here: no value, an empty list, and a list with outlines.
        QTest::addColumn<std::optional<QList<HitPath>>>("hitPaths");
        // Points are on screen, measured from the hotspot's corner: page point (105, 55) is ((105
        // - 100) · 2, (55 - 50) · 2) = (10, 10).
        QTest::addColumn<QList<QPointF>>("inside");
        QTest::addColumn<QList<QPointF>>("outside");

        QTest::newRow("no outlines: the whole rectangle")
            << std::optional<QList<HitPath>>() << QList<QPointF>{{1, 1}, {79, 79}, {40, 40}}
            << QList<QPointF>{{-1, 40}, {81, 40}, {40, 81}};
        // The same three points as in the row above, except that (1, 1) to (79, 79) must now all
        // miss.
        QTest::newRow("empty list: nothing")
            << std::optional<QList<HitPath>>(QList<HitPath>{}) << QList<QPointF>{}
            << QList<QPointF>{{1, 1}, {40, 40}, {79, 79}};
        // Outer 100..140 and inner 110..130, both clockwise.
        QTest::newRow("even-odd leaves the inner contour a hole")
            << std::optional<QList<HitPath>>(QList<HitPath>{
                   contours(Rule::EvenOdd, {square(100, 50, 40, true), square(110, 60, 20, true)})})
            << QList<QPointF>{{10, 10}, {70, 70}} << QList<QPointF>{{40, 40}, {30, 30}};
        // Around (40, 40) both contours turn the same way, so the winding number is 2 and the
        // point counts as inside.
        QTest::newRow("non-zero fills it when both run the same way")
            << std::optional<QList<HitPath>>(QList<HitPath>{
                   contours(Rule::NonZero, {square(100, 50, 40, true), square(110, 60, 20, true)})})
            << QList<QPointF>{{10, 10}, {40, 40}, {30, 30}} << QList<QPointF>{};
        // Here the two turns cancel to 0 at (40, 40), which leaves the hole open.
        QTest::newRow("non-zero keeps a hole that runs the other way")
            << std::optional<QList<HitPath>>(QList<HitPath>{
                   contours(Rule::NonZero, {square(100, 50, 40, true), square(110, 60, 20, false)})})
            << QList<QPointF>{{10, 10}} << QList<QPointF>{{40, 40}};
        // Two 10-unit squares at the left and right edges: their union.
        QTest::newRow("union of two outlines")
            << std::optional<QList<HitPath>>(QList<HitPath>{contours(Rule::NonZero, {square(100, 50, 10, true)}),
                                                          contours(Rule::EvenOdd, {square(130, 80, 10, true)})})
            << QList<QPointF>{{10, 10}, {70, 70}} << QList<QPointF>{{40, 40}, {70, 10}};
        // The small square covers only 0..10 on screen. Putting all contours into one path with
        // the non-zero rule would fill the hole at (40, 40), so each outline must keep its own
        // rule until the shapes are united.
        QTest::newRow("union keeps an even-odd hole of the first outline")
            << std::optional<QList<HitPath>>(QList<HitPath>{
                   contours(Rule::EvenOdd, {square(100, 50, 40, true), square(110, 60, 20, true)}),
                   contours(Rule::NonZero, {square(100, 50, 5, true)})})
            << QList<QPointF>{{4, 4}, {70, 70}} << QList<QPointF>{{40, 40}};
        // On screen the squares span 0..60 and 20..80. Putting both into one even-odd path would
        // count (40, 40) twice and turn the overlap into a hole; (75, 5) lies in neither square.
        QTest::newRow("overlapping outlines: a point in both is inside")
            << std::optional<QList<HitPath>>(QList<HitPath>{contours(Rule::EvenOdd, {square(100, 50, 30, true)}),
                                                          contours(Rule::EvenOdd, {square(110, 60, 30, true)})})
            << QList<QPointF>{{40, 40}, {5, 5}, {75, 75}} << QList<QPointF>{{75, 5}};
        // A quadratic bulge above the chord from (100, 90) to (140, 90).
        QTest::newRow("quadratic segment")
            << std::optional<QList<HitPath>>(QList<HitPath>{outline(
                   Rule::NonZero, {{'M', {100, 90}}, {'Q', {120, 50, 140, 90}}, {'Z', {}}})})
            << QList<QPointF>{{40, 70}} << QList<QPointF>{{4, 4}, {76, 4}};
    }
    void containment()
    {
        QFETCH(std::optional<QList<HitPath>>, hitPaths);
        QFETCH(QList<QPointF>, inside);
        QFETCH(QList<QPointF>, outside);
        const QPainterPath shape = hotspotPath(QRectF(100, 50, 40, 40), hitPaths, 2);
        // The first failing point ends the row, so the message names its coordinates.
        for (const QPointF &point : inside)
            QVERIFY2(shape.contains(point), qPrintable(QStringLiteral("(%1, %2) should be inside").arg(point.x()).arg(point.y())));
        for (const QPointF &point : outside)
            QVERIFY2(!shape.contains(point), qPrintable(QStringLiteral("(%1, %2) should be outside").arg(point.x()).arg(point.y())));
    }

    // The size scales to 25 · 1.5 = 37.5 by 10 · 1.5 = 15, and the position (12, 30) drops out.
    void absentOutlinesGiveTheScaledRectangle()
    {
        const QPainterPath shape = hotspotPath(QRectF(12, 30, 25, 10), std::nullopt, 1.5);
        QCOMPARE(shape.boundingRect(), QRectF(0, 0, 37.5, 15));
    }

    // An empty list means that nothing can be hit, unlike std::nullopt, which stands for the whole
    // rectangle.
    void emptyListIsNotTheRectangle()
    {
        const QPainterPath shape = hotspotPath(QRectF(12, 30, 25, 10), QList<HitPath>{}, 1);
        QVERIFY(shape.isEmpty());
    }

    // Corners map to the target's corners; a point 10 units right of the
    // left edge lies 10·scale right of the target's left edge.
    void mapping_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("page");
        QTest::addColumn<QPointF>("screen");
        QTest::newRow("top-left corner") << 3.0 << QPointF(100, 50) << QPointF(0, 0);
        // (140 - 100) · 3 = 120 and (90 - 50) · 3 = 120.
        QTest::newRow("bottom-right corner") << 3.0 << QPointF(140, 90) << QPointF(120, 120);
        QTest::newRow("10 right at scale 2") << 2.0 << QPointF(110, 50) << QPointF(20, 0);
        // Points are not clamped to the rectangle: 95 - 100 = -5 and 100 - 50 = 50 come through
        // unchanged at scale 1.
        QTest::newRow("beyond the rectangle stays beyond") << 1.0 << QPointF(95, 100) << QPointF(-5, 50);
    }
    void mapping()
    {
        QFETCH(double, scale);
        QFETCH(QPointF, page);
        QFETCH(QPointF, screen);
        // The page point is the outline's starting point, so it can be read back as element 0 of
        // the path. The line to (120, 70) only gives the outline a second point.
        const QPainterPath shape = hotspotPath(
            QRectF(100, 50, 40, 40),
            QList<HitPath>{outline(Rule::EvenOdd, {{'M', {page.x(), page.y()}}, {'L', {120, 70}}, {'Z', {}}})}, scale);
        QCOMPARE(shape.elementAt(0).type, QPainterPath::MoveToElement);
        QCOMPARE(QPointF(shape.elementAt(0)), screen);
    }

    // A lone square is filled alike under both rules, so probing points could not tell them apart;
    // the path's fill rule is compared directly.
    void fillRuleOfASingleOutlineIsKept_data()
    {
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<Qt::FillRule>("expected");
        QTest::newRow("evenOdd") << Rule::EvenOdd << Qt::OddEvenFill;
        QTest::newRow("nonZero") << Rule::NonZero << Qt::WindingFill;
    }
    void fillRuleOfASingleOutlineIsKept()
    {
        QFETCH(Rule, rule);
        QFETCH(Qt::FillRule, expected);
        const QPainterPath shape = hotspotPath(QRectF(0, 0, 10, 10), QList<HitPath>{contours(rule, {square(0, 0, 10, true)})}, 1);
        QCOMPARE(shape.fillRule(), expected);
    }
};

// No application object is created; QPainterPath works without one.
QTEST_APPLESS_MAIN(TestHotspotPath)
#include "tst_hotspotpath.moc"
