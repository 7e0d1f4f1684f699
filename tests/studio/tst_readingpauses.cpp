/*
 * Checks how a page read aloud is cut into its sounds, from the silence report to the finished
 * files. A made-up report tests the parsing alone; after that ffmpeg makes readings with known
 * pauses, findPauses() finds the cuts in them, and cutReading() turns those cuts into pieces that
 * ffprobe measures. Files that hold no sound must end in a problem and leave no pieces behind.
 */
#include "sound/readingpauses.h"
#include "sound/readingpieces.h"

#include <QDir>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Sounds at 0.3–0.9 s, 1.4–2.2 s and 2.6–3.1 s of a 3.4 s reading: the
// pauses between them have their middles at 1.15 s and 2.4 s.
constexpr double expectedCuts[] = {1.15, 2.40};

// Needs ffmpeg and ffprobe on the path, with the libopus and libmp3lame encoders; without them the
// tests that make readings fail rather than skip.
class TestReadingPauses : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Each between() is 1 inside its span and 0 outside, so their sum switches a 300 Hz tone on
    // and off. The codec options stand before the output path because ffmpeg applies options to
    // the file that follows. Empty when ffmpeg fails or takes over a minute.
    QString reading(const QString &name, const QStringList &codec)
    {
        const QString path = m_dir.filePath(name);
        QProcess ffmpeg;
        ffmpeg.start(u"ffmpeg"_s,
                     QStringList{u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s,
                                 u"-i"_s,
                                 u"aevalsrc='(between(t,0.3,0.9)+between(t,1.4,2.2)+between(t,2.6,3.1))*0.5*sin(2*PI*300*t)':s=48000:d=3.4"_s,
                                 u"-ac"_s, u"1"_s}
                         + codec + QStringList{path});
        return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 ? path : QString();
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void reportIsRead()
    {
        // The three pauses are 0 to 0.3, 0.9 to 1.4 and 3.1 to the end. The middle one alone has
        // sound on both sides and gives (0.9 + 1.4) / 2 = 1.15.
        const QString report = uR"(Input #0, wav, from 'x.wav':
  Duration: 00:00:03.43, start: 0.023021, bitrate: 64 kb/s
  Stream #0:0: Audio: pcm_s16le, 48000 Hz, mono, s16, 768 kb/s
[silencedetect @ 0x55] silence_start: -0.00208333
[silencedetect @ 0x55] silence_end: 0.3 | silence_duration: 0.302083
[silencedetect @ 0x55] silence_start: 0.9
[silencedetect @ 0x55] silence_end: 1.4 | silence_duration: 0.5
[silencedetect @ 0x55] silence_start: 3.1
size=N/A time=00:00:03.40 bitrate=N/A speed= 680x)"_s;
        double duration = 0;
        const std::vector<Pause> pauses = pausesInReport(report, &duration);
        QCOMPARE(duration, 3.4); // decoded, not the container's guess
        QCOMPARE(pauses.size(), std::size_t(3));
        QCOMPARE(pauses[0].start, 0.0); // a start just before zero is zero
        QCOMPARE(pauses[2].end, 3.4);   // still open at the end
        // The quiet before the first sound and after the last is no cut.
        QCOMPARE(cutsBetween(pauses, duration), std::vector<double>{1.15});
    }

    void cutsFallInThePauses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("codec");
        // No codec options here: ffmpeg chooses by the ending of the file name.
        QTest::newRow("wav") << u"reading.wav"_s << QStringList{};
        QTest::newRow("small mono ogg") << u"reading.ogg"_s << QStringList{u"-c:a"_s, u"libopus"_s, u"-b:a"_s, u"24k"_s};
        QTest::newRow("mp3") << u"reading.mp3"_s << QStringList{u"-c:a"_s, u"libmp3lame"_s};
    }
    void cutsFallInThePauses()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, codec);
        const QString path = reading(name, codec);
        QVERIFY2(!path.isEmpty(), "ffmpeg made the reading");
        const ReadingPauses found = findPauses(path);
        QVERIFY2(found.problem.isEmpty(), qPrintable(found.problem));
        // Compressed formats may pad the sound a little, so the length gets more room than the
        // cuts do.
        QVERIFY(qAbs(found.duration - 3.4) < 0.1);
        QCOMPARE(found.cuts.size(), std::size(expectedCuts));
        for (std::size_t i = 0; i < found.cuts.size(); ++i)
            QVERIFY2(qAbs(found.cuts[i] - expectedCuts[i]) <= 0.05,
                     qPrintable(u"cut %1 at %2 s"_s.arg(i).arg(found.cuts[i])));
    }

    // Cut at the pauses found, the pieces are small mono Ogg of the
    // lengths between the cuts.
    void piecesFollowTheCuts()
    {
        const QString path = reading(u"whole.wav"_s, {});
        QVERIFY(!path.isEmpty());
        const ReadingPauses found = findPauses(path);
        QCOMPARE(found.cuts.size(), std::size(expectedCuts));
        const QString out = m_dir.filePath(u"pieces"_s);
        QVERIFY(QDir().mkpath(out));
        const ReadingPieces pieces = cutReading(path, found.cuts, out, u"page-1"_s);
        QVERIFY2(pieces.problem.isEmpty(), qPrintable(pieces.problem));
        QCOMPARE(pieces.files, QStringList({out + u"/page-1-1.ogg"_s, out + u"/page-1-2.ogg"_s, out + u"/page-1-3.ogg"_s}));
        // From the start to 1.15, from there to 2.40, and on to the end at 3.4.
        const double lengths[] = {1.15, 1.25, 1.0};
        for (int i = 0; i < 3; ++i) {
            QProcess probe;
            probe.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_entries"_s, u"stream=codec_name,channels:format=duration"_s,
                                       u"-of"_s, u"default=nw=1"_s, pieces.files[i]});
            QVERIFY(probe.waitForFinished(30000));
            const QString info = QString::fromUtf8(probe.readAllStandardOutput());
            QVERIFY2(info.contains(u"codec_name=opus"_s) && info.contains(u"channels=1"_s), qPrintable(info));
            // ffprobe prints key=value lines; this takes what stands between "duration=" and the
            // end of that line.
            const double length = info.section(u"duration="_s, 1).section(u'\n', 0, 0).toDouble();
            QVERIFY2(qAbs(length - lengths[i]) <= 0.06, qPrintable(u"piece %1 lasts %2 s"_s.arg(i + 1).arg(length)));
        }
    }

    void aBadReadingLeavesNoPieces()
    {
        const QString text = m_dir.filePath(u"notes.txt"_s);
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("words");
        // Closed here so that the words are on disk before cutReading() is given the file.
        file.close();
        const QString out = m_dir.filePath(u"none"_s);
        QVERIFY(QDir().mkpath(out));
        const ReadingPieces pieces = cutReading(text, {1.0}, out, u"p"_s);
        QVERIFY2(pieces.problem.startsWith(u"piece 1 could not be made"_s), qPrintable(pieces.problem));
        QVERIFY(pieces.files.isEmpty());
        // No half-made piece may stay in the directory.
        QVERIFY(QDir(out).isEmpty());
        // With cuts out of order some problem is reported; which one is left open.
        QVERIFY(!cutReading(text, {2.0, 1.0}, out, u"p"_s).problem.isEmpty());
    }

    // Contents of "-" and "png" are marks, not bytes to write: the first leaves the file missing,
    // the second saves a real picture.
    void notARecording_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("name");
        QTest::newRow("text") << QByteArray("not a sound at all\n") << u"words.txt"_s;
        QTest::newRow("empty") << QByteArray() << u"empty.ogg"_s;
        QTest::newRow("missing") << QByteArray("-") << u"-missing.ogg"_s;
        QTest::newRow("an image") << QByteArray("png") << u"page.png"_s;
    }
    void notARecording()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        if (contents == "png") {
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(Qt::white);
            QVERIFY(image.save(path));
        } else if (contents != "-") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        const ReadingPauses found = findPauses(path);
        QVERIFY2(found.problem.startsWith(u"not a recording: "_s), qPrintable(found.problem));
        // The prefix must be followed by a reason.
        QVERIFY(found.problem.size() > u"not a recording: "_s.size());
        QVERIFY(found.cuts.empty());
    }
};

QTEST_GUILESS_MAIN(TestReadingPauses)
#include "tst_readingpauses.moc"
