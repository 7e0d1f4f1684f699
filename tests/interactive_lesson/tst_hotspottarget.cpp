/*
 * Sends real clicks and keys through a shown window and checks when a HotspotTarget emits tapped.
 * For each test init() builds a fresh view with a page item and, above it, one target, and
 * cleanup() destroys them. A press lands either on the target or on the page below, so the tests
 * read both the signal and the page's counter. One test sends no events and compares the target's
 * shape with its page rectangle and scale.
 */
#include "interactive_lesson/hotspottarget.h"
#include "outlines.h"

#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

using namespace Outlines;
using Rule = HitPath::FillRule;

// Makes the optional list a metatype, so that it can be a data column and be read back with
// QFETCH. The optional matters: no value and an empty list are different cases below.
Q_DECLARE_METATYPE(std::optional<QList<HitPath>>)

namespace {

// The page beneath the targets: counts the presses that reach it.
class Page : public QQuickItem
{
public:
    // A plain QQuickItem accepts no mouse buttons, so without this call the page would never get a
    // press.
    explicit Page(QQuickItem *parent) : QQuickItem(parent) { setAcceptedMouseButtons(Qt::LeftButton); }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        // Accepting ends the delivery here and makes the page the receiver of the press.
        event->accept();
    }
};

} // namespace

// Real pointer events in a window: taps count only inside the shape and the
// rectangle, and pass to the page elsewhere.
class TestHotspotTarget : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_view = std::make_unique<QQuickView>();
        m_view->resize(300, 300);
        // Created before the target: among siblings the later item lies on top, so the target is
        // offered a press first. The view's content item is the parent and deletes the page with
        // the view.
        m_page = new Page(m_view->contentItem());
        m_page->setSize(QSizeF(300, 300));
        // A 40 × 40 hotspot at (100, 50) on the page, drawn at scale 2 with
        // its corner at (50, 50) in the window.
        m_target = new HotspotTarget(m_view->contentItem());
        m_target->setPosition(QPointF(50, 50));
        m_target->setSize(QSizeF(80, 80));
        m_target->setPageRect(QRectF(100, 50, 40, 40));
        // Window to page is 100 + (x - 50) / 2 across and 50 + (y - 50) / 2 down, so a click at
        // (90, 90) means page point (120, 70).
        m_target->setPageScale(2);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    // Leaves m_page and m_target dangling until the next init() sets them again.
    void cleanup() { m_view.reset(); }

    void tapsFollowTheShape_data()
    {
        QTest::addColumn<std::optional<QList<HitPath>>>("hitPaths");
        QTest::addColumn<QPoint>("at"); // in the window
        QTest::addColumn<bool>("taken");

        const std::optional<QList<HitPath>> ring = QList<HitPath>{
            contours(Rule::EvenOdd, {square(100, 50, 40, true), square(110, 60, 20, true)})};
        const std::optional<QList<HitPath>> filled = QList<HitPath>{
            contours(Rule::NonZero, {square(100, 50, 40, true), square(110, 60, 20, true)})};
        // Reaches 20 units beyond the rectangle's right edge.
        const std::optional<QList<HitPath>> overhang = QList<HitPath>{contours(Rule::EvenOdd, {square(120, 50, 40, true)})};

        QTest::newRow("no outlines, inside the rectangle") << std::optional<QList<HitPath>>() << QPoint(55, 55) << true;
        QTest::newRow("no outlines, outside") << std::optional<QList<HitPath>>() << QPoint(140, 90) << false;
        // An empty list takes nothing, unlike no list at all, where the whole rectangle counts.
        QTest::newRow("empty list") << std::optional<QList<HitPath>>(QList<HitPath>{}) << QPoint(90, 90) << false;
        QTest::newRow("even-odd ring") << ring << QPoint(60, 60) << true;
        // (90, 90) is page point (120, 70), in the middle of the inner square 110..130 by 60..80.
        // The same two squares under the non-zero rule cover it.
        QTest::newRow("even-odd hole") << ring << QPoint(90, 90) << false;
        QTest::newRow("non-zero, same point") << filled << QPoint(90, 90) << true;
        QTest::newRow("outline inside the rectangle") << overhang << QPoint(120, 60) << true;
        // Window x 140 is page x 145: inside the outline (120..160) but past the rectangle, which
        // ends at 140, or 130 in the window.
        QTest::newRow("outline beyond the rectangle") << overhang << QPoint(140, 60) << false;
    }
    void tapsFollowTheShape()
    {
        QFETCH(std::optional<QList<HitPath>>, hitPaths);
        QFETCH(QPoint, at);
        QFETCH(bool, taken);
        m_target->setHitPaths(hitPaths);
        QSignalSpy tapped(m_target, &HotspotTarget::tapped);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at);
        QCOMPARE(tapped.size(), taken ? 1 : 0);
        // The click must reach exactly one of the two; a target that swallowed a press without a
        // tap would fail here.
        QCOMPARE(m_page->presses, taken ? 0 : 1);
    }

    void releaseOutsideIsNoTap()
    {
        QSignalSpy tapped(m_target, &HotspotTarget::tapped);
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, QPoint(60, 60));
        // Proves the press was taken, so that the missing tap comes from the release point.
        QVERIFY(m_target->isPressed());
        QTest::mouseMove(m_view.get(), QPoint(200, 200));
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(tapped.size(), 0);
        QVERIFY(!m_target->isPressed());
    }

    void keysActLikeATap_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("taps");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("Space") << int(Qt::Key_Space) << 1;
        QTest::newRow("a letter") << int(Qt::Key_A) << 0;
    }
    void keysActLikeATap()
    {
        QFETCH(int, key);
        QFETCH(int, taps);
        QVERIFY(m_target->activeFocusOnTab());
        // Key events go to the item with active focus, so the target needs it before keyClick.
        m_target->forceActiveFocus(Qt::TabFocusReason);
        QSignalSpy tapped(m_target, &HotspotTarget::tapped);
        QTest::keyClick(m_view.get(), Qt::Key(key));
        QCOMPARE(tapped.size(), taps);
    }

    // The shape follows the rectangle and the scale it is drawn at.
    void shapeFollowsScale()
    {
        m_target->setHitPaths(QList<HitPath>{contours(Rule::EvenOdd, {square(110, 60, 10, true)})});
        // Relative to the rectangle's corner: (110 - 100) × 2 = 20 and (60 - 50) × 2 = 20, with
        // side 10 × 2 = 20. At scale 3 each becomes 30, without setting the paths again.
        QCOMPARE(m_target->shape().boundingRect(), QRectF(20, 20, 20, 20));
        m_target->setPageScale(3);
        QCOMPARE(m_target->shape().boundingRect(), QRectF(30, 30, 30, 30));
    }

private:
    std::unique_ptr<QQuickView> m_view;
    Page *m_page = nullptr;
    HotspotTarget *m_target = nullptr;
};

QTEST_MAIN(TestHotspotTarget)
#include "tst_hotspottarget.moc"
