/*
 * Drives AudioPlayer and checks how its play and stop requests are answered, and how often.
 * initTestCase() builds one bundle of good, broken and out-of-bounds files, which the later tests
 * share through m_bundle while each player test makes its own player. Answers arrive through
 * callbacks, so a test hands out Outcomes::callback(), lets await() run the event loop until the
 * first answer, and then looks at the recorded list to catch extra ones. The address and resolve
 * tests need no player and call AssetStream directly.
 */
#include "catalog/assetbundle.h"
#include "media/assetstream.h"
#include "media/audioplayer.h"
#include "media/mediaengine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using Outcome = AudioPlayer::Outcome;

// Every outcome a play delivered, to check that it comes exactly once.
struct Outcomes {
    // Shared with the callbacks, so an answer that comes after this object has gone still has a
    // list to land in.
    std::shared_ptr<std::vector<Outcome>> seen = std::make_shared<std::vector<Outcome>>();
    AudioPlayer::PlayDone callback() const
    {
        // Captures a copy of the pointer rather than this, which ties the callback to the list and
        // not to the struct.
        return [seen = seen](Outcome outcome) { seen->push_back(outcome); };
    }
    bool arrived() const { return !seen->empty(); }
};

// The real mpv on recordings made here by ffmpeg, in a bundle of its own.
class TestAudioPlayer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() before the other slots, and calls a slot named with _data first
    // to fill the rows for its test.
    void initTestCase();
    void address_data();
    void address();
    void resolve_data();
    void resolve();
    void playsValidRecordings_data();
    void playsValidRecordings();
    void failsWithoutCrashing_data();
    void failsWithoutCrashing();
    void laterPlaySupersedesEarlier_data();
    void laterPlaySupersedesEarlier();
    void stopSilencesPlayback();
    void stopCompletesWhenIdle();
    void stopSupersedesPendingPlay();
    void replayRestartsFromBeginning();
    void recordingEndsOnItsOwn();
    void disposeWithPendingPlay_data();
    void disposeWithPendingPlay();
    void disposedPlayerFails();

private:
    void generate(const QString &assetPath, const QStringList &ffmpegArguments);
    void write(const QString &assetPath, const QByteArray &content);
    static Outcome await(const Outcomes &outcomes);
    // Returns once the player has answered a stop issued now: whatever mpv
    // had to say before it has been handled by then.
    static void roundTrip(AudioPlayer &player);

    QTemporaryDir m_dir;
    // A subfolder of m_dir, not m_dir itself, so that files can lie outside the bundle and still
    // be removed with the temporary folder.
    QString m_root;
    std::shared_ptr<const AssetBundle> m_bundle;
};

void TestAudioPlayer::generate(const QString &assetPath, const QStringList &ffmpegArguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-y"} + ffmpegArguments
                     + QStringList{m_root + "/" + assetPath});
    QVERIFY2(ffmpeg.waitForFinished(60000), "ffmpeg did not finish");
    QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAllStandardError().constData());
}

void TestAudioPlayer::write(const QString &assetPath, const QByteArray &content)
{
    QFile file(m_root + "/" + assetPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Waits up to ten seconds while events are processed, and returns the first outcome only. Callers
// that care about a second one must look at seen themselves.
Outcome TestAudioPlayer::await(const Outcomes &outcomes)
{
    // On a timeout the list is empty and front() may not be called. The cast -1 stands for no
    // answer, so the caller's QCOMPARE has a value to report.
    if (!QTest::qWaitFor([&] { return outcomes.arrived(); }, 10000))
        return Outcome(-1);
    return outcomes.seen->front();
}

void TestAudioPlayer::roundTrip(AudioPlayer &player)
{
    bool answered = false;
    player.stop([&answered] { answered = true; });
    QTRY_VERIFY(answered);
}

// bundle/assets/sounds/{tone.ogg, tone.mp3, tone.wav, long.ogg, short.ogg,
// broken files, outside.ogg -> ../../../outside.ogg,
// sibling.ogg -> ../../../bundle2/assets/sounds/tone.ogg} beside outside.ogg,
// bundle2 (a sibling whose name starts with the bundle's), bundle/secret.ogg
// and bundle/assets2/tone.ogg, which lie in the bundle but not under assets/.
void TestAudioPlayer::initTestCase()
{
    QVERIFY(MediaEngine::initialize().isEmpty());
    QVERIFY(m_dir.isValid());
    m_root = m_dir.filePath(QStringLiteral("bundle"));
    QVERIFY(QDir().mkpath(m_root + "/assets/sounds"));
    // One source for all the formats, so the playable files differ in codec and container but not
    // in content.
    const QStringList tone{"-f", "lavfi", "-i", "sine=frequency=440:duration=1.5"};
    generate("assets/sounds/tone.ogg", tone + QStringList{"-c:a", "libopus"});
    generate("assets/sounds/tone.mp3", tone + QStringList{"-c:a", "libmp3lame"});
    generate("assets/sounds/tone.wav", tone + QStringList{"-c:a", "pcm_s16le"});
    generate("assets/sounds/vorbis.ogg", tone + QStringList{"-c:a", "libvorbis"});
    // Twenty seconds outlast the checks made while it plays, so the tests that stop, replace or
    // dispose of it do not meet its natural end.
    generate("assets/sounds/long.ogg", {"-f", "lavfi", "-i", "sine=frequency=330:duration=20", "-c:a", "libopus"});
    // Short enough that recordingEndsOnItsOwn() sees the end well within the default wait of
    // QTRY_VERIFY.
    generate("assets/sounds/short.ogg", {"-f", "lavfi", "-i", "sine=frequency=550:duration=0.3", "-c:a", "libopus"});
    // A playable recording. It is copied to the other forbidden places too, so a refusal there
    // comes from where the file lies and not from what it holds.
    generate("secret.ogg", tone + QStringList{"-c:a", "libopus"});
    QFile::copy(m_root + "/secret.ogg", m_dir.filePath("outside.ogg"));
    QVERIFY(QFile::link(m_dir.filePath("outside.ogg"), m_root + "/assets/sounds/outside.ogg"));
    const QString sibling = m_dir.filePath("bundle2/assets/sounds");
    QVERIFY(QDir().mkpath(sibling));
    QVERIFY(QFile::copy(m_root + "/secret.ogg", sibling + "/tone.ogg"));
    QVERIFY(QFile::link(sibling + "/tone.ogg", m_root + "/assets/sounds/sibling.ogg"));
    QVERIFY(QDir().mkpath(m_root + "/assets2"));
    QVERIFY(QFile::copy(m_root + "/secret.ogg", m_root + "/assets2/tone.ogg"));

    QFile ogg(m_root + "/assets/sounds/tone.ogg");
    QVERIFY(ogg.open(QIODevice::ReadOnly));
    const QByteArray oggBytes = ogg.readAll();
    write("assets/sounds/empty.ogg", {});
    // Cut inside the container's headers: nothing decodable remains.
    write("assets/sounds/truncated.ogg", oggBytes.left(48));
    write("assets/sounds/text.mp3", QByteArray("This is a text file, not a recording.\n").repeated(40));
    QByteArray noise(8192, '\0');
    // A fixed formula gives the same bytes on every run, all between 0 and 250. The first three
    // are 13, 151 and 38, so the file does not begin with the OggS mark of an Ogg page.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    write("assets/sounds/noise.ogg", noise);
    m_bundle = std::make_shared<const AssetBundle>(m_root);
}

void TestAudioPlayer::address_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("uri");
    QTest::newRow("catalog path") << "assets/sounds/ba.mp3" << "asset:///sounds/ba.mp3";
    QTest::newRow("already inside assets") << "sounds/ba.mp3" << "asset:///sounds/ba.mp3";
    // Exactly one leading assets/ is dropped. The second belongs to the path and has to stay, or a
    // folder of that name inside assets could not be addressed.
    QTest::newRow("only the first prefix") << "assets/assets/x.mp3" << "asset:///assets/x.mp3";
    QTest::newRow("case-sensitive") << "Assets/x.mp3" << "asset:///Assets/x.mp3";
    QTest::newRow("not at the start") << "x/assets/y.mp3" << "asset:///x/assets/y.mp3";
    QTest::newRow("a folder named like assets") << "assets2/x.mp3" << "asset:///assets2/x.mp3";
}

void TestAudioPlayer::address()
{
    QFETCH(QString, path);
    QFETCH(QString, uri);
    QCOMPARE(AssetStream::uri(path), uri);
}

void TestAudioPlayer::resolve_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("file"); // empty when refused

    QTest::newRow("plain") << "asset:///sounds/tone.ogg" << "assets/sounds/tone.ogg";
    // Dot segments are allowed as long as the result stays inside. No folder x exists under
    // sounds, so the path has to be worked out without it.
    QTest::newRow("dot segments inside") << "asset:///sounds/./x/../tone.ogg" << "assets/sounds/tone.ogg";
    // Resolving only decides whether a place is allowed. That nothing lies there shows up later,
    // when the file is opened; the row for a missing file in failsWithoutCrashing_data() covers
    // that.
    QTest::newRow("missing file is still a place") << "asset:///sounds/none.ogg" << "assets/sounds/none.ogg";
    QTest::newRow("parent") << "asset:///../x.ogg" << "";
    // The root of an address is assets, so a single step up already leaves it, although secret.ogg
    // is still within the bundle's folder.
    QTest::newRow("bundle but not assets") << "asset:///../secret.ogg" << "";
    QTest::newRow("climbs twice") << "asset:///sounds/../../secret.ogg" << "";
    // After the three slashes of the scheme the path left is /etc/passwd, which must not replace
    // the root it is joined to.
    QTest::newRow("absolute") << "asset:////etc/passwd" << "";
    QTest::newRow("link outside") << "asset:///sounds/outside.ogg" << "";
    // Names that a plain prefix test of the paths would take for inside.
    QTest::newRow("sibling bundle") << "asset:///../../bundle2/assets/sounds/tone.ogg" << "";
    // The address itself has no step upwards. Only following the link shows that the file lies in
    // bundle2.
    QTest::newRow("link to the sibling bundle") << "asset:///sounds/sibling.ogg" << "";
    QTest::newRow("sibling of assets") << "asset:///../assets2/tone.ogg" << "";
    QTest::newRow("no path") << "asset:///" << "";
    QTest::newRow("other scheme") << "file:///etc/passwd" << "";
    // With two slashes, sounds stands where a URI has its host, so it is not read as a folder.
    QTest::newRow("host form") << "asset://sounds/tone.ogg" << "";
}

void TestAudioPlayer::resolve()
{
    QFETCH(QString, uri);
    QFETCH(QString, file);
    const std::optional<QString> resolved = AssetStream::resolve(*m_bundle, uri);
    // An empty file column means refusal is expected. If a path comes back after all, the failure
    // message shows which one.
    if (file.isEmpty())
        QVERIFY2(!resolved, qPrintable(resolved.value_or(QString())));
    else
        QCOMPARE(resolved, std::optional<QString>(m_root + "/" + file));
}

void TestAudioPlayer::playsValidRecordings_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("opus ogg") << "sounds/tone.ogg";
    QTest::newRow("vorbis ogg") << "sounds/vorbis.ogg";
    QTest::newRow("mp3") << "sounds/tone.mp3";
    QTest::newRow("wav") << "sounds/tone.wav";
}

void TestAudioPlayer::playsValidRecordings()
{
    QFETCH(QString, source);
    AudioPlayer player(m_bundle);
    QVERIFY(player.isValid());
    Outcomes outcomes;
    player.play(source, outcomes.callback());
    QCOMPARE(await(outcomes), Outcome::Started);
    QVERIFY(player.isPlaying());
    // The core's clock moves: it really plays.
    QTRY_VERIFY(player.position().value_or(0) > 0.2);
    // Checked after the clock has moved past 0.2 s, so a second outcome sent early in playback
    // would be seen here.
    QCOMPARE(outcomes.seen->size(), 1u);
}

void TestAudioPlayer::failsWithoutCrashing_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("missing") << "sounds/none.ogg";
    QTest::newRow("empty") << "sounds/empty.ogg";
    QTest::newRow("truncated") << "sounds/truncated.ogg";
    QTest::newRow("text named mp3") << "sounds/text.mp3";
    QTest::newRow("noise named ogg") << "sounds/noise.ogg";
    // The address resolves to a place inside assets, but a folder is not a recording, so the
    // failure has to come from a later step than the path check.
    QTest::newRow("folder") << "sounds";
    QTest::newRow("parent") << "../secret.ogg";
    QTest::newRow("absolute") << "/etc/passwd";
    QTest::newRow("link outside") << "sounds/outside.ogg";
    QTest::newRow("empty source") << "";
}

void TestAudioPlayer::failsWithoutCrashing()
{
    QFETCH(QString, source);
    AudioPlayer player(m_bundle);
    Outcomes failed;
    player.play(source, failed.callback());
    QCOMPARE(await(failed), Outcome::Failed);
    QVERIFY(!player.isPlaying());

    // The same player goes on working.
    Outcomes next;
    player.play("sounds/tone.ogg", next.callback());
    QCOMPARE(await(next), Outcome::Started);
    // The second play must not add a Superseded to a request that has already failed.
    QCOMPARE(failed.seen->size(), 1u);
}

void TestAudioPlayer::laterPlaySupersedesEarlier_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("valid then valid") << "sounds/long.ogg" << "sounds/tone.mp3";
    QTest::newRow("broken then valid") << "sounds/text.mp3" << "sounds/tone.ogg";
    // The first request still ends as Superseded here. The failure belongs to the second one
    // alone.
    QTest::newRow("valid then broken") << "sounds/long.ogg" << "sounds/empty.ogg";
    // With the same file on both sides, outcomes can only be matched to their requests by the
    // call, not by the name.
    QTest::newRow("same twice") << "sounds/tone.ogg" << "sounds/tone.ogg";
}

void TestAudioPlayer::laterPlaySupersedesEarlier()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // Rests on the file name: empty.ogg is the only broken file used as a second source. A row
    // with another broken second file needs this condition widened.
    const bool secondPlays = second != "sounds/empty.ogg";
    AudioPlayer player(m_bundle);
    Outcomes a;
    Outcomes b;
    player.play(first, a.callback());
    // No events are processed between the two calls, so the first request is still unanswered when
    // the second arrives.
    player.play(second, b.callback());
    QCOMPARE(await(b), secondPlays ? Outcome::Started : Outcome::Failed);
    QCOMPARE(*a.seen, std::vector<Outcome>{Outcome::Superseded});
    QCOMPARE(player.isPlaying(), secondPlays);
    // The first load's late events must not reach either completion.
    roundTrip(player);
    QCOMPARE(*a.seen, std::vector<Outcome>{Outcome::Superseded});
    QCOMPARE(b.seen->size(), 1u);
}

void TestAudioPlayer::stopSilencesPlayback()
{
    AudioPlayer player(m_bundle);
    Outcomes outcomes;
    player.play("sounds/long.ogg", outcomes.callback());
    QCOMPARE(await(outcomes), Outcome::Started);
    // Made after the start, so it counts only the change to silence and not the one to playing.
    QSignalSpy playingChanged(&player, &AudioPlayer::playingChanged);
    int stops = 0;
    bool silentAtStop = false;
    player.stop([&] {
        ++stops;
        // Recorded inside the callback, because the state has to be silent already when the stop
        // is reported, not some time afterwards.
        silentAtStop = !player.isPlaying() && !player.position();
    });
    QVERIFY(QTest::qWaitFor([&] { return stops > 0; }, 10000));
    QVERIFY(silentAtStop);
    QCOMPARE(playingChanged.size(), 1);
    QCOMPARE(player.position(), std::nullopt);
    roundTrip(player);
    QCOMPARE(stops, 1);
    // A play that was answered with Started gets no further outcome when it is stopped.
    QCOMPARE(outcomes.seen->size(), 1u);
}

void TestAudioPlayer::stopCompletesWhenIdle()
{
    AudioPlayer player(m_bundle);
    int stops = 0;
    player.stop([&stops] { ++stops; });
    // The second stop does not replace the first: both callbacks have to run, even though nothing
    // was playing.
    player.stop([&stops] { ++stops; });
    QTRY_COMPARE(stops, 2);
    QVERIFY(!player.isPlaying());
}

void TestAudioPlayer::stopSupersedesPendingPlay()
{
    AudioPlayer player(m_bundle);
    Outcomes outcomes;
    bool stopped = false;
    player.play("sounds/long.ogg", outcomes.callback());
    player.stop([&stopped] { stopped = true; });
    QTRY_VERIFY(stopped);
    // Stopping a play before it has started counts as superseding it, just as a newer play does.
    QCOMPARE(*outcomes.seen, std::vector<Outcome>{Outcome::Superseded});
    roundTrip(player);
    QVERIFY(!player.isPlaying());
    QCOMPARE(outcomes.seen->size(), 1u);
}

void TestAudioPlayer::replayRestartsFromBeginning()
{
    AudioPlayer player(m_bundle);
    Outcomes first;
    player.play("sounds/long.ogg", first.callback());
    QCOMPARE(await(first), Outcome::Started);
    // Gets past one second first. Otherwise the check below for a position under 1.0 would also
    // pass if playback had simply gone on.
    QTRY_VERIFY(player.position().value_or(0) > 1.0);

    Outcomes again;
    player.play("sounds/long.ogg", again.callback());
    QCOMPARE(await(again), Outcome::Started);
    // The time reported for the new start, not the old one's.
    QTRY_VERIFY(player.position().has_value());
    QVERIFY2(*player.position() < 1.0, qPrintable(QString::number(*player.position())));
    QVERIFY(player.isPlaying());
}

void TestAudioPlayer::recordingEndsOnItsOwn()
{
    AudioPlayer player(m_bundle);
    QSignalSpy playingChanged(&player, &AudioPlayer::playingChanged);
    Outcomes outcomes;
    player.play("sounds/short.ogg", outcomes.callback());
    QCOMPARE(await(outcomes), Outcome::Started);
    QTRY_VERIFY(!player.isPlaying());
    // The spy was there before the play, so it sees two changes: to playing at the start and back
    // at the end.
    QCOMPARE(playingChanged.size(), 2);
    // The natural end is told through playingChanged only; the play callback is not called again.
    QCOMPARE(outcomes.seen->size(), 1u);
}

void TestAudioPlayer::disposeWithPendingPlay_data()
{
    QTest::addColumn<bool>("deleteIt"); // else dispose() and keep the object
    QTest::addColumn<bool>("started");  // the first play started before
    QTest::newRow("delete at once") << true << false;
    QTest::newRow("dispose at once") << false << false;
    QTest::newRow("delete while playing") << true << true;
    QTest::newRow("dispose while playing") << false << true;
}

void TestAudioPlayer::disposeWithPendingPlay()
{
    QFETCH(bool, deleteIt);
    QFETCH(bool, started);
    auto player = std::make_unique<AudioPlayer>(m_bundle);
    Outcomes outcomes;
    bool stopped = false;
    player->play("sounds/long.ogg", outcomes.callback());
    if (started)
        QCOMPARE(await(outcomes), Outcome::Started);
    // Leaves a stop and a second play outstanding when the player goes. Both still have to be
    // answered, as callers may be waiting for them.
    player->stop([&stopped] { stopped = true; });
    Outcomes last;
    player->play("sounds/tone.ogg", last.callback());
    if (deleteIt)
        player.reset();
    else
        player->dispose();
    QCOMPARE(await(last), Outcome::Superseded);
    // Not waited for: by the time the later play has its outcome, the stop issued before it must
    // have been answered.
    QVERIFY(stopped);
    // A first play that had started keeps that single outcome. One still pending was superseded by
    // the stop.
    QCOMPARE(*outcomes.seen, std::vector<Outcome>{started ? Outcome::Started : Outcome::Superseded});
    // Nothing else may come, from mpv or the queue: mpv can no longer wake
    // the player, and a call queued now runs after whatever was queued.
    bool flushed = false;
    QMetaObject::invokeMethod(qApp, [&flushed] { flushed = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(flushed);
    QCOMPARE(last.seen->size(), 1u);
    QCOMPARE(outcomes.seen->size(), 1u);
    // Null in the rows that deleted the player, so the state can be asked only after dispose().
    if (player)
        QVERIFY(!player->isPlaying());
}

void TestAudioPlayer::disposedPlayerFails()
{
    AudioPlayer player(m_bundle);
    Outcomes started;
    player.play("sounds/long.ogg", started.callback());
    QCOMPARE(await(started), Outcome::Started);
    QSignalSpy playingChanged(&player, &AudioPlayer::playingChanged);
    player.dispose();
    // Checked without processing events in between: dispose() has to take effect before it
    // returns, including the one playingChanged.
    QVERIFY(!player.isValid());
    QVERIFY(!player.isPlaying());
    QCOMPARE(playingChanged.size(), 1);

    Outcomes after;
    bool stopped = false;
    player.play("sounds/tone.ogg", after.callback());
    player.stop([&stopped] { stopped = true; });
    // A play requested after dispose() fails, whereas one pending at that moment is superseded.
    // The stop still completes, so its caller is not left waiting.
    QCOMPARE(await(after), Outcome::Failed);
    QTRY_VERIFY(stopped);
    player.dispose(); // twice is harmless
}

// Creates a QCoreApplication, which the waits and the queued call on qApp need, without asking for
// a display.
QTEST_GUILESS_MAIN(TestAudioPlayer)
#include "tst_audioplayer.moc"
