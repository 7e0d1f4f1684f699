#include "gldriverpin.h"
#include "interactive_lesson/hotspottarget.h"
#include "outlines.h"

#include <QQuickView>
#include <QSGRendererInterface>
#include <QtTest>

#include <algorithm>
#include <cmath>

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

const QColor kAccent = QColor::fromRgba(0xFF177E79);

QColor pixel(QQuickView &view, int x, int y)
{
    return view.grabWindow().pixelColor(x, y);
}

double luminance(const QColor &color)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast against the ground within two pixels across x.
double bestContrastAround(const QImage &shot, int x, int y, const QColor &ground)
{
    double best = 1;
    for (int dx = -2; dx <= 2; ++dx)
        best = std::max(best, contrast(shot.pixelColor(x + dx, y), ground));
    return best;
}

} // namespace

// What the scene graph draws for a target, read back from an OpenGL window
// under a virtual display: the highlight fills the shape and leaves its
// holes, the outline runs along its edges, the focus ring around the
// rectangle, each visible on ink and paper.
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

    // Highlighted, a traced hotspot turns its ink plainly the colour (not a
    // faint tint: at least 60 of 255 in one channel away from the ink),
    // over a light tint of its rectangle that leaves the paper light.
    void highlightTurnsTheInkTheColour()
    {
        const QColor ink(28, 27, 26);
        for (const QColor &ground : {ink, QColor(Qt::white)}) {
            QQuickView view;
            HotspotTarget *target = ringTarget(view);
            view.setColor(ground);
            target->setColor(kAccent);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QCOMPARE(pixel(view, 40, 40), ground);
            target->setHighlighted(true);
            QTRY_VERIFY(pixel(view, 40, 40) != ground);
            const QColor lit = pixel(view, 40, 40);
            const int away = std::max({std::abs(lit.red() - ground.red()), std::abs(lit.green() - ground.green()),
                                       std::abs(lit.blue() - ground.blue())});
            QVERIFY2(away >= 60, qPrintable(lit.name()));
            // Most of the colour: the shape reads as the accent.
            QVERIFY2(std::abs(lit.green() - kAccent.green()) < 40, qPrintable(lit.name()));
            // The hole gets only the soft tint of the rectangle; beside the
            // target nothing changes.
            const QColor hole = pixel(view, 100, 100);
            QVERIFY(hole != ground);
            if (ground == QColor(Qt::white))
                QVERIFY2(hole.lightness() > 200, qPrintable(hole.name()));
            QCOMPARE(pixel(view, 10, 10), ground);
        }
    }

    // An untraced hotspot keeps the light tint over its rectangle.
    void untracedHotspotGetsALightTint()
    {
        QQuickView view;
        HotspotTarget *target = ringTarget(view);
        target->setHitPaths(std::nullopt);
        target->setColor(kAccent);
        target->setHighlighted(true);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(pixel(view, 100, 100) != QColor(Qt::white));
        QVERIFY(pixel(view, 100, 100).lightness() > 200);
    }

    // The outline is a line along the shape's edges (around the hole too)
    // that stands out at 3:1 or more on black ink and on white paper.
    void outlineShowsOnInkAndPaper()
    {
        for (const QColor &ground : {QColor(28, 27, 26), QColor(Qt::white)}) {
            QQuickView view;
            HotspotTarget *target = ringTarget(view);
            view.setColor(ground);
            target->setColor(kAccent);
            target->setShowOutline(true);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QTRY_VERIFY(bestContrastAround(view.grabWindow(), 20, 100, ground) >= 3.0);
            const QImage shot = view.grabWindow();
            QVERIFY(bestContrastAround(shot, 60, 100, ground) >= 3.0); // the hole's edge
            QCOMPARE(shot.pixelColor(40, 100), ground);
            QCOMPARE(shot.pixelColor(100, 100), ground);
        }
    }

    // With the keyboard focus a ring in the focus colour stands around the
    // rectangle, visible on ink and paper alike; it goes with the focus.
    void focusRingAroundTheRectangle()
    {
        for (const QColor &ground : {QColor(28, 27, 26), QColor(Qt::white)}) {
            QQuickView view;
            HotspotTarget *target = ringTarget(view);
            view.setColor(ground);
            target->setFocusColor(kAccent);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QCOMPARE(bestContrastAround(view.grabWindow(), 17, 100, ground), 1.0);
            target->forceActiveFocus(Qt::TabFocusReason);
            // 3 pixels outside the rectangle's edge at x = 20.
            QTRY_VERIFY(bestContrastAround(view.grabWindow(), 17, 100, ground) >= 3.0);
            QCOMPARE(view.grabWindow().pixelColor(100, 100), ground);
            target->setFocus(false);
            QTRY_COMPARE(bestContrastAround(view.grabWindow(), 17, 100, ground), 1.0);
        }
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

    void cleanupTestCase() { keepGlDriversLoaded(); }
};

QTEST_MAIN(TestHotspotRender)
#include "tst_hotspotrender.moc"
