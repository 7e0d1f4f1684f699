/*
 * Tests that PagePlayback stops before it plays, lets the latest tap win and reports a failure
 * only for the playback still current. HeldPlayer puts the completions it is handed into a shared
 * Calls, and the test runs them by hand through takeStop() and takePlay(), so the order of events
 * is exact and nothing sounds. A play() therefore needs a takeStop() before it reaches the plays
 * queue. One last test uses the real AudioPlayer with WAV files written on the spot and waits on
 * the event loop instead.
 */
#include "catalog/assetbundle.h"
#include "media/audioplayer.h"
#include "media/mediaengine.h"
#include "interactive_lesson/pageplayback.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>

using namespace Qt::StringLiterals;

namespace {

// A player whose completions the test gives, in the order it chooses.
struct Calls
{
    std::deque<std::function<void()>> stops;
    std::deque<std::pair<QString, std::function<void(bool)>>> plays;
};

class HeldPlayer : public PagePlayback::Player
{
public:
    explicit HeldPlayer(std::shared_ptr<Calls> calls) : m_calls(std::move(calls)) {}
    // An empty callback becomes a function that does nothing, so takeStop() can call whatever it
    // takes from the queue.
    void stop(std::function<void()> done) override { m_calls->stops.push_back(done ? done : [] {}); }
    void play(const QString &source, std::function<void(bool)> done) override
    {
        m_calls->plays.emplace_back(source, std::move(done));
    }

private:
    std::shared_ptr<Calls> m_calls;
};

// Half a second of silence as a PCM WAV file.
QByteArray silentWav()
{
    // 4000 samples of two bytes make 8000 bytes of data. The RIFF size field counts what follows
    // it, 36 header bytes and the data, here 8036, so the whole array is 8044 bytes long.
    const quint32 rate = 8000, samples = rate / 2;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Raw writes, since operator<< on a C string would put a length in front and a terminating
    // zero behind.
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    // Appended past the stream, so this must follow its last write: the stream keeps its own
    // position, 44, and a later write would land on the samples.
    data.append(QByteArray(int(samples * 2), '\0'));
    return data;
}

} // namespace

class TestPagePlayback : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(MediaEngine::initialize().isEmpty()); }

    void init()
    {
        m_calls = std::make_shared<Calls>();
        m_playback = std::make_unique<PagePlayback>(std::make_unique<HeldPlayer>(m_calls));
    }
    void cleanup() { m_playback.reset(); }

    // Stop, then play: the recording starts only after the stop completes.
    void playStopsFirst()
    {
        m_playback->play(u"ba"_s, u"assets/sounds/ba.ogg"_s);
        QCOMPARE(m_playback->activeHotspotId(), u"ba"_s);
        QCOMPARE(m_calls->stops.size(), size_t(1));
        QVERIFY(m_calls->plays.empty());
        takeStop();
        QCOMPARE(m_calls->plays.size(), size_t(1));
        QCOMPARE(m_calls->plays.front().first, u"assets/sounds/ba.ogg"_s);
    }

    // A then B before A's stop has completed: only B plays, B stays lit.
    void laterTapSupersedes()
    {
        m_playback->play(u"a"_s, u"assets/a.ogg"_s);
        m_playback->play(u"b"_s, u"assets/b.ogg"_s);
        // Each play() queued a stop of its own: the first one answered is a's, which starts
        // nothing, the second is b's.
        takeStop();
        QVERIFY(m_calls->plays.empty());
        takeStop();
        QCOMPARE(m_calls->plays.size(), size_t(1));
        QCOMPARE(m_calls->plays.front().first, u"assets/b.ogg"_s);
        QCOMPARE(m_playback->activeHotspotId(), u"b"_s);
    }

    // Only the current playback may report a failure.
    void failures_data()
    {
        QTest::addColumn<QString>("between"); // what happens before the player answers
        QTest::addColumn<bool>("shown");
        QTest::newRow("current playback") << u""_s << true;
        QTest::newRow("another tap meanwhile") << u"play"_s << false;
        QTest::newRow("stop meanwhile") << u"stop"_s << false;
        QTest::newRow("page change meanwhile") << u"reset"_s << false;
    }
    void failures()
    {
        QFETCH(QString, between);
        QFETCH(bool, shown);
        m_playback->play(u"a"_s, u"assets/missing.ogg"_s);
        takeStop();
        if (between == u"play")
            m_playback->play(u"b"_s, u"assets/b.ogg"_s);
        else if (between == u"stop")
            m_playback->stop();
        else if (between == u"reset")
            m_playback->reset();
        // The front of the queue is still a's playback. In the row with another tap, b has got no
        // further than its stop, which is left unanswered.
        takePlay(false);
        QCOMPARE(m_playback->audioFailed(), shown);
    }

    void stopKeepsTheHighlight()
    {
        m_playback->play(u"a"_s, u"assets/a.ogg"_s);
        takeStop();
        takePlay(true);
        const quint64 before = m_playback->generation();
        m_playback->stop();
        QVERIFY(m_playback->generation() > before);
        // play()'s own stop was taken above, so the one left comes from the stop() call.
        QCOMPARE(m_calls->stops.size(), size_t(1));
        QCOMPARE(m_playback->activeHotspotId(), u"a"_s);
    }

    void resetForgetsAndNeverStartsAWaitingPlayback()
    {
        m_playback->play(u"a"_s, u"assets/missing.ogg"_s);
        takeStop();
        takePlay(false);
        QVERIFY(m_playback->audioFailed());
        m_playback->play(u"b"_s, u"assets/b.ogg"_s);
        m_playback->reset();
        QVERIFY(m_playback->activeHotspotId().isEmpty());
        QVERIFY(!m_playback->audioFailed());
        // However many stops are queued by now, all are answered, and still b must not start.
        while (!m_calls->stops.empty())
            takeStop();
        QVERIFY(m_calls->plays.empty());
    }

    // Completions that arrive after the viewer has gone touch nothing.
    void completionsAfterDestruction()
    {
        m_playback->play(u"a"_s, u"assets/a.ogg"_s);
        m_playback.reset();
        // The queued callback outlives the playback because the test holds Calls too; running it
        // must not reach the destroyed object.
        takeStop();
        QVERIFY(m_calls->plays.empty());
    }

    // The real player: a recording that plays, and one that is missing.
    void onTheRecordingsPlayer_data()
    {
        QTest::addColumn<QString>("audio");
        QTest::addColumn<bool>("fails");
        QTest::newRow("plays") << u"assets/sounds/silence.wav"_s << false;
        QTest::newRow("missing") << u"assets/sounds/missing.wav"_s << true;
        QTest::newRow("outside the assets") << u"../secret.wav"_s << true;
    }
    void onTheRecordingsPlayer()
    {
        QFETCH(QString, audio);
        QFETCH(bool, fails);
        QTemporaryDir bundle;
        QVERIFY(QDir(bundle.path()).mkpath(u"assets/sounds"_s));
        for (const QString &name : {u"assets/sounds/silence.wav"_s, u"secret.wav"_s}) {
            QFile file(bundle.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(silentWav());
        }
        // Declared before the playback that works on it, and so destroyed after it.
        AudioPlayer player(std::make_shared<const AssetBundle>(bundle.path()));
        PagePlayback playback(PagePlayback::on(player));
        QSignalSpy playing(&player, &AudioPlayer::playingChanged);
        playback.play(u"h1"_s, audio);
        // The outcome comes later from the event loop, so both branches wait for it.
        if (fails) {
            QTRY_VERIFY(playback.audioFailed());
        } else {
            QTRY_VERIFY(!playing.isEmpty());
            QVERIFY(!playback.audioFailed());
        }
        QCOMPARE(playback.activeHotspotId(), u"h1"_s);
    }

private:
    // Answers the oldest waiting stop. It leaves the queue before it runs, so whatever it calls on
    // the player finds the queue up to date.
    void takeStop()
    {
        QVERIFY(!m_calls->stops.empty());
        auto done = std::move(m_calls->stops.front());
        m_calls->stops.pop_front();
        done();
    }
    // Answers the oldest playback: true means it started, false that it failed.
    void takePlay(bool started)
    {
        QVERIFY(!m_calls->plays.empty());
        auto done = std::move(m_calls->plays.front().second);
        m_calls->plays.pop_front();
        done(started);
    }

    std::shared_ptr<Calls> m_calls;
    std::unique_ptr<PagePlayback> m_playback;
};

QTEST_MAIN(TestPagePlayback)
#include "tst_pageplayback.moc"
