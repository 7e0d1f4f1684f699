#include "pagegeometry.h"
#include "pointergestures.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

// Viewport sizes, the page's scale and where hotspots land; and the
// suppression of taps that belong to a pinch.
class TestPageGeometry : public QObject
{
    Q_OBJECT
private slots:
    void viewport_data()
    {
        const double unbounded = std::numeric_limits<double>::infinity();
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QSizeF>("viewport");
        QTest::addColumn<double>("scale");
        QTest::newRow("lesson, clamped to 980") << false << 1200.0 << 700.0 << QSizeF(600, 300) << QSizeF(980, 490) << 980.0 / 600;
        QTest::newRow("lesson, narrower than 980") << false << 500.0 << 700.0 << QSizeF(100, 140) << QSizeF(500, 700) << 5.0;
        QTest::newRow("lesson, unbounded") << false << unbounded << 700.0 << QSizeF(490, 245) << QSizeF(980, 490) << 2.0;
        QTest::newRow("lesson, no width at all") << false << 0.0 << 700.0 << QSizeF(10, 20) << QSizeF(1, 2) << 0.1;
        QTest::newRow("fullscreen, wide band") << true << 1000.0 << 150.0 << QSizeF(600, 300) << QSizeF(1000, 150) << 0.5;
        QTest::newRow("fullscreen, tall") << true << 400.0 << 900.0 << QSizeF(200, 100) << QSizeF(400, 900) << 2.0;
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
        QVERIFY(std::isnan(PageGeometry::pageScale(viewport, page)));
    }

    // A hotspot at (60, 100), 30 × 20, on a 600 × 300 page shown 980 wide.
    void hotspotOnScreen()
    {
        const double scale = PageGeometry::pageScale(QSizeF(980, 490), QSizeF(600, 300));
        const QRectF box = PageGeometry::onScreen(QRectF(60, 100, 30, 20), scale);
        QCOMPARE(box.left(), 98.0);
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
        QTRY_VERIFY(!gestures.isMultiTouch());
    }

    void singleTapsAreNeverSuppressed()
    {
        PointerGestures gestures;
        QSignalSpy changes(&gestures, &PointerGestures::multiTouchChanged);
        for (int id : {7, 8, 9}) {
            gestures.pointerDown(id);
            QVERIFY(!gestures.isMultiTouch());
            gestures.pointerEnded(id);
        }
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
        gestures.pointerDown(3);
        QVERIFY(!gestures.isMultiTouch());
        QCoreApplication::processEvents();
        // Still down: the queued clear leaves it alone, and it stays single.
        QVERIFY(!gestures.isMultiTouch());
        gestures.pointerDown(4);
        QVERIFY(gestures.isMultiTouch());
    }
};

QTEST_GUILESS_MAIN(TestPageGeometry)
#include "tst_pagegeometry.moc"
