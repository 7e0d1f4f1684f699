/*
 * Tests the lesson video's state and its rules with no real playback. A fake player writes the
 * path and completion callback of each open into a shared record and counts pauses, so a test
 * decides when an open settles, in which order and with what result. Before each test, init()
 * makes a new record and then a state that owns a player writing to it. Path, clock and frame
 * height rules run as tables, while the other tests drive the state through its reports and read
 * back loading, error and aspect ratio.
 */
#include "lesson_video/lessonvideoviewstate.h"
#include "lesson_video/videorules.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A player whose opens the test settles.
struct Calls {
    // Kept in the order they were made, with their callbacks uncalled, so that a test can settle
    // an older open after a newer one was made.
    std::vector<std::pair<QString, std::function<void(bool)>>> opens;
    int pauses = 0;
};

// The state owns this player and destroys it with itself, so the calls are written to a shared
// record that the test can still read afterwards.
class TestPlayer : public LessonVideoViewState::Player
{
public:
    explicit TestPlayer(std::shared_ptr<Calls> calls) : m_calls(std::move(calls)) {}
    void open(const QString &path, std::function<void(bool)> done) override { m_calls->opens.emplace_back(path, std::move(done)); }
    void pause() override { ++m_calls->pauses; }

private:
    std::shared_ptr<Calls> m_calls;
};

LessonVideo video(const QString &asset)
{
    LessonVideo made;
    made.id = u"v"_s;
    made.asset = asset;
    return made;
}

} // namespace

class TestLessonVideoState : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_calls = std::make_shared<Calls>();
        m_state = std::make_unique<LessonVideoViewState>(std::make_unique<TestPlayer>(m_calls));
        // The error texts compared in pathRule() and errorEventAfterASuccessfulOpenAndRetry() are
        // the English ones.
        m_state->setLanguage(u"en"_s);
    }

    void pathRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("bundled") << u"assets/videos/intro.mp4"_s << true;
        QTest::newRow("in a subfolder") << u"assets/videos/unit1/intro.mp4"_s << true;
        // Has the right beginning and the right extension, so the climb out of the folder is what
        // refuses it.
        QTest::newRow("climbs out") << u"assets/videos/../catalog.mp4"_s << false;
        QTest::newRow("outside videos") << u"videos/intro.mp4"_s << false;
        QTest::newRow("assets but not videos") << u"assets/sounds/intro.mp4"_s << false;
        QTest::newRow("assets itself") << u"assets/intro.mp4"_s << false;
        // Matching the folder without its closing slash would let this one through.
        QTest::newRow("a folder named like videos") << u"assets/videos-old/intro.mp4"_s << false;
        QTest::newRow("absolute") << u"/assets/videos/intro.mp4"_s << false;
        QTest::newRow("upper-case extension") << u"assets/videos/intro.MP4"_s << false;
        QTest::newRow("more after the extension") << u"assets/videos/intro.mp4.bak"_s << false;
    }
    void pathRule()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QCOMPARE(VideoRules::isBundledVideo(path), accepted);
        // A refused path never reaches the player and ends in the error;
        // an accepted one reaches it as the catalog gives it.
        m_state->setVideo(video(path));
        QCOMPARE(m_calls->opens.size(), accepted ? size_t(1) : size_t(0));
        if (!accepted) {
            // The refusal may settle through the event loop, so it is waited for; an accepted path
            // must have reached the player before setVideo() returns.
            QTRY_VERIFY(!m_state->isLoading());
            QCOMPARE(m_state->error(), u"Could not play the local video. Please retry."_s);
        } else {
            QCOMPARE(m_calls->opens[0].first, path);
        }
    }

    void clockText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing yet") << 0.0 << u"0:00"_s;
        QTest::newRow("negative") << -3.0 << u"0:00"_s;
        // Cut, not rounded: 65.9 is 65 whole seconds, 1:05 and not 1:06.
        QTest::newRow("fraction dropped") << 65.9 << u"1:05"_s;
        QTest::newRow("last minute of the hour") << 3599.0 << u"59:59"_s;
        QTest::newRow("the hour") << 3600.0 << u"1:00:00"_s;
        QTest::newRow("minutes padded") << 3725.0 << u"1:02:05"_s;
        QTest::newRow("two-digit minutes") << 4500.0 << u"1:15:00"_s;
        // 36061 = 10 x 3600 + 1 x 60 + 1; the hours are not padded, the minutes and seconds are.
        QTest::newRow("many hours") << 36061.0 << u"10:01:01"_s;
    }
    void clockText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(LessonVideoViewState::clockText(seconds), text);
    }

    void frameHeight_data()
    {
        const double unlimited = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("room");
        QTest::addColumn<double>("height");
        // 16/9 would need 900 for a width of 1600; the visible height of 1000 allows 720.
        QTest::newRow("capped by the visible height") << 1600.0 << unlimited << 720.0;
        QTest::newRow("by the ratio") << 800.0 << unlimited << 450.0;
        // The ratio gives 618.75, under the cap of 720, and the room then cuts it to 500.
        QTest::newRow("by the room below its top") << 1100.0 << 500.0 << 500.0;
        QTest::newRow("room larger than needed") << 800.0 << 600.0 << 450.0;
        // The ratio gives 618.75 and the room 40, but the room does not push the frame below 180.
        QTest::newRow("no room still shows a frame") << 1100.0 << 40.0 << 180.0;
        // 200 x 9 / 16 = 112.5 is already below 180, and that minimum does not raise it.
        QTest::newRow("a small frame is not enlarged") << 200.0 << 40.0 << 112.5;
    }
    void frameHeight()
    {
        QFETCH(double, width);
        QFETCH(double, room);
        QFETCH(double, height);
        QCOMPARE(VideoRules::frameHeight(width, VideoRules::defaultAspectRatio, 1000, room), height);
    }

    void onlyTheLatestOpenSettles()
    {
        m_state->setVideo(video(u"assets/videos/a.mp4"_s));
        m_state->setVideo(video(u"assets/videos/b.mp4"_s));
        QCOMPARE(m_calls->opens.size(), size_t(2));
        // The callback of the replaced video: its failure must neither end the loading of the
        // second one nor show an error.
        m_calls->opens[0].second(false);
        QVERIFY(m_state->isLoading());
        QCOMPARE(m_state->error(), QString());
        m_calls->opens[1].second(true);
        QVERIFY(!m_state->isLoading());
        QCOMPARE(m_state->error(), QString());
    }

    void errorEventAfterASuccessfulOpenAndRetry()
    {
        m_state->setVideo(video(u"assets/videos/a.mp4"_s));
        m_calls->opens[0].second(true);
        m_state->videoSizeReported(640, 480);
        QCOMPARE(m_state->aspectRatio(), 4.0 / 3.0);
        m_state->playerFailed();
        QCOMPARE(m_state->error(), u"Could not play the local video. Please retry."_s);
        // Opens the current video again, and at once drops the error and the old picture's 4/3
        // ratio, before the new open settles.
        m_state->open();
        QVERIFY(m_state->isLoading());
        QCOMPARE(m_state->error(), QString());
        QCOMPARE(m_state->aspectRatio(), 16.0 / 9.0);
        QCOMPARE(m_calls->opens.back().first, u"assets/videos/a.mp4"_s);
    }

    void sizeReportsWithoutASizeChangeNothing()
    {
        // A ratio needs both a width and a height above zero; otherwise the default stays.
        m_state->videoSizeReported(640, std::nullopt);
        m_state->videoSizeReported(0, 480);
        m_state->videoSizeReported(std::nullopt, 480);
        QCOMPARE(m_state->aspectRatio(), 16.0 / 9.0);
    }

    void leavingTheApplicationPauses()
    {
        m_state->applicationLeft();
        QCOMPARE(m_calls->pauses, 1);
    }

    void completionAfterTheViewIsGone()
    {
        m_state->setVideo(video(u"assets/videos/a.mp4"_s));
        auto done = m_calls->opens[0].second;
        m_state.reset();
        // Read after the reset, so that a pause made while the state goes is not counted against
        // the late callback.
        const int pausesBefore = m_calls->pauses;
        // The state is gone (AddressSanitizer would see any touch of it):
        // a late failure neither retries nor reaches the player.
        done(false);
        // Lets whatever the callback may have queued run before the counts are compared.
        QCoreApplication::processEvents();
        QCOMPARE(m_calls->opens.size(), size_t(1));
        QCOMPARE(m_calls->pauses, pausesBefore);
    }

    void errorTextInEachLanguage()
    {
        m_state->setLanguage(u"fr"_s);
        QCOMPARE(m_state->errorText(), u"Impossible de lire la vidéo locale. Réessayez."_s);
        m_state->setLanguage(u"ar"_s);
        QCOMPARE(m_state->errorText(), u"تعذّر تشغيل ملف الفيديو المحلي. أعد المحاولة."_s);
    }

private:
    std::shared_ptr<Calls> m_calls;
    std::unique_ptr<LessonVideoViewState> m_state;
};

QTEST_MAIN(TestLessonVideoState)
#include "tst_lessonvideostate.moc"
