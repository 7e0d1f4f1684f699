/*
 * Drives the lesson viewer into and out of its fullscreen presentation and checks what the two
 * share and what they keep apart. init() swaps the window's fullscreen request for a recorder and
 * connects navigation to the same list, so a test can compare the order of entering, leaving and
 * navigating. Most tests go in through open(), which returns once the presentation is ready to be
 * clicked. The quiz carries over between the lesson screen and the presentation, while each has
 * its own zoom.
 */
#include "interactive_lesson/hotspotlayer.h"
#include "interactive_lesson/hotspottarget.h"
#include "interactive_lesson/interactivelessonviewstate.h"
#include "fullscreen/windowfullscreen.h"
#include "interactive_lesson/pagetransform.h"
#include "framewait.h"
#include "viewerharness.h"

#include <QQuickItem>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// One sound hotspot and a link, on a 600 × 800 page.
LessonPage tallPage()
{
    // The hotspots lie apart, at y 100 to 300 and 500 to 700, so a click on the middle of one
    // cannot hit the other.
    LessonPage page;
    page.id = u"tall"_s;
    page.title = LocalizedText({{u"en"_s, u"A tall page"_s}});
    page.width = 600;
    page.height = 800;
    page.image = u"assets/pages/page.png"_s;
    SoundHotspot sound;
    sound.id = u"s"_s;
    sound.x = 100;
    sound.y = 100;
    sound.width = 200;
    sound.height = 200;
    sound.audio = u"assets/sounds/tone.ogg"_s;
    page.soundHotspots = {sound};
    NavigationHotspot link;
    link.x = 100;
    link.y = 500;
    link.width = 200;
    link.height = 200;
    link.targetPageId = u"next"_s;
    page.navigationHotspots = {link};
    return page;
}

} // namespace

// The page presented over the whole window, with the window's requests
// recorded in order with the viewer's navigation.
class TestPageFullscreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Made once for the whole run; make() returns the problem as text, and an empty text means
        // success.
        const QString problem = m_bundle.make();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    void init()
    {
        m_events.clear();
        // The recorder only notes the request and leaves the window alone, so the size set below
        // holds during a presentation. It is installed before the viewer is shown, so no request
        // gets past it.
        WindowFullscreen::setRequest(
            [this](QWindow *, bool fullscreen) { m_events.append(fullscreen ? u"enter"_s : u"exit"_s); });
        QVERIFY(m_viewer.show(tallPage(), 1000));
        m_viewer.window()->resize(1000, 700);
        // Appends to the same list as the requests; that is what lets a test see that "exit" came
        // before "navigate:next".
        connect(state(), &InteractiveLessonViewState::navigate, this,
                [this](const QString &target) { m_events.append(u"navigate:"_s + target); });
    }
    void cleanup()
    {
        // Disposed while the recorder is still installed: a presentation left open by a test asks
        // for "exit" here, and that must not reach the real request. After the "dispose" row this
        // is the second call, so dispose() has to stand being repeated.
        m_viewer.dispose();
        WindowFullscreen::restoreDefaultRequest();
    }

    void doublePressOpensOnePresentation();
    void zoomIsItsOwnAndFitsAtEveryStart();
    void everyWayOutBringsTheWindowBack_data();
    void everyWayOutBringsTheWindowBack();
    void linkInsideEndsThePresentationFirst();
    void controlsTakeAtMostFourTenths();
    void quizIsShared();
    void feedbackScrollsIntoViewOnANarrowWindow();

private:
    InteractiveLessonViewState *state() const { return m_viewer.state(); }
    // The view's "presentation" object holds the content in its "item" property, which may still
    // be null; open() therefore tests the result before using it.
    QObject *presentation() const { return m_viewer.view()->property("presentation").value<QObject *>()->property("item").value<QObject *>(); }
    // Searches only below the presentation. The lesson screen has items of the same name, such as
    // "practice-card", which m_viewer.child() finds instead.
    QQuickItem *inside(const char *name) const { return presentation()->findChild<QQuickItem *>(QString::fromLatin1(name)); }
    void open();

    TestBundle m_bundle;
    ViewerHarness m_viewer;
    QStringList m_events;
};

void TestPageFullscreen::open()
{
    m_viewer.click(m_viewer.child("interactive-enter-fullscreen"));
    QTRY_VERIFY(state()->isFullscreenShown());
    // The state changes first and the content follows, so both are waited for; items looked up
    // earlier might not exist yet.
    QTRY_VERIFY(presentation() && presentation()->property("opened").toBool());
}

void TestPageFullscreen::doublePressOpensOnePresentation()
{
    QQuickItem *button = m_viewer.child("interactive-enter-fullscreen");
    m_viewer.click(button);
    m_viewer.click(button);
    // A third request, made past the button, so the state itself has to ignore repeats and not
    // just the button.
    state()->showFullscreen();
    QTRY_VERIFY(presentation() && presentation()->property("opened").toBool());
    // A second request would have reached the window by the next frame.
    QVERIFY(nextFrameShown(m_viewer.window()));
    // The whole list is compared, so a second "enter" or an early "exit" fails too.
    QCOMPARE(m_events, QStringList{u"enter"_s});
    QVERIFY(state()->isFullscreenShown());
}

void TestPageFullscreen::zoomIsItsOwnAndFitsAtEveryStart()
{
    // Zooms the lesson page before opening, so that a shared transform would show: 2 would turn
    // into 6 after the zoom by 3.
    state()->pageTransform()->zoomBy(2);
    open();
    state()->fullscreenTransform()->zoomBy(3);
    QCOMPARE(state()->pageTransform()->zoom(), 2.0);
    QMetaObject::invokeMethod(presentation(), "close");
    QTRY_VERIFY(!state()->isPresenting());
    open();
    // The presentation starts fitted again although it was left at 3, while the lesson page keeps
    // its 2.
    QVERIFY(state()->fullscreenTransform()->isIdentity());
    QCOMPARE(state()->pageTransform()->zoom(), 2.0);
}

void TestPageFullscreen::everyWayOutBringsTheWindowBack_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("exit button") << u"button"_s;
    QTest::newRow("Escape") << u"escape"_s;
    QTest::newRow("F11") << u"f11"_s;
    QTest::newRow("the viewer goes away") << u"dispose"_s;
}

void TestPageFullscreen::everyWayOutBringsTheWindowBack()
{
    QFETCH(QString, way);
    open();
    if (way == u"button")
        m_viewer.click(inside("interactive-exit-fullscreen"));
    else if (way == u"escape")
        QTest::keyClick(m_viewer.window(), Qt::Key_Escape);
    else if (way == u"f11")
        QTest::keyClick(m_viewer.window(), Qt::Key_F11);
    else
        m_viewer.dispose();
    // Waits, because the request to leave may come only after the key or click has been handled.
    QTRY_COMPARE(m_events, (QStringList{u"enter"_s, u"exit"_s}));
    // After dispose() there is no viewer left whose state or focus could be checked.
    if (way != u"dispose") {
        // Focus is compared right after this wait and without a retry, so it must be back by the
        // time isPresenting() turns false.
        QTRY_VERIFY(!state()->isPresenting());
        // The lesson screen's button has the keyboard again.
        QCOMPARE(m_viewer.window()->activeFocusItem(), m_viewer.child("interactive-enter-fullscreen"));
    }
}

void TestPageFullscreen::linkInsideEndsThePresentationFirst()
{
    open();
    QQuickItem *area = inside("interactive-fullscreen-viewport");
    QVERIFY(area);
    // Looked up below the presentation, to get its own layer and not the one of the lesson screen.
    auto *layer = presentation()->findChild<HotspotLayer *>();
    QQuickItem *link = layer->navigationTarget(0);
    m_viewer.click(link);
    // Navigation comes last: the window is asked to leave fullscreen before the viewer moves to
    // the next page.
    QTRY_COMPARE(m_events, (QStringList{u"enter"_s, u"exit"_s, u"navigate:next"_s}));
    QVERIFY(!state()->isPresenting());
}

void TestPageFullscreen::controlsTakeAtMostFourTenths()
{
    open();
    QQuickItem *controls = inside("interactive-fullscreen-controls");
    QQuickItem *page = inside("interactive-fullscreen-page");
    // Window height less the 56 of the top bar: 644. Four tenths of that are 257.6, and the extra
    // 0.5 below allows for rounding to whole pixels.
    const qreal body = 700 - 56;
    QVERIFY2(controls->height() <= 0.4 * body + 0.5, qPrintable(QString::number(controls->height())));
    QVERIFY(controls->height() > 0);
    // No height lost between the bar, the controls and the page.
    QCOMPARE(controls->y(), 56.0);
    QCOMPARE(page->y(), controls->y() + controls->height());
    // The page fills the rest, its height filled and bands at the sides.
    QCOMPARE(page->y() + page->height(), 700.0);
    QQuickItem *area = inside("interactive-fullscreen-viewport");
    QCOMPARE(area->height(), page->height());
    QCOMPARE(area->width(), 1000.0);
    auto *pageBox = presentation()->findChild<QQuickItem *>(u"interactive-page-box"_s);
    QCOMPARE(pageBox->height(), page->height());
    // The page is 600 × 800, so at the full body height of 644 it would be just 483 wide in a
    // window of 1000; some band is left at the side whatever height the controls take.
    QVERIFY(pageBox->x() > 0);
}

void TestPageFullscreen::quizIsShared()
{
    open();
    m_viewer.click(inside("interactive-listen-and-find"));
    QVERIFY(state()->isQuizRunning());
    QVERIFY(inside("practice-card")->isVisible());
    QMetaObject::invokeMethod(presentation(), "close");
    QTRY_VERIFY(!state()->isPresenting());
    // The quiz was started inside the presentation and has to go on in the lesson screen after it
    // closes.
    QVERIFY(m_viewer.child("practice-card")->isVisible());
}

// On a narrow window the controls scroll within their share of the height;
// an answer brings its feedback into view there.
void TestPageFullscreen::feedbackScrollsIntoViewOnANarrowWindow()
{
    // Both are narrowed before opening, so the controls are laid out narrow from the start.
    m_viewer.view()->setWidth(360);
    m_viewer.window()->resize(400, 700);
    open();
    m_viewer.click(inside("interactive-listen-and-find"));
    QVERIFY(state()->isQuizRunning());
    auto *controls = qobject_cast<QQuickItem *>(inside("interactive-fullscreen-controls"));
    // Makes sure that the controls really overflow; otherwise the feedback would be in view
    // without any scrolling.
    QTRY_VERIFY(controls->property("contentHeight").toReal() > controls->height());
    state()->tapSound(0);
    // Right or wrong does not matter here, only that the answer gave some feedback.
    QCOMPARE(state()->answerFeedback() == InteractiveLessonViewState::AnswerFeedback::None, false);
    QQuickItem *feedback = inside("practice-feedback");
    QTRY_VERIFY(feedback->isVisible());
    const auto shownWhole = [&] {
        // Mapped to the controls themselves and not to their content, so the scroll position
        // counts: 0 is the top visible edge and height() the bottom one.
        const QRectF at = feedback->mapRectToItem(controls, QRectF(QPointF(0, 0), feedback->size()));
        return at.top() >= 0 && at.bottom() <= controls->height();
    };
    // Retried, since the scrolling may finish some time after the feedback turns visible.
    QTRY_VERIFY(shownWhole());
}

QTEST_MAIN(TestPageFullscreen)
#include "tst_pagefullscreen.moc"

