/*
 * Drives the page viewer with mouse, touch, key, wheel and accessibility events in a real window
 * and checks where taps land, what plays, how the page zooms and what stays when size, language or
 * page changes. testPage() puts hotspots with and without outlines at known places, so the numbers
 * in the tests are page units; onScreen() and tapResult() take them through the current zoom and
 * pan. init() shows that page for each test. Sound, page images and resizing answer after the
 * event that caused them, so those checks wait, while a check without a wait asserts an immediate
 * effect.
 */
#include "interactive_lesson/hotspotlayer.h"
#include "interactive_lesson/hotspottarget.h"
#include "interactive_lesson/interactivelessonviewstate.h"
#include "outlines.h"
#include "interactive_lesson/pagetransform.h"
#include "framewait.h"
#include "viewerharness.h"

#include <QAccessible>
#include <QPointer>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

using namespace Outlines;
using namespace Qt::StringLiterals;
using Rule = HitPath::FillRule;

namespace {

// The English text, which the state and the error line give until a test sets another language.
const QString kCouldNotPlay = u"Could not play the recording. Please try again."_s;

// Without hitPaths the whole rectangle takes taps. An empty list is not the same and takes none,
// as "plain" and "empty" on testPage() show.
SoundHotspot sound(const QString &id, QRectF rect, std::optional<QList<HitPath>> hitPaths = std::nullopt,
                   const QString &audio = u"assets/sounds/tone.ogg"_s)
{
    SoundHotspot hotspot;
    hotspot.id = id;
    hotspot.x = rect.x();
    hotspot.y = rect.y();
    hotspot.width = rect.width();
    hotspot.height = rect.height();
    hotspot.audio = audio;
    hotspot.hitPaths = std::move(hitPaths);
    return hotspot;
}

// A 600 × 300 page shown at scale 1: page units are pixels of the page box.
LessonPage testPage(const QString &image = u"assets/pages/page.png"_s)
{
    LessonPage page;
    page.id = u"p1"_s;
    page.width = 600;
    page.height = 300;
    page.image = image;
    // The order counts: where two sounds hold the same point the later one is on top, and the
    // tests use the indexes, 0 for "plain", 1 for "empty" and 3 for "filled".
    page.soundHotspots = {
        sound(u"plain"_s, {20, 20, 60, 40}),
        sound(u"empty"_s, {100, 20, 60, 40}, QList<HitPath>{}),
        sound(u"ring"_s, {180, 20, 60, 60},
              QList<HitPath>{contours(Rule::EvenOdd, {square(180, 20, 60, true), square(195, 35, 30, true)})}),
        sound(u"filled"_s, {260, 20, 60, 60},
              QList<HitPath>{contours(Rule::NonZero, {square(260, 20, 60, true), square(275, 35, 30, true)})}),
        sound(u"union"_s, {340, 20, 80, 40},
              QList<HitPath>{contours(Rule::NonZero, {square(340, 20, 40, true)}),
                             contours(Rule::NonZero, {square(380, 20, 40, true)})}),
        sound(u"overhang"_s, {440, 20, 40, 40}, QList<HitPath>{contours(Rule::NonZero, {square(460, 20, 40, true)})}),
        sound(u"over-nav"_s, {40, 140, 40, 40}),
        sound(u"ring-over-nav"_s, {120, 140, 60, 60},
              QList<HitPath>{contours(Rule::EvenOdd, {square(120, 140, 60, true), square(135, 155, 30, true)})}),
        sound(u"early"_s, {300, 150, 60, 60}),
        sound(u"late"_s, {330, 150, 60, 60}),
        sound(u"missing"_s, {300, 240, 40, 40}, std::nullopt, u"assets/sounds/missing.ogg"_s),
        sound(u"empty-file"_s, {360, 240, 40, 40}, std::nullopt, u"assets/sounds/empty.ogg"_s),
        sound(u"corrupt"_s, {420, 240, 40, 40}, std::nullopt, u"assets/sounds/corrupt.ogg"_s),
        sound(u"not-audio"_s, {480, 240, 40, 40}, std::nullopt, u"assets/sounds/picture.ogg"_s),
    };
    // With a label the hotspot is announced by it; the others, without one, go by their id.
    page.soundHotspots[0].label = u"ب"_s;
    NavigationHotspot link;
    // Reaches from (20, 120) to (220, 220) and so lies under "over-nav" and "ring-over-nav"; a
    // link gives way to a sound.
    link.x = 20;
    link.y = 120;
    link.width = 200;
    link.height = 100;
    link.targetPageId = u"p3"_s;
    page.navigationHotspots = {link};
    return page;
}

NavigationHotspot link(const QString &target, QRectF rect, std::optional<QList<HitPath>> hitPaths = std::nullopt)
{
    NavigationHotspot hotspot;
    hotspot.x = rect.x();
    hotspot.y = rect.y();
    hotspot.width = rect.width();
    hotspot.height = rect.height();
    hotspot.targetPageId = target;
    hotspot.hitPaths = std::move(hitPaths);
    return hotspot;
}

// Two links that overlap: an earlier plain one from x 20 to 170, a later
// traced ring from x 120 to 220 whose hole runs from x 145 to 195.
LessonPage overlappingLinksPage()
{
    // Taken from testPage() for its size, image and id, with the sounds removed so that they
    // cannot take the taps.
    LessonPage page = testPage();
    page.soundHotspots.clear();
    page.navigationHotspots = {
        link(u"early"_s, {20, 20, 150, 100}),
        link(u"late"_s, {120, 20, 100, 100},
             QList<HitPath>{contours(Rule::EvenOdd, {square(120, 20, 100, true), square(145, 45, 50, true)})}),
    };
    return page;
}

} // namespace

// The page viewer as a learner meets it: real pointer, touch and key events
// into a window, the real recordings player on recordings made here.
class TestPageViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void tapGoesToTheTopmostShape_data();
    void tapGoesToTheTopmostShape();
    void overlappingLinksLaterWins_data();
    void overlappingLinksLaterWins();
    void pinchPlaysNothingAndTheNextTapPlays();
    void dragPansInsteadOfTapping();
    void playsARealRecording();
    void stopKeepsTheHighlight();
    void badRecordingShowsTheMessage_data();
    void badRecordingShowsTheMessage();
    void keyboardReachesHotspotsInReadingOrder();
    void keysZoomAndFit();
    void wheelZoomsAboutThePointer();
    void sizeChangeFitsAfterTheFrame();
    void widthBeyond980ChangesNothing();
    void languageChangeKeepsZoomAndRelabels();
    void screenReaderPressPlays();
    void brokenPageImageShowsTextAndKeepsHotspots_data();
    void brokenPageImageShowsTextAndKeepsHotspots();
    void hotspotsToggleReachesEveryHotspot();
    void pageImageDecodedForTheZoom();
    void hoverShowsTheTooltipOnSoundsOnly();
    void anotherPageForTheSameViewerStartsAfresh();
    void tapThatChangesThePage_data();
    void tapThatChangesThePage();
    void disposalMidPlaybackIsQuiet();

private:
    // Declared first and so destroyed last, after the viewer that shows its files.
    TestBundle m_bundle;
    ViewerHarness m_viewer;
    // Registered with the toolkit, which keeps no ownership; each window
    // that saw it lists it, so it goes only after the last window.
    std::unique_ptr<QPointingDevice> m_touch;
};

void TestPageViewer::initTestCase()
{
    const QString problem = m_bundle.make();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    m_touch.reset(QTest::createTouchDevice());
}

void TestPageViewer::cleanupTestCase()
{
    m_viewer.dispose();
    // Done by hand after the viewer, since members are destroyed in reverse order and m_touch
    // would otherwise go before m_viewer.
    m_touch.reset();
}

void TestPageViewer::init()
{
    // The viewer says nothing on the console, whatever happens to it.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    // Tests that need another page or width call show() again.
    QVERIFY(m_viewer.show(testPage()));
}

void TestPageViewer::cleanup()
{
    // A test may have disposed of the viewer already, as disposalMidPlaybackIsQuiet() does, so
    // dispose() has to bear a second call.
    m_viewer.dispose();
}

void TestPageViewer::tapGoesToTheTopmostShape_data()
{
    // The point is in page units, "zoomed" applies the zoom and pan described below, and an empty
    // result means that nothing was tapped.
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<QString>("result");

    QTest::newRow("no outline: the whole rectangle") << QPointF(50, 40) << false << u"sound:plain"_s;
    QTest::newRow("no outline: outside the rectangle") << QPointF(90, 40) << false << QString();
    // (130, 40) is inside the rectangle of "empty", whose outline list is there but holds no
    // outline.
    QTest::newRow("empty outline list: nothing") << QPointF(130, 40) << false << QString();
    QTest::newRow("even-odd: the ring") << QPointF(185, 25) << false << u"sound:ring"_s;
    QTest::newRow("even-odd: the hole") << QPointF(210, 50) << false << QString();
    // The same two squares as in the ring, drawn the same way round: in the middle they count 2,
    // which non-zero takes as inside and even-odd as outside.
    QTest::newRow("non-zero: same contours filled") << QPointF(290, 50) << false << u"sound:filled"_s;
    QTest::newRow("union: first outline") << QPointF(350, 30) << false << u"sound:union"_s;
    QTest::newRow("union: second outline") << QPointF(400, 40) << false << u"sound:union"_s;
    QTest::newRow("outline inside the rectangle") << QPointF(470, 40) << false << u"sound:overhang"_s;
    // The outline reaches x 500 but the rectangle ends at 480, and only what both hold takes taps.
    // At 490 the point is also 10 from that edge, beyond the reach of 8 pixels.
    QTest::newRow("outline beyond the rectangle") << QPointF(490, 40) << false << QString();
    QTest::newRow("sound over navigation") << QPointF(60, 160) << false << u"sound:over-nav"_s;
    // The hole of "ring-over-nav" runs from (135, 155) to (165, 185), with the link beneath.
    QTest::newRow("hole of a sound lets navigation through") << QPointF(150, 170) << false << u"nav:p3"_s;
    QTest::newRow("ring of that sound") << QPointF(125, 145) << false << u"sound:ring-over-nav"_s;
    QTest::newRow("navigation alone") << QPointF(200, 210) << false << u"nav:p3"_s;
    // "early" covers x 300 to 360 and "late" 330 to 390, so both hold 340.
    QTest::newRow("later sound over earlier") << QPointF(340, 180) << false << u"sound:late"_s;
    QTest::newRow("earlier sound where alone") << QPointF(310, 180) << false << u"sound:early"_s;
    // Zoom 3 and a pan: the visible page runs from (100, 50) to (300, 150).
    QTest::newRow("zoomed: a hole") << QPointF(210, 60) << true << QString();
    // Page (185, 75) lands at 3 × 185 − 300 = 255 and 3 × 75 − 150 = 75 in the page box.
    QTest::newRow("zoomed: a ring") << QPointF(185, 75) << true << u"sound:ring"_s;
    QTest::newRow("zoomed: filled") << QPointF(290, 70) << true << u"sound:filled"_s;
    QTest::newRow("zoomed: navigation") << QPointF(200, 140) << true << u"nav:p3"_s;
    QTest::newRow("zoomed: nothing") << QPointF(250, 120) << true << QString();
    // Within 8 screen pixels of a traced letter's ink, where no hotspot
    // holds the point, the tap is that letter's.
    QTest::newRow("near ink: beside the ring") << QPointF(176, 50) << false << u"sound:ring"_s;
    // "ring" starts at x 180: the 176 of the row above is 4 pixels away, 171 is 9.
    QTest::newRow("near ink: too far") << QPointF(171, 50) << false << QString();
    // Only 2 pixels from the ring's inner edge at 195, but a hole gets no help from the reach.
    QTest::newRow("near ink: in the counter stays silent") << QPointF(197, 50) << false << QString();
    // "filled" ends at 320 and "union" starts at 340: 324 is 4 from the left one and 16 from the
    // right, 336 the reverse.
    QTest::newRow("near ink: between two letters, nearer the left") << QPointF(324, 30) << false << u"sound:filled"_s;
    QTest::newRow("near ink: between two letters, nearer the right") << QPointF(336, 30) << false << u"sound:union"_s;
    // 330 is 10 from each letter, so neither is within 8.
    QTest::newRow("near ink: halfway is neither") << QPointF(330, 30) << false << QString();
    // 84 is 4 past the edge of "plain", which has no traced ink to be near.
    QTest::newRow("near ink: not for an untraced hotspot") << QPointF(84, 40) << false << QString();
    // 116 is 4 from "ring-over-nav", but the link itself holds the point, and a hotspot that holds
    // it comes before one merely near.
    QTest::newRow("near ink: over a link the link wins") << QPointF(116, 170) << false << u"nav:p3"_s;
    // The reach is in screen pixels: at zoom 3, 2 page units is 6 pixels.
    QTest::newRow("zoomed near ink: within reach") << QPointF(178, 75) << true << u"sound:ring"_s;
    // 3.5 page units from the ring are 10.5 pixels at zoom 3.
    QTest::newRow("zoomed near ink: beyond reach") << QPointF(176.5, 75) << true << QString();
}

void TestPageViewer::tapGoesToTheTopmostShape()
{
    QFETCH(QPointF, at);
    QFETCH(bool, zoomed);
    QFETCH(QString, result);
    if (zoomed) {
        m_viewer.state()->pageTransform()->zoomAbout(QPointF(0, 0), 3);
        m_viewer.state()->pageTransform()->panBy(QPointF(-300, -150));
        // Checks that the pan was taken whole, not held back at an edge: the page, now 1800 × 900,
        // leaves room down to (−1200, −600).
        QCOMPARE(m_viewer.state()->pageTransform()->offset(), QPointF(-300, -150));
    }
    QCOMPARE(m_viewer.tapResult(at), result);
}

void TestPageViewer::overlappingLinksLaterWins_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QString>("result");
    QTest::newRow("earlier link alone") << QPointF(60, 60) << u"nav:early"_s;
    QTest::newRow("both: the later link wins") << QPointF(130, 60) << u"nav:late"_s;
    QTest::newRow("both: the later link's hole lets the earlier through") << QPointF(160, 60) << u"nav:early"_s;
    QTest::newRow("later link alone") << QPointF(210, 60) << u"nav:late"_s;
    QTest::newRow("later link's hole beyond the earlier: nothing") << QPointF(185, 60) << QString();
}

void TestPageViewer::overlappingLinksLaterWins()
{
    QFETCH(QPointF, at);
    QFETCH(QString, result);
    // Replaces testPage(), which init() has shown.
    QVERIFY(m_viewer.show(overlappingLinksPage()));
    QCOMPARE(m_viewer.tapResult(at), result);
}

void TestPageViewer::pinchPlaysNothingAndTheNextTapPlays()
{
    QPointingDevice *touch = m_touch.get();
    // Worked out while the page is fitted. The reset() below brings the page back there, so the
    // same point serves for the tap after the pinch.
    const QPoint plain = m_viewer.onScreen({50, 40});
    // One finger starts on the link, the other at the corner of "early", where a press taken for a
    // tap would make a sound.
    const QPoint a = m_viewer.onScreen({200, 150}), b = m_viewer.onScreen({300, 150});
    QSignalSpy sounds(m_viewer.layer(), &HotspotLayer::soundTapped);
    // Each statement sends one event, when its temporary sequence is destroyed at the end, so the
    // lines are separate steps of the gesture.
    QTest::touchEvent(m_viewer.window(), touch).press(0, a).press(1, b);
    // The distance between the fingers grows from 100 to 180 pixels, which zooms in.
    QTest::touchEvent(m_viewer.window(), touch).move(0, a - QPoint(40, 0)).move(1, b + QPoint(40, 0));
    QTest::touchEvent(m_viewer.window(), touch).release(0, a - QPoint(40, 0)).stationary(1);
    // The last finger lifts over a sound hotspot.
    QTest::touchEvent(m_viewer.window(), touch).move(1, plain);
    QTest::touchEvent(m_viewer.window(), touch).release(1, plain);
    QVERIFY(m_viewer.state()->pageTransform()->zoom() > 1);
    QCOMPARE(sounds.count(), 0);
    QCOMPARE(m_viewer.state()->activeHotspotId(), QString());

    m_viewer.state()->pageTransform()->reset();
    // The pinch has to be over first; a press while it still counts as multi-touch would belong to
    // it.
    QTRY_VERIFY(!m_viewer.state()->gestures()->isMultiTouch());
    QTest::touchEvent(m_viewer.window(), touch).press(0, plain);
    QTest::touchEvent(m_viewer.window(), touch).release(0, plain);
    QCOMPARE(sounds.count(), 1);
    QCOMPARE(m_viewer.state()->activeHotspotId(), u"plain"_s);
}

void TestPageViewer::dragPansInsteadOfTapping()
{
    // Doubled about its corner, the page is 1200 × 600 in a box of 600 × 300, so there is room to
    // drag it left and up.
    m_viewer.state()->pageTransform()->zoomAbout(QPointF(0, 0), 2);
    QSignalSpy sounds(m_viewer.layer(), &HotspotLayer::soundTapped);
    // On "plain" as zoomed, where a press and release without the drag would play it.
    const QPoint from = m_viewer.onScreen({50, 40});
    QTest::mousePress(m_viewer.window(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(m_viewer.window(), from + QPoint(-10 * step, -5 * step));
    QTest::mouseRelease(m_viewer.window(), Qt::LeftButton, {}, from + QPoint(-50, -25));
    QCOMPARE(sounds.count(), 0);
    // The page followed the pointer, within its edges.
    QVERIFY(m_viewer.state()->pageTransform()->offset().x() < 0);
    QVERIFY(m_viewer.state()->pageTransform()->offset().y() < 0);
}

void TestPageViewer::playsARealRecording()
{
    QCOMPARE(m_viewer.tapResult({50, 40}), u"sound:plain"_s);
    QTRY_VERIFY(m_viewer.state()->isAudioPlaying());
    QCOMPARE(m_viewer.state()->audioError(), QString());
    QVERIFY(m_viewer.layer()->soundTarget(0)->isHighlighted());
    // Only the played hotspot is highlighted.
    QVERIFY(!m_viewer.layer()->soundTarget(3)->isHighlighted());
}

void TestPageViewer::stopKeepsTheHighlight()
{
    QCOMPARE(m_viewer.tapResult({50, 40}), u"sound:plain"_s);
    QTRY_VERIFY(m_viewer.state()->isAudioPlaying());
    QQuickItem *stop = m_viewer.child("interactive-stop-audio");
    m_viewer.click(stop);
    QTRY_VERIFY(!m_viewer.state()->isAudioPlaying());
    // Stopping ends the sound, not the mark on the letter last played.
    QCOMPARE(m_viewer.state()->activeHotspotId(), u"plain"_s);
    QVERIFY(m_viewer.layer()->soundTarget(0)->isHighlighted());
}

void TestPageViewer::badRecordingShowsTheMessage_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QString>("id");
    QTest::newRow("missing") << QPointF(320, 260) << u"missing"_s;
    QTest::newRow("empty") << QPointF(380, 260) << u"empty-file"_s;
    QTest::newRow("corrupt") << QPointF(440, 260) << u"corrupt"_s;
    QTest::newRow("not audio") << QPointF(500, 260) << u"not-audio"_s;
}

void TestPageViewer::badRecordingShowsTheMessage()
{
    QFETCH(QPointF, at);
    QFETCH(QString, id);
    // The tap itself succeeds; that the recording is bad comes out later, when the player tries
    // it.
    QCOMPARE(m_viewer.tapResult(at), u"sound:"_s + id);
    QTRY_COMPARE_WITH_TIMEOUT(m_viewer.state()->audioError(), kCouldNotPlay, 10000);
    QQuickItem *message = m_viewer.child("interactive-audio-error");
    QVERIFY(message->isVisible());
    QCOMPARE(message->property("text").toString(), kCouldNotPlay);
    // A failure leaves the mark on the letter that was tapped.
    QCOMPARE(m_viewer.state()->activeHotspotId(), id);
    // The learner taps again: the next playback clears the message and plays.
    QCOMPARE(m_viewer.tapResult({50, 40}), u"sound:plain"_s);
    // Cleared by the tap itself, before the new recording is heard.
    QCOMPARE(m_viewer.state()->audioError(), QString());
    QTRY_VERIFY(m_viewer.state()->isAudioPlaying());
    QVERIFY(!message->isVisible());
}

void TestPageViewer::keyboardReachesHotspotsInReadingOrder()
{
    // Tab starts from the page area, so the first stop is the first hotspot in reading order.
    m_viewer.area()->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(m_viewer.area()->hasActiveFocus());
    QStringList met;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(m_viewer.window(), Qt::Key_Tab);
        met.append(m_viewer.window()->activeFocusItem()->objectName());
    }
    // The top line from the right: the overhang, the union, the filled one.
    QCOMPARE(met, (QStringList{u"hotspot-overhang"_s, u"hotspot-union"_s, u"hotspot-filled"_s}));
    QSignalSpy sounds(m_viewer.layer(), &HotspotLayer::soundTapped);
    QTest::keyClick(m_viewer.window(), Qt::Key_Return);
    // Focus stays on the hotspot after Return, so Space presses the same one again.
    QTest::keyClick(m_viewer.window(), Qt::Key_Space);
    QCOMPARE(sounds.count(), 2);
    QCOMPARE(m_viewer.state()->activeHotspotId(), u"filled"_s);
    QTRY_VERIFY(m_viewer.state()->isAudioPlaying());
}

void TestPageViewer::keysZoomAndFit()
{
    m_viewer.layer()->soundTarget(3)->forceActiveFocus(Qt::TabFocusReason);
    PageTransform *transform = m_viewer.state()->pageTransform();
    // The middle of "filled", taken at the fitted page. Had the zoom been about another point, the
    // same page point would land elsewhere afterwards.
    const QPoint focused = m_viewer.onScreen({290, 50});
    QTest::keyClick(m_viewer.window(), Qt::Key_Plus);
    QCOMPARE(transform->zoom(), 1.25);
    // About the focused hotspot, which stays in place.
    QCOMPARE(m_viewer.onScreen({290, 50}), focused);
    QTest::keyClick(m_viewer.window(), Qt::Key_Plus);
    QTest::keyClick(m_viewer.window(), Qt::Key_Minus);
    // In and out use the same factor: 1.25 × 1.25 = 1.5625, then back to 1.25.
    QCOMPARE(transform->zoom(), 1.25);
    QTest::keyClick(m_viewer.window(), Qt::Key_Right);
    QVERIFY(transform->offset().x() < 0);
    QTest::keyClick(m_viewer.window(), Qt::Key_0);
    QVERIFY(transform->isIdentity());
    // The fit button does the same.
    transform->zoomBy(3);
    QQuickItem *fit = m_viewer.child("interactive-fit-page");
    m_viewer.click(fit);
    QVERIFY(transform->isIdentity());
}

void TestPageViewer::wheelZoomsAboutThePointer()
{
    PageTransform *transform = m_viewer.state()->pageTransform();
    const QPoint at = m_viewer.onScreen({150, 100});
    // One notch up is an angle delta of 120. The window gets the event and hands it to the item
    // under the pointer.
    QWheelEvent notch(QPointF(at), m_viewer.window()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_viewer.window(), &notch);
    QVERIFY(transform->zoom() > 1);
    // The page point under the pointer stayed there.
    QCOMPARE(m_viewer.onScreen({150, 100}), at);

    // A click on the page gives it the keyboard: + and − then zoom.
    transform->reset();
    // The wheel alone must not have given the page the keyboard, or the click below would prove
    // nothing.
    QVERIFY(!m_viewer.area()->hasActiveFocus());
    // (560, 150) is bare page, clear of the hotspots.
    QTest::mouseClick(m_viewer.window(), Qt::LeftButton, {}, m_viewer.onScreen({560, 150}));
    QTRY_VERIFY(m_viewer.area()->hasActiveFocus());
    QTest::keyClick(m_viewer.window(), Qt::Key_Plus);
    QVERIFY(transform->zoom() > 1);
    // Brings the zoom from 1.25 to 1.5, so that a notch out has something to undo.
    transform->zoomBy(1.2);

    // A turn that cannot zoom (out, on the fitted page) is left to the
    // screen around the page, which scrolls.
    const auto turn = [&](int notches) {
        // Built for the area and sent straight to it, so isAccepted() tells what the area itself
        // decided.
        QWheelEvent event(m_viewer.area()->mapFromScene(QPointF(at)), QPointF(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_viewer.area(), &event);
        return event.isAccepted();
    };
    // Zoomed in, a notch out is used; fitted, it is refused and the zoom stays at 1; a notch in is
    // used again.
    QVERIFY(turn(-1));
    transform->reset();
    QVERIFY(!turn(-1));
    QCOMPARE(transform->zoom(), 1.0);
    QVERIFY(turn(1));
    QVERIFY(transform->zoom() > 1);
}

void TestPageViewer::sizeChangeFitsAfterTheFrame()
{
    PageTransform *transform = m_viewer.state()->pageTransform();
    transform->zoomBy(3);
    // Made before the change, so that the frame with the new size is counted.
    QSignalSpy frames(m_viewer.window(), &QQuickWindow::frameSwapped);
    m_viewer.view()->setWidth(500);
    // Not during layout: the zoom is still there until a frame has shown
    // the new size.
    QCOMPARE(transform->zoom(), 3.0);
    QTRY_VERIFY(transform->isIdentity());
    QVERIFY(frames.count() > 0);
    // Zooming again afterwards stays, past the frame that shows it.
    transform->zoomBy(2);
    // A second, belated fit would show by this frame, so the zoom is read only after it.
    QVERIFY(nextFrameShown(m_viewer.window()));
    QCOMPARE(transform->zoom(), 2.0);
}

void TestPageViewer::widthBeyond980ChangesNothing()
{
    // The page box stops growing at 980, so going from 1200 to 1300 leaves it as it is, and
    // without a change of its size there is nothing to fit.
    QVERIFY(m_viewer.show(testPage(), 1200));
    PageTransform *transform = m_viewer.state()->pageTransform();
    QCOMPARE(m_viewer.area()->width(), 980.0);
    transform->zoomBy(3);
    m_viewer.view()->setWidth(1300);
    // Gives a fit the frame it would wait for (see sizeChangeFitsAfterTheFrame()), so that its
    // absence means something.
    QVERIFY(nextFrameShown(m_viewer.window()));
    QCOMPARE(m_viewer.area()->width(), 980.0);
    QCOMPARE(transform->zoom(), 3.0);
}

void TestPageViewer::languageChangeKeepsZoomAndRelabels()
{
    QCOMPARE(m_viewer.layer()->soundTarget(0)->label(), u"Play recording ب"_s);
    QCOMPARE(m_viewer.layer()->soundTarget(1)->label(), u"Play recording empty"_s);
    QCOMPARE(m_viewer.layer()->navigationTarget(0)->label(), u"Go to page"_s);
    // A failure is brought about first, so that there is an error text to translate.
    QCOMPARE(m_viewer.tapResult({320, 260}), u"sound:missing"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_viewer.state()->audioError(), kCouldNotPlay, 10000);
    m_viewer.state()->pageTransform()->zoomBy(2);
    m_viewer.view()->setProperty("language", u"fr"_s);
    // Read without waiting: labels, error and buttons change within the property change, and
    // neither the failure nor the zoom is lost.
    QCOMPARE(m_viewer.layer()->soundTarget(0)->label(), u"Lire le son ب"_s);
    QCOMPARE(m_viewer.state()->audioError(), u"Impossible de lire le son. Réessayez."_s);
    QCOMPARE(m_viewer.child("interactive-listen-and-find")->property("text").toString(), u"Écouter et trouver"_s);
    QCOMPARE(m_viewer.state()->pageTransform()->zoom(), 2.0);
    m_viewer.view()->setProperty("language", u"ar"_s);
    QCOMPARE(m_viewer.layer()->navigationTarget(0)->label(), u"الانتقال إلى صفحة أخرى"_s);
}

void TestPageViewer::screenReaderPressPlays()
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(m_viewer.layer()->soundTarget(3));
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), u"Play recording filled"_s);
    QVERIFY(face->actionInterface());
    // The press comes through the accessibility interface, with no pointer or key event, and must
    // end in the same playback.
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_viewer.state()->activeHotspotId(), u"filled"_s);
    QTRY_VERIFY(m_viewer.state()->isAudioPlaying());
}

void TestPageViewer::brokenPageImageShowsTextAndKeepsHotspots_data()
{
    QTest::addColumn<QString>("image");
    QTest::newRow("not an image") << u"assets/pages/broken.png"_s;
    QTest::newRow("missing") << u"assets/pages/none.png"_s;
    // The parent steps lead out of the bundle; such a path ends in the same failure text as a
    // missing file.
    QTest::newRow("outside the bundle") << u"assets/../../etc/passwd"_s;
}

void TestPageViewer::brokenPageImageShowsTextAndKeepsHotspots()
{
    QFETCH(QString, image);
    // Nothing on the console (see init()): the page says it in place.
    QVERIFY(m_viewer.show(testPage(image)));
    QQuickItem *failure = m_viewer.child("page-failure");
    QTRY_VERIFY(failure->isVisible());
    QCOMPARE(failure->property("text").toString(), u"Could not load the page."_s);
    // Taps are matched against the hotspots' own shapes, not the picture, so they work without it.
    QCOMPARE(m_viewer.tapResult({50, 40}), u"sound:plain"_s);
}

void TestPageViewer::hotspotsToggleReachesEveryHotspot()
{
    QQuickItem *toggle = m_viewer.child("interactive-show-hotspots");
    QCOMPARE(toggle->property("checked").toBool(), false);
    m_viewer.click(toggle);
    QVERIFY(m_viewer.state()->showsHotspots());
    QCOMPARE(toggle->property("checked").toBool(), true);
    QVERIFY(m_viewer.layer()->navigationTarget(0)->showsOutline());
    // Includes "empty", which takes no tap but is outlined all the same.
    for (int i = 0; i < m_viewer.layer()->soundCount(); ++i)
        QVERIFY(m_viewer.layer()->soundTarget(i)->showsOutline());
    // A good page image shows no failure text.
    QVERIFY(!m_viewer.child("page-failure")->isVisible());
}

// A fine page image is decoded at what the page is shown at, in steps,
// finer as the zoom grows, never beyond the file, and not coarser again.
void TestPageViewer::pageImageDecodedForTheZoom()
{
    QVERIFY(m_viewer.show(testPage(u"assets/pages/large.png"_s)));
    QQuickItem *image = m_viewer.child("page-image");
    const auto decoded = [image] { return image->property("decodedSize").toSize(); };
    // Shown 600 × 300: the first step of twice from 256 that covers it.
    QTRY_COMPARE(decoded(), QSize(1024, 512));
    PageTransform *transform = m_viewer.state()->pageTransform();
    transform->zoomBy(3);
    // 600 × 3 = 1800 is more than 1024, so the next step is 2048.
    QTRY_COMPARE(decoded(), QSize(2048, 1024));
    transform->zoomBy(5);
    // The step after 2048 would be 4096, wider than the file, so its full size is taken.
    QTRY_COMPARE(decoded(), QSize(2400, 1200));
    // The string form, since the signal is not one of QQuickItem, the only type known here.
    QSignalSpy redecoded(image, SIGNAL(decodedSizeChanged()));
    transform->reset();
    // The reset reaches the image as a property; the test waits for that before it looks for reads
    // the change may have asked for.
    QTRY_COMPARE(image->property("zoom").toReal(), 1.0);
    // Whatever the fitted page asked for has been read and delivered.
    QCoreApplication::processEvents();
    // Stands between two rounds of events: the first lets a pending request go out, the second
    // delivers what was read. Without them the count could be 0 merely because nothing had arrived
    // yet.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(redecoded.count(), 0);
    QCOMPARE(decoded(), QSize(2400, 1200));
}

void TestPageViewer::hoverShowsTheTooltipOnSoundsOnly()
{
    HotspotLayer *layer = m_viewer.layer();
    QTest::mouseMove(m_viewer.window(), m_viewer.onScreen({50, 40}));
    QTRY_COMPARE(layer->tooltipTarget(), layer->soundTarget(0));
    QCOMPARE(m_viewer.area()->cursor().shape(), Qt::PointingHandCursor);
    // In a hole nothing is under the pointer.
    QTest::mouseMove(m_viewer.window(), m_viewer.onScreen({210, 50}));
    QTRY_COMPARE(layer->tooltipTarget(), nullptr);
    QCOMPARE(m_viewer.area()->cursor().shape(), Qt::ArrowCursor);
    // A link has no tooltip.
    QTest::mouseMove(m_viewer.window(), m_viewer.onScreen({200, 210}));
    // The hover is awaited first; without that the null tooltip could be left over from the hole
    // above.
    QTRY_VERIFY(layer->navigationTarget(0)->isHovered());
    QCOMPARE(layer->tooltipTarget(), nullptr);
}

void TestPageViewer::anotherPageForTheSameViewerStartsAfresh()
{
    QCOMPARE(m_viewer.tapResult({50, 40}), u"sound:plain"_s);
    QTRY_VERIFY(m_viewer.state()->isAudioPlaying());
    m_viewer.state()->setShowHotspots(true);
    m_viewer.state()->pageTransform()->zoomBy(2);
    // The full screen has a transform of its own, so it gets its own zoom and its own check.
    m_viewer.state()->fullscreenTransform()->zoomBy(3);
    LessonPage other = testPage();
    other.id = u"p2"_s;
    other.soundHotspots.resize(2);
    m_viewer.view()->setProperty("page", QVariant::fromValue(other));
    // The mark and both zooms go at once, the choice to show hotspots stays, and the sound stops a
    // little later.
    QCOMPARE(m_viewer.state()->activeHotspotId(), QString());
    QVERIFY(m_viewer.state()->pageTransform()->isIdentity());
    QVERIFY(m_viewer.state()->fullscreenTransform()->isIdentity());
    QVERIFY(m_viewer.state()->showsHotspots());
    QCOMPARE(m_viewer.layer()->soundCount(), 2);
    QVERIFY(m_viewer.layer()->soundTarget(1)->showsOutline());
    QTRY_VERIFY(!m_viewer.state()->isAudioPlaying());
    // The same page again changes nothing.
    m_viewer.state()->pageTransform()->zoomBy(2);
    m_viewer.view()->setProperty("page", QVariant::fromValue(other));
    // An equal page set once more is no change, so the zoom of 2 survives.
    QCOMPARE(m_viewer.state()->pageTransform()->zoom(), 2.0);
}

void TestPageViewer::tapThatChangesThePage_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("pointer") << u"pointer"_s;
    QTest::newRow("touch") << u"touch"_s;
    QTest::newRow("keyboard") << u"keyboard"_s;
    QTest::newRow("screen reader") << u"screen reader"_s;
}

void TestPageViewer::tapThatChangesThePage()
{
    QFETCH(QString, how);
    LessonPage next = testPage();
    next.id = u"p3"_s;
    // On the same rectangle as "plain", so the last check can tap at the usual point.
    next.soundHotspots = {sound(u"next"_s, {20, 20, 60, 40})};
    next.navigationHotspots.clear();
    // As the lesson screen does: the link's page replaces this one at once,
    // while the tap that asked for it is still being handled.
    connect(m_viewer.state(), &InteractiveLessonViewState::navigate, m_viewer.view(), [&](const QString &pageId) {
        // Runs inside the tap: the signal calls it directly, so the targets are replaced while one
        // of them is still on the call stack.
        if (pageId == next.id)
            m_viewer.view()->setProperty("page", QVariant::fromValue(next));
    });
    // The link lies below the sounds of the top line in reading order, so
    // they go before it does.
    QPointer<HotspotTarget> link = m_viewer.layer()->navigationTarget(0);
    const QPoint onLink = m_viewer.onScreen({200, 210});
    if (how == u"pointer") {
        QTest::mouseClick(m_viewer.window(), Qt::LeftButton, {}, onLink);
    } else if (how == u"touch") {
        QTest::touchEvent(m_viewer.window(), m_touch.get()).press(0, onLink);
        QTest::touchEvent(m_viewer.window(), m_touch.get()).release(0, onLink);
    } else if (how == u"keyboard") {
        link->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(link->hasActiveFocus());
        QTest::keyClick(m_viewer.window(), Qt::Key_Return);
    } else {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(link);
        QVERIFY(face && face->actionInterface());
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    // No wait here: by the time the event has been handled the new page is in.
    QCOMPARE(m_viewer.state()->page().id, u"p3"_s);
    QCOMPARE(m_viewer.layer()->soundCount(), 1);
    QCOMPARE(m_viewer.layer()->tooltipTarget(), nullptr);
    // The old targets left the page at once, and are deleted once the tap
    // is over.
    QVERIFY(!m_viewer.child("hotspot-plain"));
    QVERIFY(!m_viewer.child("navigation-hotspot-0"));
    // Deletion comes only with the event loop, as the target was still handling the tap; the
    // QPointer turns null when it has happened.
    QTRY_VERIFY(!link);
    QCOMPARE(m_viewer.tapResult({50, 40}), u"sound:next"_s);
}

void TestPageViewer::disposalMidPlaybackIsQuiet()
{
    // The view goes while its playback waits for the stop: the player is
    // released without waiting and nothing answers into the dead view.
    QCOMPARE(m_viewer.tapResult({50, 40}), u"sound:plain"_s);
    QCOMPARE(m_viewer.tapResult({290, 50}), u"sound:filled"_s);
    QPointer<InteractiveLessonViewState> state = m_viewer.state();
    m_viewer.dispose();
    // The state goes with the view, within dispose().
    QVERIFY(!state);
    // The player's completions were queued before this mark; by the time it
    // runs they have all been delivered (into nothing, and silently).
    bool delivered = false;
    // Queued calls in one thread run in the order they were posted, which is what makes this a
    // mark.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&delivered] { delivered = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(delivered);
}

QTEST_MAIN(TestPageViewer)
#include "tst_pageviewer.moc"
