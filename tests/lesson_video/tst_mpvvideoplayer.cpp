#include "catalog/assetbundle.h"
#include "lesson_video/lessonvideoviewstate.h"
#include "lesson_video/mpvvideoplayer.h"
#include "videobundle.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Each completion once, with its answer.
struct Outcome {
    std::shared_ptr<std::optional<bool>> loaded = std::make_shared<std::optional<bool>>();
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    std::function<void(bool)> callback() const
    {
        return [loaded = loaded, calls = calls](bool value) {
            ++*calls;
            *loaded = value;
        };
    }
};

} // namespace

// The real libmpv on small videos made here by ffmpeg.
class TestMpvVideoPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString problem = m_videos.make();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        m_bundle = m_videos.bundle();
    }

    void opensPausedAndTellsTheSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("640x480") << u"assets/videos/square.mp4"_s << 640 << 480;
        QTest::newRow("640x360") << u"assets/videos/wide.mp4"_s << 640 << 360;
    }
    void opensPausedAndTellsTheSize()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(int, height);
        MpvVideoPlayer player(m_bundle);
        QVERIFY(player.isValid());
        QSignalSpy sizes(&player, &MpvVideoPlayer::videoSizeChanged);
        Outcome outcome;
        player.open(path, outcome.callback());
        QTRY_VERIFY_WITH_TIMEOUT(outcome.loaded->has_value(), 10000);
        QCOMPARE(**outcome.loaded, true);
        QVERIFY(player.isPaused());
        QTRY_VERIFY(!sizes.isEmpty() && sizes.last().at(0).value<std::optional<int>>() == width
                    && sizes.last().at(1).value<std::optional<int>>() == height);
        player.play();
        QTRY_VERIFY(!player.isPaused());
        player.pause();
        QTRY_VERIFY(player.isPaused());
    }

    void failsWithoutCrashing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << u"assets/videos/none.mp4"_s;
        QTest::newRow("corrupt") << u"assets/videos/corrupt.mp4"_s;
        QTest::newRow("truncated") << u"assets/videos/truncated.mp4"_s;
        QTest::newRow("not a video") << u"assets/videos/text.mp4"_s;
        QTest::newRow("climbs out of the bundle") << u"assets/../outside.mp4"_s;
        QTest::newRow("another scheme") << u"file:///etc/passwd"_s;
    }
    void failsWithoutCrashing()
    {
        QFETCH(QString, path);
        MpvVideoPlayer player(m_bundle);
        Outcome outcome;
        player.open(path, outcome.callback());
        QVERIFY(!outcome.loaded->has_value()); // never from inside the call
        QTRY_VERIFY_WITH_TIMEOUT(outcome.loaded->has_value(), 10000);
        QCOMPARE(**outcome.loaded, false);
        // The next open completes after anything left of the failed one.
        Outcome next;
        player.open(u"assets/videos/wide.mp4"_s, next.callback());
        QTRY_VERIFY_WITH_TIMEOUT(next.loaded->has_value(), 10000);
        QCOMPARE(**next.loaded, true);
        QCOMPARE(*outcome.calls, 1);
    }

    // An error after a successful open reaches the player's listeners. No
    // broken file does it (mpv plays truncated and corrupted media to their
    // end), so the picture output fails instead: the player is told a
    // render context exists when none does, and the file, loaded, is given
    // up once its first frame finds no output.
    void errorAfterTheOpenIsReported()
    {
        MpvVideoPlayer player(m_bundle, MpvVideoPlayer::Output::Picture);
        QSignalSpy failed(&player, &MpvVideoPlayer::playbackFailed);
        Outcome outcome;
        player.open(u"assets/videos/square.mp4"_s, outcome.callback());
        player.outputReady();
        QTRY_VERIFY_WITH_TIMEOUT(outcome.loaded->has_value() && !failed.isEmpty(), 10000);
        // The open itself succeeded: the error is the player's own report.
        QCOMPARE(**outcome.loaded, true);
        QCOMPARE(*outcome.calls, 1);
        // Reported once, also when mpv is asked for more.
        player.seekTo(1);
        player.setVolume(40);
        QTRY_COMPARE(player.volume(), 40.0);
        QCOMPARE(failed.size(), 1);
    }

    // A view made before the run's bundle is known: its opens fail.
    void withoutABundleOpensFail()
    {
        MpvVideoPlayer player(nullptr);
        Outcome outcome;
        player.open(u"assets/videos/square.mp4"_s, outcome.callback());
        QTRY_VERIFY_WITH_TIMEOUT(outcome.loaded->has_value(), 10000);
        QCOMPARE(**outcome.loaded, false);
    }

    void laterOpenSupersedesEarlier()
    {
        MpvVideoPlayer player(m_bundle);
        Outcome first, second;
        player.open(u"assets/videos/square.mp4"_s, first.callback());
        player.open(u"assets/videos/wide.mp4"_s, second.callback());
        QTRY_VERIFY_WITH_TIMEOUT(second.loaded->has_value(), 10000);
        QCOMPARE(**first.loaded, false);
        QCOMPARE(**second.loaded, true);
    }

    void disposedWithAnOpenPending()
    {
        auto player = std::make_unique<MpvVideoPlayer>(m_bundle);
        Outcome outcome;
        player->open(u"assets/videos/square.mp4"_s, outcome.callback());
        player.reset();
        QTRY_VERIFY(outcome.loaded->has_value());
        QCOMPARE(**outcome.loaded, false);
    }

    // The view's state on the real player: opening, ready, the ratio the
    // file reports, and the error view for a broken file.
    void stateOnTheRealPlayer()
    {
        auto owned = std::make_unique<MpvVideoPlayer>(m_bundle);
        MpvVideoPlayer *player = owned.get();
        LessonVideoViewState state(std::move(owned));
        state.setLanguage(u"en"_s);
        connect(player, &MpvVideoPlayer::videoSizeChanged, &state, &LessonVideoViewState::videoSizeReported);
        LessonVideo video;
        video.id = u"square"_s;
        video.asset = u"assets/videos/square.mp4"_s;
        state.setVideo(video);
        QVERIFY(state.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), 10000);
        QCOMPARE(state.error(), QString());
        QTRY_COMPARE(state.aspectRatio(), 4.0 / 3.0);
        video.asset = u"assets/videos/corrupt.mp4"_s;
        state.setVideo(video);
        QCOMPARE(state.aspectRatio(), 16.0 / 9.0);
        QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), 10000);
        QCOMPARE(state.error(), u"Could not play the local video. Please retry."_s);
    }

private:
    VideoBundle m_videos;
    std::shared_ptr<const AssetBundle> m_bundle;
};

QTEST_MAIN(TestMpvVideoPlayer)
#include "tst_mpvvideoplayer.moc"
