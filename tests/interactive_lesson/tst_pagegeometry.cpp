/*
 * Checks the arithmetic behind the page view without opening a window. The viewport tests feed the
 * computed size straight into the scale, as the two belong together. The transform tests set a
 * viewport size first, because the limits for zoom and pan follow from it. The gesture tests
 * depend on the event loop: the multi-touch flag is cleared by a queued call, so it matters
 * whether events run between two steps.
 */
#include "interactive_lesson/pagegeometry.h"
#include "interactive_lesson/pagetransform.h"
#include "interactive_lesson/pointergestures.h"
#include "interactive_lesson/readingorder.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

// Viewport sizes, the page's scale and where hotspots land; zoom and pan;
// the keyboard's reading order; and the suppression of taps that belong to
// a pinch.
class TestPageGeometry : public QObject
{
    Q_OBJECT
private slots:
    // In the lesson the width is held between 1 and 980 and the height follows the page's
    // proportions, capped by the height available, though that cap does not fall below 160.
    // Fullscreen takes the whole area as it is. The scale is the smaller of the two ratios of
    // viewport to page, so the page fits whole.
    void viewport_data()
    {
        const double unbounded = std::numeric_limits<double>::infinity();
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QSizeF>("viewport");
        QTest::addColumn<double>("scale");
        // 980 × 300 / 600 = 490, which is under the 700 available, so the height needs no cap.
        QTest::newRow("lesson, clamped to 980") << false << 1200.0 << 700.0 << QSizeF(600, 300) << QSizeF(980, 490) << 980.0 / 600;
        QTest::newRow("lesson, narrower than 980") << false << 500.0 << 700.0 << QSizeF(100, 140) << QSizeF(500, 700) << 5.0;
        // An infinite width is allowed and ends at the same limit of 980.
        QTest::newRow("lesson, unbounded") << false << unbounded << 700.0 << QSizeF(490, 245) << QSizeF(980, 490) << 2.0;
        // A portrait page on a laptop: the box keeps the width rule, takes
        // the height left, and the page is fitted inside it, whole.
        QTest::newRow("lesson, portrait capped by the height") << false << 1100.0 << 560.0 << QSizeF(760, 1000)
                                                               << QSizeF(980, 560) << 0.56;
        QTest::newRow("lesson, landscape under the height") << false << 736.0 << 560.0 << QSizeF(1000, 500)
                                                            << QSizeF(736, 368) << 0.736;
        // Only 40 is available, but the cap stays at 160; the scale is 160 / 1000.
        QTest::newRow("lesson, tiny window keeps a usable page") << false << 352.0 << 40.0 << QSizeF(760, 1000)
                                                                 << QSizeF(352, 160) << 0.16;
        // The least height is a floor for the cap and not for the page: 400 × 100 / 1000 = 40
        // stays 40.
        QTest::newRow("lesson, short page in a tiny window") << false << 400.0 << 40.0 << QSizeF(1000, 100)
                                                             << QSizeF(400, 40) << 0.4;
        // Zero width is raised to 1, which gives a height of 20 / 10 = 2 and avoids an empty
        // viewport.
        QTest::newRow("lesson, no width at all") << false << 0.0 << 700.0 << QSizeF(10, 20) << QSizeF(1, 2) << 0.1;
        // The height decides: 150 / 300 = 0.5 against 1000 / 600. In the next row the width does,
        // with 400 / 200 = 2 against 9.
        QTest::newRow("fullscreen, wide band") << true << 1000.0 << 150.0 << QSizeF(600, 300) << QSizeF(1000, 150) << 0.5;
        QTest::newRow("fullscreen, tall") << true << 400.0 << 900.0 << QSizeF(200, 100) << QSizeF(400, 900) << 2.0;
        QTest::newRow("fullscreen, portrait page") << true << 1280.0 << 700.0 << QSizeF(760, 1000) << QSizeF(1280, 700) << 0.7;
    }
    void viewport()
    {
        QFETCH(bool, fullscreen);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QSizeF, page);
        QFETCH(QSizeF, viewport);
        QFETCH(double, scale);
        const QSizeF size = PageGeometry::viewportSize(fullscreen, width, height, page);
        QCOMPARE(size, viewport);
        QCOMPARE(PageGeometry::pageScale(size, page), scale);
    }

    void pageWithoutSizeHasNoScale()
    {
        const QSizeF page(0, 0);
        const QSizeF viewport = PageGeometry::viewportSize(false, 1200, 700, page);
        QCOMPARE(viewport.width(), 980.0);
        // NaN equals nothing, itself included, so it needs isnan and not a comparison. Callers
        // have to expect it for a page without a size.
        QVERIFY(std::isnan(PageGeometry::pageScale(viewport, page)));
    }

    // A hotspot at (60, 100), 30 × 20, on a 600 × 300 page shown 980 wide.
    void hotspotOnScreen()
    {
        // 980 / 600 is about 1.6333, so left is 60 × 1.6333 = 98 and right is 90 × 1.6333 = 147.
        const double scale = PageGeometry::pageScale(QSizeF(980, 490), QSizeF(600, 300));
        const QRectF box = PageGeometry::onScreen(QRectF(60, 100, 30, 20), scale);
        QCOMPARE(box.left(), 98.0);
        // 100 × 1.6333 has no exact value in a double, hence a tolerance here and for the bottom.
        QVERIFY(qAbs(box.top() - 163.333) < 0.001);
        QCOMPARE(box.right(), 147.0);
        QVERIFY(qAbs(box.bottom() - 196.0) < 1e-9);
    }

    void pinchSuppressesItsTaps()
    {
        PointerGestures gestures;
        gestures.pointerDown(1);
        QVERIFY(!gestures.isMultiTouch());
        gestures.pointerDown(2);
        QVERIFY(gestures.isMultiTouch());
        gestures.pointerEnded(2);
        gestures.pointerEnded(1);
        // A tap recognised on this last release still sees the pinch.
        QVERIFY(gestures.isMultiTouch());
        // The clear is queued by the last release and runs once the event loop turns, which this
        // waiting check allows.
        QTRY_VERIFY(!gestures.isMultiTouch());
    }

    void singleTapsAreNeverSuppressed()
    {
        PointerGestures gestures;
        QSignalSpy changes(&gestures, &PointerGestures::multiTouchChanged);
        // One finger after another, each lifted before the next goes down, so quick taps must not
        // add up to a pinch.
        for (int id : {7, 8, 9}) {
            gestures.pointerDown(id);
            QVERIFY(!gestures.isMultiTouch());
            gestures.pointerEnded(id);
        }
        // Gives a queued clear the chance to run; even that must not emit a change when the flag
        // was never set.
        QCoreApplication::processEvents();
        QCOMPARE(changes.size(), 0);
    }

    // A new gesture that starts before the old flag was cleared starts clean.
    void newGestureStartsClean()
    {
        PointerGestures gestures;
        gestures.pointerDown(1);
        gestures.pointerDown(2);
        gestures.pointerEnded(1);
        gestures.pointerEnded(2);
        // No events have run since the last release, so the clear is still queued. The flag must
        // be dropped by this first press itself.
        gestures.pointerDown(3);
        QVERIFY(!gestures.isMultiTouch());
        QCoreApplication::processEvents();
        // Still down: the queued clear leaves it alone, and it stays single.
        QVERIFY(!gestures.isMultiTouch());
        // The pointer 3 is still down, so this makes two at once and the flag has to come back.
        gestures.pointerDown(4);
        QVERIFY(gestures.isMultiTouch());
    }

    void zoomStaysWithinLimits_data()
    {
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<double>("zoom");
        // The limit applies after each factor: 0.5 is held at 1, and then 0.9 as well.
        QTest::newRow("never below the fitted page") << QList<double>{0.5, 0.9} << 1.0;
        // 3 × 3 would be 9 and is held at 5.
        QTest::newRow("never beyond five times") << QList<double>{3, 3} << 5.0;
        QTest::newRow("in, then out") << QList<double>{4, 0.5} << 2.0;
        // NaN, zero and negative factors leave the zoom of 2 as it was.
        QTest::newRow("nonsense ignored") << QList<double>{2, std::nan(""), 0, -1} << 2.0;
    }
    void zoomStaysWithinLimits()
    {
        QFETCH(QList<double>, factors);
        QFETCH(double, zoom);
        PageTransform transform;
        transform.setViewportSize(QSizeF(600, 300));
        for (double factor : factors)
            transform.zoomAbout(QPointF(100, 100), factor);
        QCOMPARE(transform.zoom(), zoom);
    }

    void zoomKeepsThePointUnderThePointer()
    {
        PageTransform transform;
        transform.setViewportSize(QSizeF(600, 300));
        const QPointF at(150, 90);
        // Taken before the zoom, as the content point that must still lie under the pointer
        // afterwards.
        const QPointF content = transform.toContent(at);
        // With the point at (150, 90) the offset becomes 150 - 3 × 150 = -300 across and 90 - 3 ×
        // 90 = -180 down, well inside the pan limits, so no clamping shifts the point.
        transform.zoomAbout(at, 3);
        QCOMPARE(transform.zoom(), 3.0);
        QCOMPARE(transform.toContent(at), content);
        // The matrix agrees with the mapping.
        QCOMPARE(transform.matrix().map(content), at);
    }

    void panNeverShowsBeyondThePage_data()
    {
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<bool>("moved");
        // Zoom 2 on 600 × 300: the offset runs from (-600, -300) to (0, 0).
        QTest::newRow("inside") << QPointF(-100, -50) << QPointF(-100, -50) << true;
        // The offset is already at 0, so the pan changes nothing and panBy() reports false. The
        // row below is cut short too, yet it did move and reports true.
        QTest::newRow("past the left edge") << QPointF(50, 0) << QPointF(0, 0) << false;
        QTest::newRow("past the right and bottom") << QPointF(-900, -400) << QPointF(-600, -300) << true;
    }
    void panNeverShowsBeyondThePage()
    {
        QFETCH(QPointF, pan);
        QFETCH(QPointF, offset);
        QFETCH(bool, moved);
        PageTransform transform;
        transform.setViewportSize(QSizeF(600, 300));
        // Zooming about the corner leaves the offset at (0, 0), so the expected offsets are the
        // pans themselves after clamping.
        transform.zoomAbout(QPointF(0, 0), 2);
        QCOMPARE(transform.panBy(pan), moved);
        QCOMPARE(transform.offset(), offset);
    }

    void fittedPageDoesNotPan()
    {
        PageTransform transform;
        transform.setViewportSize(QSizeF(600, 300));
        // At zoom 1 the page is as large as the viewport, and the range for the offset shrinks to
        // the single point (0, 0).
        QVERIFY(!transform.panBy(QPointF(-40, 10)));
        QVERIFY(transform.isIdentity());
    }

    void revealBringsARectangleIntoView()
    {
        PageTransform transform;
        transform.setViewportSize(QSizeF(600, 300));
        transform.zoomAbout(QPointF(0, 0), 4); // shows content (0,0)-(150,75)
        // Without a move the rectangle would be drawn at (1600, 800), 80 × 40 in size, far outside
        // the 600 × 300 viewport.
        transform.reveal(QRectF(400, 200, 20, 10));
        const QRectF shown = transform.matrix().mapRect(QRectF(400, 200, 20, 10));
        QVERIFY2(QRectF(0, 0, 600, 300).contains(shown), qPrintable(QString::number(shown.x())));
        // Already visible: nothing moves.
        const QPointF offset = transform.offset();
        // This rectangle lies inside the one just revealed, so it needs no move.
        transform.reveal(QRectF(410, 205, 2, 2));
        QCOMPARE(transform.offset(), offset);
    }

    void sizeChangeFitsOnlyWhileItIsTheLatest()
    {
        PageTransform transform;
        // The first size never asks for a fit.
        QVERIFY(!transform.setViewportSize(QSizeF(600, 300)));
        transform.zoomAbout(QPointF(0, 0), 3);
        // The same size again is no change, so no fit is asked for.
        QVERIFY(!transform.setViewportSize(QSizeF(600, 300)));
        // True asks the caller to fit the page later through resetIfStill(). The zoom of 3 stays
        // until then.
        QVERIFY(transform.setViewportSize(QSizeF(500, 250)));
        QVERIFY(transform.setViewportSize(QSizeF(400, 200)));
        // The fit of the older size comes too late and does nothing.
        transform.resetIfStill(QSizeF(500, 250));
        QCOMPARE(transform.zoom(), 3.0);
        // Matches the current size, so this fit is carried out.
        transform.resetIfStill(QSizeF(400, 200));
        QVERIFY(transform.isIdentity());
    }

    void arabicReadingOrder_data()
    {
        QTest::addColumn<QList<QRectF>>("rects");
        // The order holds indices into the input list, first to be read first.
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("one line, right to left")
            << QList<QRectF>{{0, 0, 10, 10}, {40, 0, 10, 10}, {20, 2, 10, 10}} << QList<int>{1, 2, 0};
        QTest::newRow("two lines, top first")
            << QList<QRectF>{{0, 50, 10, 10}, {30, 50, 10, 10}, {0, 0, 10, 10}, {30, 0, 10, 10}}
            << QList<int>{3, 2, 1, 0};
        QTest::newRow("a tall letter joins its line")
            << QList<QRectF>{{0, 10, 10, 10}, {20, 0, 10, 40}, {40, 12, 10, 10}} << QList<int>{2, 1, 0};
        QTest::newRow("empty") << QList<QRectF>{} << QList<int>{};
    }
    void arabicReadingOrder()
    {
        QFETCH(QList<QRectF>, rects);
        QFETCH(QList<int>, order);
        // The leading :: is needed because this test has the same name and would hide the
        // function.
        QCOMPARE(::arabicReadingOrder(rects), order);
    }
};

// No window is opened, so a plain QCoreApplication is enough; it still provides the event loop for
// the queued clears.
QTEST_GUILESS_MAIN(TestPageGeometry)
#include "tst_pagegeometry.moc"
