/*
 * Drives the lesson video view as a user does, with clicks, keys and pointer moves, and checks the
 * player, the controls and the pixels that reach the window. A test calls show() or showReady() to
 * build a new window on the shared bundle, then reaches the state, the player, the surface and the
 * controls through the small accessors at the end of the class. Loading, playback and drawing go
 * on while the event loop runs, so most results are waited for. Fullscreen requests are recorded
 * in m_events instead of being carried out, and cleanup() takes the window down before the default
 * request returns.
 */
#include "catalog/assetbundle.h"
#include "fullscreen/windowfullscreen.h"
#include "lesson_video/lessonvideoviewstate.h"
#include "lesson_video/mpvvideoplayer.h"
#include "catalog/qmlassets.h"
#include "videobundle.h"
#include "gldriverpin.h"
#include "lesson_video/videosurface.h"

#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

// The plugins are linked in statically; without these references the linker may drop them and the
// scene's imports would fail.
Q_IMPORT_QML_PLUGIN(Tarvela_LessonVideoPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_StringsPlugin)

using namespace Qt::StringLiterals;

namespace {

LessonVideo video(const QString &asset)
{
    LessonVideo made;
    made.id = u"v1"_s;
    made.asset = asset;
    made.title = LocalizedText({{u"ar"_s, u"الحروف"_s}, {u"fr"_s, u"Les lettres"_s}, {u"en"_s, u"The letters"_s}});
    return made;
}

// Allows for a black that is not drawn as exact zero: (15, 15, 15) still counts as black, (16, 0,
// 0) does not.
bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
}

} // namespace

// The lesson video view in a window of its own, on real libmpv and videos
// made by ffmpeg. Headless runs draw with the software scene graph; the
// same checks run again through OpenGL under a virtual display.
class TestLessonVideoView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The answer is the description of what went wrong, empty when the videos were made.
        const QString problem = m_videos.make();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        m_bundle = std::make_shared<AssetBundle>(m_videos.path(u""_s));
    }
    void init()
    {
        m_events.clear();
        // Set before a test makes its window, so that going fullscreen leaves the test window's
        // size alone and the order of the requests can be compared.
        WindowFullscreen::setRequest(
            [this](QWindow *, bool fullscreen) { m_events.append(fullscreen ? u"enter"_s : u"exit"_s); });
    }
    void cleanup()
    {
        // The window goes first: a view destroyed while fullscreen still asks to leave it, and
        // that request must reach the recorder, not the default one.
        dispose();
        WindowFullscreen::restoreDefaultRequest();
    }

    void opensPausedAndShowsThePicture_data()
    {
        QTest::addColumn<QString>("asset");
        // The cap of 0.72 x 1000 = 720 is above both heights, so the picture's ratio alone decides
        // them.
        QTest::addColumn<qreal>("frameHeight");
        // 760 wide in a 1000-high window: 570 at 4/3; 427.5 at 16/9.
        QTest::newRow("640x480") << u"assets/videos/square.mp4"_s << 570.0;
        QTest::newRow("640x360") << u"assets/videos/wide.mp4"_s << 427.5;
    }
    void opensPausedAndShowsThePicture()
    {
        QFETCH(QString, asset);
        QFETCH(qreal, frameHeight);
        QVERIFY(show(asset));
        QVERIFY(state()->isLoading());
        QVERIFY(child("lesson-video-loading")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!state()->isLoading(), 15000);
        QCOMPARE(state()->error(), QString());
        QVERIFY(!child("lesson-video-loading")->isVisible());
        // The frame takes the picture's ratio once the player has reported a size, which need not
        // be at the moment the loading ends.
        QTRY_COMPARE(child("lesson-video-frame")->height(), frameHeight);
        QVERIFY(player()->isPaused());
        // The test pattern shows: its middle is coloured, not the black frame.
        QTRY_VERIFY_WITH_TIMEOUT(!isBlack(pixelAt(child("lesson-video-frame"), 0.5, 0.3)), 10000);
        // The picture seen above was drawn without playing: the video still stands at its start.
        QCOMPARE(player()->position(), 0.0);
    }

    void playsPausesAndSeeksFromControlsAndKeys()
    {
        QVERIFY(showReady(u"assets/videos/square.mp4"_s));
        // Made once the first picture has shown, so that it counts the pictures of the playback
        // alone.
        QSignalSpy frames(surface(), &VideoSurface::frameShown);
        click(child("video-play"));
        QTRY_VERIFY(!player()->isPaused());
        QTRY_VERIFY(player()->position() > 0.3);
        QVERIFY(state()->keepsDisplayAwake());
        QTRY_VERIFY(frames.count() > 5);

        QQuickItem *area = child("lesson-video-player");
        // Keys go to the item with the focus, so the player area takes it from the button just
        // clicked.
        area->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTRY_VERIFY(player()->isPaused());
        QVERIFY(!state()->keepsDisplayAwake());
        // The drawing thread's count runs ahead of the UI thread's, never
        // behind, and once the pictures stop the two agree.
        QVERIFY(surface()->framesDrawn() >= surface()->framesShown());
        QTRY_COMPARE(surface()->framesDrawn(), surface()->framesShown());
        // Read while paused, when it stands still: Right must land at this value plus 5 and Left
        // must come back to it.
        const double before = player()->position();
        QTest::keyClick(m_window.get(), Qt::Key_Right);
        QTRY_VERIFY(qAbs(player()->position() - (before + 5)) < 0.2);
        QTest::keyClick(m_window.get(), Qt::Key_Left);
        QTRY_VERIFY(qAbs(player()->position() - before) < 0.2);
        QVERIFY(player()->isPaused());
        // The position is below ten seconds here, shown as 0:0 and a digit; the part after the
        // slash is the length.
        QVERIFY(child("video-time")->property("text").toString().startsWith(u"0:0"_s));
        QVERIFY(child("video-time")->property("text").toString().endsWith(u" / 0:12"_s));
    }

    void volumeMuteAndSpeed()
    {
        QVERIFY(showReady(u"assets/videos/square.mp4"_s));
        click(child("video-mute"));
        QTRY_VERIFY(player()->isMuted());
        // The tooltip names what the next press does, not the present state.
        QCOMPARE(child("video-mute")->property("tooltip").toString(), u"Unmute"_s);
        QQuickItem *volume = child("video-volume");
        volume->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Left);
        // One Left on the slider takes a new player to 95; one Down on the sound button takes it
        // to 90 in narrowControlsStayInsideAndApart().
        QTRY_COMPARE(player()->volume(), 95.0);

        // The menu by keyboard: it opens on Space, its first entry is 0.75.
        child("video-speed")->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        // The focus leaves the button once the menu is open; a Down sent earlier would go to the
        // button instead.
        QTRY_VERIFY(m_window->activeFocusItem() != child("video-speed"));
        QTest::keyClick(m_window.get(), Qt::Key_Down);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_COMPARE(player()->speed(), 0.75);
        QCOMPARE(child("video-speed")->property("text").toString(), u"0.75×"_s);
    }

    void leavingTheApplicationPausesAndNeverResumes()
    {
        QVERIFY(showReady(u"assets/videos/square.mp4"_s));
        player()->play();
        QTRY_VERIFY(!player()->isPaused());
        for (const Qt::ApplicationState left : {Qt::ApplicationInactive, Qt::ApplicationHidden}) {
            // The pass before left the player paused, so each kind of leaving starts from a
            // playing video.
            player()->play();
            QTRY_VERIFY(!player()->isPaused());
            // Reports the change as the platform would, so the view hears of it through its usual
            // route.
            QWindowSystemInterface::handleApplicationStateChanged(left);
            QTRY_VERIFY(player()->isPaused());
            QWindowSystemInterface::handleApplicationStateChanged(Qt::ApplicationActive);
            // A property set now is reported after anything the view asked
            // of the player on its return.
            const double volume = player()->volume() == 50 ? 60 : 50;
            player()->setVolume(volume);
            QTRY_COMPARE(player()->volume(), volume);
            QVERIFY(player()->isPaused());
        }
    }

    void brokenVideosShowTheErrorAndRetry_data()
    {
        QTest::addColumn<QString>("asset");
        // This path is refused before the player is asked; the others below pass the path rule and
        // fail when they are opened.
        QTest::newRow("refused path") << u"assets/videos/../square.mp4"_s;
        QTest::newRow("missing") << u"assets/videos/none.mp4"_s;
        QTest::newRow("corrupt") << u"assets/videos/corrupt.mp4"_s;
        QTest::newRow("truncated") << u"assets/videos/truncated.mp4"_s;
        QTest::newRow("not a video") << u"assets/videos/text.mp4"_s;
    }
    void brokenVideosShowTheErrorAndRetry()
    {
        QFETCH(QString, asset);
        QVERIFY(show(asset));
        QTRY_VERIFY_WITH_TIMEOUT(!state()->isLoading(), 15000);
        QCOMPARE(state()->error(), u"Could not play the local video. Please retry."_s);
        QVERIFY(child("lesson-video-error")->isVisible());
        QVERIFY(!child("lesson-video-player")->isVisible());
        // The error view uses the default ratio: 760 x 9 / 16 = 427.5.
        QCOMPARE(child("lesson-video-frame")->height(), 760 * 9 / 16.0);
        bool reopened = false;
        // Loading can end again before a polling wait would look, so the moment when it is loading
        // with the error gone is caught from the signal.
        connect(state(), &LessonVideoViewState::changed, this,
                [this, &reopened] { reopened = reopened || (state()->isLoading() && state()->error().isEmpty()); });
        click(child("lesson-video-retry"));
        // Checked without waiting: the click itself must have started the new open.
        QVERIFY(reopened);
        QTRY_VERIFY_WITH_TIMEOUT(!state()->isLoading(), 15000);
        QCOMPARE(state()->error(), u"Could not play the local video. Please retry."_s);
        QVERIFY(child("lesson-video-error")->isVisible());
    }

    void retryPlaysAFileThatCameBack()
    {
        const QString missing = u"assets/videos/later.mp4"_s;
        // The file must be missing for the first open; removing one that is not there does no
        // harm.
        QFile::remove(m_videos.path(missing));
        QVERIFY(show(missing));
        QTRY_VERIFY_WITH_TIMEOUT(child("lesson-video-error")->isVisible(), 15000);
        // Put in place while the error is showing. Nothing watches for it here: the retry is what
        // finds it.
        QVERIFY(QFile::copy(m_videos.path(u"assets/videos/square.mp4"_s), m_videos.path(missing)));
        QQuickItem *retry = child("lesson-video-retry");
        // The keyboard's way to retry; brokenVideosShowTheErrorAndRetry() takes the mouse's.
        retry->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!state()->isLoading(), 15000);
        QCOMPARE(state()->error(), QString());
        QVERIFY(child("lesson-video-player")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!isBlack(pixelAt(child("lesson-video-frame"), 0.5, 0.3)), 10000);
    }

    void fitToggleCropsAndLetterboxes()
    {
        // A frame of 0.72 x 500 = 360 for a 4/3 picture 760 wide: letterboxed
        // at its sides (the picture is 480 wide, from x = 140) until it
        // fills the frame.
        QVERIFY(showReady(u"assets/videos/square.mp4"_s, 500));
        QQuickItem *frame = child("lesson-video-frame");
        QTRY_COMPARE(frame->height(), 360.0);
        QQuickItem *toggle = child("video-fit-toggle");
        QCOMPARE(toggle->property("tooltip").toString(), u"Zoom to fill"_s);
        QCOMPARE(toggle->property("iconName").toString(), u"crop_free"_s);
        // 0.15 x 760 = 114 is left of 140, in the side bar; 0.5 x 760 = 380 is inside the picture.
        // The second point tells a letterboxed picture from a frame that is black throughout.
        QTRY_VERIFY_WITH_TIMEOUT(isBlack(pixelAt(frame, 0.15, 0.5)) && !isBlack(pixelAt(frame, 0.5, 0.3)), 10000);
        click(toggle);
        QVERIFY(player()->fillsFrame());
        QCOMPARE(toggle->property("tooltip").toString(), u"Show entire video"_s);
        QCOMPARE(toggle->property("iconName").toString(), u"fit_screen"_s);
        // The player's flag changes with the click, but the pixels need a new drawing. The point
        // at x = 114 is now covered by the picture.
        QTRY_VERIFY_WITH_TIMEOUT(!isBlack(pixelAt(frame, 0.15, 0.5)), 10000);
        click(toggle);
        QVERIFY(!player()->fillsFrame());
        QTRY_VERIFY_WITH_TIMEOUT(isBlack(pixelAt(frame, 0.15, 0.5)), 10000);

        // After the error view the video comes back letterboxed.
        click(toggle);
        QVERIFY(player()->fillsFrame());
        // The failure is reported by hand on a good file, so that the retry can succeed and show
        // what became of the toggle.
        state()->playerFailed();
        QTRY_VERIFY(child("lesson-video-error")->isVisible());
        click(child("lesson-video-retry"));
        QTRY_VERIFY_WITH_TIMEOUT(!state()->isLoading() && state()->error().isEmpty(), 15000);
        QCOMPARE(toggle->property("tooltip").toString(), u"Zoom to fill"_s);
        QTRY_VERIFY_WITH_TIMEOUT(isBlack(pixelAt(frame, 0.15, 0.5)) && !isBlack(pixelAt(frame, 0.5, 0.3)), 10000);
    }

    void fitToggleStaysTopLeftInArabic()
    {
        QVERIFY(showReady(u"assets/videos/square.mp4"_s, 1000, u"ar"_s));
        QQuickItem *frame = child("lesson-video-frame");
        QQuickItem *toggle = child("video-fit-toggle");
        // Arabic mirrors a layout that follows the reading direction, which would put the toggle
        // at the right; it has to stay 8 px from the top left corner.
        QCOMPARE(toggle->mapToItem(frame, QPointF(0, 0)), QPointF(8, 8));
        QCOMPARE(toggle->property("tooltip").toString(), u"تكبير لملء الشاشة"_s);
        // The play button stays at the left of the bar too.
        QVERIFY(child("video-play")->mapToItem(frame, QPointF(0, 0)).x() < frame->width() / 4);
    }

    void fullscreenPageAroundTheWindow_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("button") << u"button"_s;
        QTest::newRow("escape") << u"escape"_s;
        QTest::newRow("F again") << u"F"_s;
        // The view is destroyed while fullscreen, and the window must still be asked to leave it.
        QTest::newRow("the view goes") << u"dispose"_s;
    }
    void fullscreenPageAroundTheWindow()
    {
        QFETCH(QString, way);
        QVERIFY(showReady(u"assets/videos/square.mp4"_s));
        QQuickItem *area = child("lesson-video-player");
        area->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_F);
        QTRY_VERIFY(state()->isFullscreen());
        QCOMPARE(m_events, QStringList{u"enter"_s});
        // The same player area covers the window.
        QTRY_COMPARE(area->size(), QSizeF(m_window->size()));
        // The focus has to come along with the area, or Escape and F would no longer reach it.
        QVERIFY(area->hasActiveFocus());
        QCOMPARE(child("video-fullscreen")->property("tooltip").toString(), u"Exit fullscreen"_s);
        // The picture is drawn at the new size: the window's middle shows it.
        QTRY_VERIFY_WITH_TIMEOUT(!isBlack(pixelAt(area, 0.5, 0.3)), 10000);
        if (way == u"button")
            click(child("video-fullscreen"));
        else if (way == u"escape")
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
        else if (way == u"F")
            QTest::keyClick(m_window.get(), Qt::Key_F);
        else
            dispose();
        // The whole list is compared, so the one request to leave has to follow the one to enter,
        // whichever way was taken.
        QTRY_COMPARE(m_events, (QStringList{u"enter"_s, u"exit"_s}));
        // The view and the window are gone in this row; state() would be null in the checks below.
        if (way == u"dispose")
            return;
        QVERIFY(!state()->isFullscreen());
        // The area is back in the lesson's frame and takes its height from it again.
        QTRY_COMPARE(area->height(), child("lesson-video-frame")->height());
        QVERIFY(area->hasActiveFocus());
        // Back in its frame, the picture still shows.
        QTRY_VERIFY_WITH_TIMEOUT(!isBlack(pixelAt(child("lesson-video-frame"), 0.5, 0.3)), 10000);
    }

    void pictureComesBackAfterLeavingTheWindow()
    {
        // Out of the window, the surface's render context goes; back in, a
        // new one gets the loaded file's picture.
        QVERIFY(showReady(u"assets/videos/square.mp4"_s));
        // Kept because the item forgets it in the next line. Losing its visual parent takes the
        // view out of the scene without destroying it.
        QQuickItem *parent = m_view->parentItem();
        m_view->setParentItem(nullptr);
        // A frame drawn without it: the scene graph has let its nodes go.
        QSignalSpy swapped(m_window.get(), &QQuickWindow::frameSwapped);
        // A paused video asks for no new frames, so one is requested; the spy is already listening
        // when it comes.
        m_window->update();
        QVERIFY(swapped.wait(10000));
        m_view->setParentItem(parent);
        QTRY_VERIFY_WITH_TIMEOUT(!isBlack(pixelAt(child("lesson-video-frame"), 0.5, 0.3)), 10000);
    }

    void goingAwayAsTheCoreBecomesReady_data()
    {
        QTest::addColumn<bool>("wholeWindow");
        QTest::newRow("the view") << false;
        QTest::newRow("the window") << true;
    }
    void goingAwayAsTheCoreBecomesReady()
    {
        // The render context is being made on the drawing thread for a core
        // that has just become ready when the view, or its whole window,
        // goes: nothing is drawn for it, and nothing keeps its core.
        QFETCH(bool, wholeWindow);
        QVERIFY(show(u"assets/videos/square.mp4"_s));
        // Weak, so that the test itself does not keep the core alive: it expires when the last
        // owner lets go.
        std::weak_ptr<mpv_handle> core;
        bool hadCore = false;
        // Takes the view or the window away from inside the signal, which is the moment under
        // test; waiting for the signal and acting afterwards would be too late.
        connect(player(), &MpvVideoPlayer::coreReady, this, [&] {
            core = player()->sharedCore();
            // A weak pointer that was never set counts as expired too. Without this flag the last
            // check would pass even if no core had been there.
            hadCore = !core.expired();
            if (wholeWindow)
                dispose();
            else
                delete std::exchange(m_view, nullptr);
        });
        // Both branches above clear m_view, so this also tells that the signal came.
        QTRY_VERIFY_WITH_TIMEOUT(!m_view, 15000);
        QVERIFY(hadCore);
        // The window is still there in the first row alone; in the second it went with the view.
        if (m_window) {
            // A frame drawn without it: its renderer has gone.
            QSignalSpy swapped(m_window.get(), &QQuickWindow::frameSwapped);
            m_window->update();
            QTRY_VERIFY_WITH_TIMEOUT(swapped.count() > 0, 10000);
        }
        // Waited for, since the drawing side may give up its share of the core later than the view
        // does.
        QTRY_VERIFY_WITH_TIMEOUT(core.expired(), 10000);
    }

    void controlsHideWhilePlayingAndComeBackOnMovement()
    {
        QVERIFY(showReady(u"assets/videos/square.mp4"_s));
        QQuickItem *play = child("video-play");
        const QPoint middle = child("lesson-video-frame")->mapToScene(QPointF(380, 100)).toPoint();
        QTest::mouseMove(m_window.get(), middle);
        QVERIFY(play->isVisible());
        player()->play();
        // Resting pointer: they go, with the fit toggle.
        QTRY_VERIFY_WITH_TIMEOUT(!play->isVisible(), 6000);
        QVERIFY(!child("video-fit-toggle")->isVisible());
        // Ten pixels away: going to the same point again would be no movement.
        QTest::mouseMove(m_window.get(), middle + QPoint(10, 10));
        QTRY_VERIFY(play->isVisible());
        // Paused, they stay, also once the pointer counts as resting.
        player()->pause();
        QTRY_VERIFY(player()->isPaused());
        QQuickItem *area = child("lesson-video-player");
        // The pointer must count as resting before the check below; made earlier, it would pass
        // just because the time to hide had not come.
        QTRY_VERIFY_WITH_TIMEOUT(area->property("pointerResting").toBool(), 6000);
        QVERIFY(play->isVisible());
    }

    // A click on the seek bar goes there, exactly, also on a video of a few
    // seconds, and the handle follows.
    void seekBarClickSeeksThere()
    {
        QVERIFY(showReady(u"assets/videos/short.mp4"_s));
        // The expected positions are fractions of the duration, so it has to be known before the
        // first click.
        QTRY_VERIFY(player()->duration() > 4);
        QQuickItem *seek = child("video-seek");
        QQuickTest::qWaitForPolish(m_window.get());
        // The fraction is taken along the bar without its padding: with a left padding of 10 and
        // 200 px available, 0.6 clicks at x = 10 + 120 = 130.
        const auto clickAt = [&](qreal fraction) {
            const qreal left = seek->property("leftPadding").toReal();
            const qreal width = seek->property("availableWidth").toReal();
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                              seek->mapToScene(QPointF(left + width * fraction, seek->height() / 2)).toPoint());
        };
        // Forwards first, then back. For a video of 5 seconds that would be 3.0 s, then 1.25 s.
        for (const qreal fraction : {0.6, 0.25}) {
            clickAt(fraction);
            const double wanted = fraction * player()->duration();
            QTRY_VERIFY2(qAbs(player()->position() - wanted) < 0.3,
                         qPrintable(QString::number(player()->position()) + u" for "_s + QString::number(wanted)));
            // The handle shows the player's position, not just the place of the click.
            QTRY_VERIFY(qAbs(seek->property("value").toDouble() - player()->position()) < 0.05);
        }
        QVERIFY(player()->isPaused());
    }

    // Play at the end, whether played there or sought there, starts over.
    void playAfterTheEndStartsAgain_data()
    {
        QTest::addColumn<bool>("sought");
        QTest::newRow("sought to the end") << true;
        QTest::newRow("played to the end") << false;
    }
    void playAfterTheEndStartsAgain()
    {
        QFETCH(bool, sought);
        QVERIFY(showReady(u"assets/videos/short.mp4"_s));
        QTRY_VERIFY(player()->duration() > 4);
        if (sought) {
            // The player is paused here and stays so; the video gets to its end without having
            // played.
            player()->seekTo(player()->duration());
        } else {
            // Half a second is left to play, so the video reaches its end by itself.
            player()->seekTo(player()->duration() - 0.5);
            click(child("video-play"));
        }
        // Both rows meet here: near the end and paused, though just one of them has played.
        QTRY_VERIFY_WITH_TIMEOUT(player()->position() > player()->duration() - 0.3 && player()->isPaused(), 10000);
        click(child("video-play"));
        QTRY_VERIFY(!player()->isPaused());
        // The end lies beyond 3.7 s, as the duration is over 4, so a position under 1.5 means a
        // jump back. The next line then sees it move on from there.
        QTRY_VERIFY(player()->position() < 1.5);
        QTRY_VERIFY(player()->position() > 0.2);
    }

    // At 400 px the bar folds: the seek bar keeps 120 px as drawn, the volume
    // goes into the sound button, nothing overlaps and everything is inside
    // the frame.
    void narrowControlsStayInsideAndApart()
    {
        QVERIFY(showReady(u"assets/videos/square.mp4"_s, 800, u"fr"_s, 352));
        QQuickTest::qWaitForPolish(m_window.get());
        QQuickItem *frame = child("lesson-video-frame");
        QQuickItem *seek = child("video-seek");
        QVERIFY2(seek->width() >= 120, qPrintable(QString::number(seek->width())));
        QVERIFY(seek->property("availableWidth").toReal() >= 100);
        QVERIFY(!child("video-volume")->isVisible());
        // All rectangles are mapped to the frame, so that being inside it and overlapping each
        // other are judged in the same coordinates.
        const QRectF inside(QPointF(0, 0), frame->size());
        QList<std::pair<const char *, QRectF>> placed;
        for (const char *name : {"video-fit-toggle", "video-play", "video-time", "video-seek", "video-mute",
                                 "video-speed", "video-fullscreen"}) {
            QQuickItem *item = child(name);
            QVERIFY2(item && item->isVisible(), name);
            const QRectF rect = item->mapRectToItem(frame, QRectF(QPointF(0, 0), item->size()));
            QVERIFY2(inside.contains(rect), qPrintable(QString::fromLatin1(name) + u" at "_s + QString::number(rect.x()) + u","_s
                                                      + QString::number(rect.y()) + u" "_s + QString::number(rect.width()) + u"x"_s
                                                      + QString::number(rect.height()) + u" in "_s + QString::number(inside.width())
                                                      + u"x"_s + QString::number(inside.height())));
            // Compared with the items placed before it, which covers each pair once: 21 pairs for
            // the seven controls.
            for (const auto &[other, otherRect] : std::as_const(placed))
                QVERIFY2(!rect.intersects(otherRect), qPrintable(QString::fromLatin1(name) + u" over "_s + QString::fromLatin1(other)));
            placed.append({name, rect});
        }
        // Up and Down on the sound button set the volume.
        child("video-mute")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Down);
        QTRY_COMPARE(player()->volume(), 90.0);
    }

    // Tab walks the player's controls in one order, whether they were shown
    // or hidden (playing, pointer at rest) when the walk began.
    void tabWalksTheControlsInOneOrder()
    {
        QVERIFY(showReady(u"assets/videos/square.mp4"_s));
        QQuickItem *area = child("lesson-video-player");
        // Starts from the player itself and notes the object name after each of seven Tabs, with
        // an empty name where nothing has the focus.
        const auto walk = [&] {
            QMetaObject::invokeMethod(area, "focusPlayer");
            QStringList names;
            for (int i = 0; i < 7; ++i) {
                QTest::keyClick(m_window.get(), Qt::Key_Tab);
                names << (m_window->activeFocusItem() ? m_window->activeFocusItem()->objectName() : QString());
            }
            return names;
        };
        const QStringList expected = {u"video-fit-toggle"_s, u"video-play"_s, u"video-seek"_s, u"video-mute"_s,
                                      u"video-volume"_s, u"video-speed"_s, u"video-fullscreen"_s};
        QCOMPARE(walk(), expected);
        player()->play();
        // The first walk left the focus on the last control; it goes back to the player before the
        // controls are waited out.
        QMetaObject::invokeMethod(area, "focusPlayer");
        QTRY_VERIFY_WITH_TIMEOUT(!child("video-play")->isVisible(), 6000);
        // Begun with the controls hidden. Hidden items are passed over by Tab, so the controls
        // must be back in time for the first one.
        QCOMPARE(walk(), expected);
    }

    // Fullscreen: Space pauses and plays, Escape only leaves fullscreen, and
    // an error shows its view with retry on the fullscreen page.
    void keysAndErrorsInFullscreen()
    {
        QVERIFY(showReady(u"assets/videos/square.mp4"_s));
        click(child("video-fullscreen"));
        QTRY_VERIFY(state()->isFullscreen());
        // Space must reach the player area; while the focus is still on the button just clicked,
        // it would press that button.
        QTRY_COMPARE(m_window->activeFocusItem() ? m_window->activeFocusItem()->objectName() : QString(), u"lesson-video-player"_s);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTRY_VERIFY(!player()->isPaused());
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTRY_VERIFY(player()->isPaused());

        state()->playerFailed();
        QQuickItem *retry = child("lesson-video-retry");
        QTRY_VERIFY(retry->isVisible());
        QObject *page = m_view->property("fullscreenPage").value<QObject *>();
        auto *pageBody = page->property("contentItem").value<QQuickItem *>();
        // The error view has to be inside the fullscreen page: left in the lesson below, it would
        // be covered.
        QVERIFY(pageBody->isAncestorOf(retry));
        // A rectangle cut to the window equals itself just when it lies wholly inside, so no part
        // of the button is cut off.
        QCOMPARE(retry->mapRectToScene(QRectF(QPointF(0, 0), retry->size())).intersected(QRectF(QPointF(0, 0), m_window->size())),
                 retry->mapRectToScene(QRectF(QPointF(0, 0), retry->size())));
        click(retry);
        QTRY_VERIFY_WITH_TIMEOUT(!state()->isLoading() && state()->error().isEmpty(), 15000);
        // Neither the error nor the retry leaves fullscreen; Escape does so below.
        QVERIFY(state()->isFullscreen());

        child("lesson-video-player")->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!state()->isFullscreen());
        QVERIFY(m_view);
        QCOMPARE(m_events, (QStringList{u"enter"_s, u"exit"_s}));
    }

    void controlsAreNamedForScreenReaders()
    {
        QVERIFY(showReady(u"assets/videos/square.mp4"_s, 1000, u"fr"_s));
        const QList<std::pair<const char *, QString>> names = {
            {"video-play", u"Lecture"_s},
            {"video-mute", u"Couper le son"_s},
            {"video-fullscreen", u"Plein écran"_s},
            {"video-fit-toggle", u"Agrandir pour remplir"_s},
            {"lesson-video-player", u"Lecteur vidéo"_s},
        };
        // Asks the accessibility interface, which is what a screen reader reads, and not the QML
        // properties.
        for (const auto &[objectName, name] : names) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(child(objectName));
            QVERIFY2(face, objectName);
            QCOMPARE(face->text(QAccessible::Name), name);
        }
        QCOMPARE(child("lesson-video-offline-note")->property("text").toString(),
                 u"Cette vidéo est intégrée à l’application et fonctionne hors connexion."_s);
        // The accessible press plays.
        QAccessibleInterface *play = QAccessible::queryAccessibleInterface(child("video-play"));
        // The press a screen reader sends, with neither mouse nor key events.
        play->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!player()->isPaused());
    }

private:
    // Builds a new window with the view in it, gives it the video and waits until the window is
    // exposed. False means that the scene did not load, the view was not found, the window did not
    // appear or the view has no state, so a test must stop there before it uses the accessors.
    bool show(const QString &asset, int windowHeight = 1000, const QString &language = u"en"_s, qreal width = 760)
    {
        // A test that shows a second video starts from a new window, with nothing left of the
        // first.
        dispose();
        m_window = std::make_unique<QQuickView>();
        m_window->engine()->addImportPath(u"qrc:/"_s);
        // The engine has to be given its assets and import path before setSource(), which loads
        // the scene that uses them.
        QmlAssets::provide(*m_window->engine(), m_bundle);
        m_window->setResizeMode(QQuickView::SizeRootObjectToView);
        // The window is 40 wider than the view: 800 for the usual 760.
        m_window->resize(int(width) + 40, windowHeight);
        m_window->setInitialProperties({{u"language"_s, language}, {u"viewWidth"_s, width}});
        m_window->setSource(QUrl(u"qrc:/tests/videoscene.qml"_s));
        if (m_window->status() != QQuickView::Ready) {
            qWarning() << m_window->errors();
            return false;
        }
        // Borrowed: the view belongs to the scene, and the pointer is good as long as the window
        // lives.
        m_view = m_window->rootObject()->findChild<QQuickItem *>(u"lesson-video-view"_s);
        if (!m_view)
            return false;
        m_view->setProperty("video", QVariant::fromValue(video(asset)));
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get()) && state();
    }
    // show(), then a loaded video without an error and at least one picture shown, so that a test
    // can look at pixels or play at once.
    bool showReady(const QString &asset, int windowHeight = 1000, const QString &language = u"en"_s, qreal width = 760)
    {
        if (!show(asset, windowHeight, language, width))
            return false;
        if (!QTest::qWaitFor([this] { return !state()->isLoading(); }, 15000))
            return false;
        return state()->error().isEmpty() && QTest::qWaitFor([this] { return surface()->framesShown() > 0; }, 10000);
    }
    // The pointer is cleared before the window destroys the view it points to, so state() gives
    // null to whatever runs meanwhile. With no window there is nothing left to do, which lets
    // show() and cleanup() call it freely.
    void dispose()
    {
        m_view = nullptr;
        m_window.reset();
    }
    LessonVideoViewState *state() const
    {
        // Null without a view. player() does not check for that, so it needs a show() that
        // succeeded.
        return m_view ? m_view->property("viewState").value<LessonVideoViewState *>() : nullptr;
    }
    MpvVideoPlayer *player() const { return state()->videoPlayer(); }
    VideoSurface *surface() const { return m_view->findChild<VideoSurface *>(); }
    // Looks the item up anew at each call. Null when there is no window or no item of that name.
    QQuickItem *child(const char *objectName) const
    {
        // From the window's root: menus live on its overlay.
        return m_window ? m_window->contentItem()->findChild<QQuickItem *>(QString::fromLatin1(objectName)) : nullptr;
    }
    void click(QQuickItem *item)
    {
        // Positions are settled when the items are polished; a click worked out earlier could land
        // beside an item that is still to move.
        QQuickTest::qWaitForPolish(m_window.get());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // The window's pixel at a fraction of an item's width and height.
    QRgb pixelAt(QQuickItem *item, qreal fx, qreal fy) const
    {
        // The grabbed image is in device pixels while items are placed in logical ones: at a ratio
        // of 2, the scene's (100, 50) is the image's (200, 100).
        const QImage grabbed = m_window->grabWindow();
        const qreal ratio = grabbed.devicePixelRatio();
        const QPointF at = item->mapToScene(QPointF(item->width() * fx, item->height() * fy)) * ratio;
        return grabbed.pixel(at.toPoint());
    }

    VideoBundle m_videos;
    std::unique_ptr<QQuickView> m_window;
    std::shared_ptr<AssetBundle> m_bundle;
    // Not owned. goingAwayAsTheCoreBecomesReady() deletes the view itself and clears this in the
    // same step.
    QQuickItem *m_view = nullptr;
    QStringList m_events;
};

// Written out instead of using a QTest main macro, because the graphics API must be chosen before
// the first window exists and a call has to follow the last test.
int main(int argc, char **argv)
{
    // The OpenGL run draws through mpv's OpenGL renderer, as the application does.
    if (qEnvironmentVariableIsSet("TARVELA_TEST_OPENGL"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);
    TestLessonVideoView test;
    const int failures = QTest::qExec(&test, argc, argv);
    // Called after the tests have run and before the application object goes at the end of this
    // function.
    keepGlDriversLoaded();
    return failures;
}

#include "tst_lessonvideoview.moc"
