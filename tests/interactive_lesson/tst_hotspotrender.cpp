#include "hotspottarget.h"
#include "outlines.h"

#include <QQuickView>
#include <QSGRendererInterface>
#include <QtTest>

using namespace Outlines;
using Rule = HitPath::FillRule;

namespace {

// A ring on a white 200 × 200 view, at scale 2 with its corner at (20, 20):
// outer 0..80, hole 20..60 in page units, so the window sees the outer edge
// at 20 and 180 and the hole from 60 to 140.
HotspotTarget *ringTarget(QQuickView &view)
{
    view.setColor(Qt::white);
    view.resize(200, 200);
    auto *target = new HotspotTarget(view.contentItem());
    target->setPosition(QPointF(20, 20));
    target->setSize(QSizeF(160, 160));
    target->setPageRect(QRectF(0, 0, 80, 80));
    target->setPageScale(2);
    target->setHitPaths(QList<HitPath>{contours(Rule::EvenOdd, {square(0, 0, 80, true), square(20, 20, 40, true)})});
    return target;
}

} // namespace

// What the scene graph draws for a target, read back from an OpenGL window
// under a virtual display: the tint fills the shape and leaves its holes,
// the outline runs along its edge.
class TestHotspotRender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs a display with OpenGL (run under xvfb-run)");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    }

    void tintAndOutline()
    {
        QQuickView view;
        HotspotTarget *target = ringTarget(view);
        target->setColor(Qt::black);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const auto pixel = [&view](int x, int y) { return view.grabWindow().pixelColor(x, y); };
        // Nothing shows until highlighted.
        QCOMPARE(pixel(40, 40), QColor(Qt::white));

        target->setHighlighted(true);
        QTRY_VERIFY(pixel(40, 40) != QColor(Qt::white));
        QCOMPARE(pixel(100, 100), QColor(Qt::white)); // the hole
        QCOMPARE(pixel(10, 10), QColor(Qt::white));   // beside the target

        target->setHighlighted(false);
        target->setShowOutline(true);
        QTRY_VERIFY(pixel(40, 40) == QColor(Qt::white));
        // In the window: the outer edge at x = 20, the hole from 60 to 140.
        const QImage shot = view.grabWindow();
        const auto darkAround = [&shot](int x, int y) {
            for (int dx = -1; dx <= 1; ++dx)
                if (shot.pixelColor(x + dx, y).lightness() < 200)
                    return true;
            return false;
        };
        QVERIFY(darkAround(20, 100));
        QVERIFY(darkAround(60, 100));
        QVERIFY(!darkAround(40, 100));
        QVERIFY(!darkAround(100, 100));
    }

    // With the keyboard focus the ring follows the outline, around the hole
    // too, in the focus colour; it goes with the focus.
    void focusRingFollowsTheOutline()
    {
        QQuickView view;
        HotspotTarget *target = ringTarget(view);
        target->setFocusColor(Qt::red);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto redAround = [&view](int x, int y) {
            const QImage shot = view.grabWindow();
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor color = shot.pixelColor(x + dx, y);
                if (color.red() > 200 && color.green() < 100)
                    return true;
            }
            return false;
        };
        QVERIFY(!redAround(20, 100));
        target->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(redAround(20, 100));
        QVERIFY(redAround(60, 100)); // the hole's edge
        QVERIFY(!redAround(40, 100));
        target->setFocus(false);
        QTRY_VERIFY(!redAround(20, 100));
    }

    // An empty outline list draws nothing, lit or outlined, and does not
    // trip the triangulator.
    void emptyShapeDrawsNothing()
    {
        QQuickView view;
        view.setColor(Qt::white);
        view.resize(120, 120);
        auto *target = new HotspotTarget(view.contentItem());
        target->setSize(QSizeF(100, 100));
        target->setPageRect(QRectF(0, 0, 100, 100));
        target->setHitPaths(QList<HitPath>{});
        target->setColor(Qt::black);
        target->setHighlighted(true);
        target->setShowOutline(true);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage shot = view.grabWindow();
        for (const QPoint point : {QPoint(0, 0), QPoint(50, 50), QPoint(99, 99)})
            QCOMPARE(shot.pixelColor(point), QColor(Qt::white));
    }
};

QTEST_MAIN(TestHotspotRender)
#include "tst_hotspotrender.moc"
