// Runs tarvela-assemble on a small curriculum: the bundle loads with the
// application's reader, its videos are what the player expects, and bad
// input leaves the previous bundle exactly as it was.

#include "catalog/assetbundle.h"
#include "catalog/catalog.h"
#include "namedassets.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The exit code stays -1 when the program could not be started, crashed or ran out of time, so a
// test for 0 fails without a separate flag. Both outputs are then empty.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program ends, for at most 180000 ms (three minutes). On a timeout the default
// Run is returned, and leaving the function destroys the QProcess, which kills the program.
Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    // The wait also fails for a program that never started. An exit code means something only
    // after a normal exit, so a crash is sorted out here too.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Opening with WriteOnly empties an existing file first, but does not make missing folders.
    // The file is closed on return, so a program started next sees its full contents.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry under dir, hidden ones included, with a hash of each file.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    // A QMap is sorted by path, so two snapshots compare equal whatever order the file system
    // lists the entries in.
    QMap<QString, QByteArray> entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders are entered too, so an empty one that appears or vanishes changes the snapshot.
        // Their mark is 3 bytes and a SHA-256 hash is 32, so a folder is never taken for a file.
        const QByteArray hash = it.fileInfo().isFile()
            ? QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256)
            : QByteArray("dir");
        // Keys are relative to dir, so the catalog is found as "assets/catalog.json" wherever the
        // temporary folder lies.
        entries.insert(QDir(dir).relativeFilePath(path), hash);
    }
    return entries;
}

// The fixture curriculum copied into dir, with the video it copies made
// there (not committed: binary).
bool prepareSources(const QString &dir)
{
    // The folder layout is kept: FIXTURE_DIR/pages/ba-1.json becomes dir/pages/ba-1.json.
    // QFile::copy neither makes folders nor overwrites, hence the mkpath before it and the need
    // for a fresh dir.
    QDirIterator it(QStringLiteral(FIXTURE_DIR), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = dir + u'/' + QDir(QStringLiteral(FIXTURE_DIR)).relativeFilePath(from);
        if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to))
            return false;
    }
    // ffmpeg does not create the folder it writes to, so media is made first. Its inputs are
    // generated, one second of test picture and one of tone, so no media file is read. A missing
    // ffmpeg gives exit code -1 and so false.
    return QDir(dir).mkpath(QStringLiteral("media"))
        && run(QStringLiteral("ffmpeg"), {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                          "testsrc=s=160x90:d=1:r=10", "-f", "lavfi", "-i", "sine=d=1", "-c:v",
                                          "libx264", "-c:a", "aac", "-shortest", dir + "/media/clip.mp4"})
                   .exitCode
               == 0;
}

QString en(const LocalizedText &text) { return text.inLanguage(QStringLiteral("en")); }

} // namespace

// The tests share one good bundle, assembled once by initTestCase. Qt Test runs the slots in the
// order they are declared, and those that run the tool again on the same output compare snapshots
// to prove it unchanged. Each _data slot supplies the rows for the test of the same name.
class TestAssemble : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bundleLoadsInTheApplicationReader();
    void everyNamedAssetIsInTheBundle();
    void previousAssetsAreReplacedButOthersKept();
    void madeVideoIsSmallH264WithAac();
    void badInput_data();
    void badInput();
    void failedCheckKeepsThePreviousBundle_data();
    void failedCheckKeepsThePreviousBundle();

private:
    // Holds the unspoiled sources. badInput makes its own copy instead of changing these;
    // failedCheckKeepsThePreviousBundle adds one more curriculum here.
    QTemporaryDir m_sources;
    QTemporaryDir m_out;
    Run m_assembled;
};

// Qt Test skips the remaining tests when a check fails here, so they may rely on a complete bundle
// in m_out.
void TestAssemble::initTestCase()
{
    QVERIFY(m_sources.isValid() && m_out.isValid());
    QVERIFY(prepareSources(m_sources.path()));
    // A previous bundle: a stale page must go, the brand image must stay.
    QVERIFY(QDir(m_out.path()).mkpath(QStringLiteral("assets/pages")));
    QVERIFY(QDir(m_out.path()).mkpath(QStringLiteral("assets/branding")));
    QVERIFY(writeFile(m_out.filePath(QStringLiteral("assets/pages/stale.png")), "old"));
    QVERIFY(writeFile(m_out.filePath(QStringLiteral("assets/branding/app-icon-1024.png")), "brand"));

    m_assembled = run(QStringLiteral(ASSEMBLE_TOOL), {m_sources.filePath(QStringLiteral("curriculum.json")), m_out.path()});
    QVERIFY2(m_assembled.exitCode == 0, m_assembled.err.constData());
}

// Checks the bundle twice: with the catalog tool as a separate process, then by loading it here
// and comparing the values with the fixture.
void TestAssemble::bundleLoadsInTheApplicationReader()
{
    const Run check = run(QStringLiteral(CATALOG_TOOL), {"check", m_out.path()});
    QVERIFY2(check.exitCode == 0, check.err.constData());

    AssetBundle bundle(m_out.path());
    const Catalog catalog = Catalog::load(bundle);
    // The sizes are compared before the elements are used: a failed QCOMPARE returns from the
    // test, so at(0) and at(1) below stay in range.
    QCOMPARE(catalog.sections().size(), 2);
    const CourseSection &letters = catalog.sections().at(0);
    const CourseSection &reading = catalog.sections().at(1);
    QCOMPARE(letters.id, QStringLiteral("letters"));
    QCOMPARE(reading.kind, QStringLiteral("pretest"));
    QCOMPARE(letters.lessons.size(), 1);
    QCOMPARE(reading.lessons.size(), 2);

    const Lesson &ba = letters.lessons.at(0);
    // The first pair fixes the element type, which lets the others be plain braces. Titles are
    // decoded as UTF-8 because the Arabic one does not fit Latin-1; the language codes are ASCII.
    for (const auto &[language, title] : {std::pair{"ar", "حرف الباء"}, {"fr", "La lettre ba"}, {"en", "The letter ba"}})
        QCOMPARE(ba.title.inLanguage(QString::fromLatin1(language)), QString::fromUtf8(title));
    QCOMPARE(ba.summary.texts().size(), 3);
    QCOMPARE(reading.description.inLanguage(QStringLiteral("fr")), QStringLiteral("Lisez des mots courts."));
    QCOMPARE(ba.sourceUrl, QStringLiteral("https://www.tarvela.example/lessons/letters-ba"));
    // A lesson without a source address loads with an empty one. QString treats null and empty as
    // equal here.
    QCOMPARE(reading.lessons.at(1).sourceUrl, QString());

    // One page from a file, one inline, linked both ways.
    QCOMPARE(ba.pages.size(), 2);
    QCOMPARE(ba.pages.at(0).id, QStringLiteral("ba-1"));
    QCOMPARE(en(ba.pages.at(1).title), QStringLiteral("A word"));
    QCOMPARE(ba.pages.at(0).soundHotspots.size(), 2);
    QCOMPARE(ba.pages.at(0).navigationHotspots.at(0).targetPageId, QStringLiteral("ba-2"));
    QCOMPARE(ba.pages.at(1).navigationHotspots.at(0).targetPageId, QStringLiteral("ba-1"));

    QCOMPARE(ba.videos.size(), 1);
    QCOMPARE(en(ba.videos.at(0).title), QStringLiteral("Ba"));
    const Lesson &intro = reading.lessons.at(0);
    QCOMPARE(intro.videos.size(), 1);
    // The copied video is the author's file, byte for byte.
    QCOMPARE(readFile(*bundle.resolve(intro.videos.at(0).asset)),
             readFile(m_sources.filePath(QStringLiteral("media/clip.mp4"))));
    // A lesson with neither pages nor videos is accepted and stays in the catalog.
    QVERIFY(reading.lessons.at(1).pages.isEmpty() && reading.lessons.at(1).videos.isEmpty());
}

// Asks namedAssets what each loaded lesson refers to and follows every name through the bundle to
// a real file.
void TestAssemble::everyNamedAssetIsInTheBundle()
{
    AssetBundle bundle(m_out.path());
    const Catalog catalog = Catalog::load(bundle);
    QStringList named;
    for (const Lesson &lesson : catalog.lessons())
        named << namedAssets(lesson);
    // The exact total, 7, matters: if the list came out short or empty, the loop below would pass
    // with fewer files looked at.
    QCOMPARE(named.size(), 2 + 2 + 3);
    // Both sides of the later prefix test are canonical, so a temporary folder reached through a
    // symbolic link still matches, while a link leading out of the bundle does not.
    const QString root = QFileInfo(m_out.path()).canonicalFilePath();
    for (const QString &asset : std::as_const(named)) {
        const std::optional<QString> file = bundle.resolve(asset);
        // The optional is tested before it is dereferenced, and a failure returns, so the two
        // checks below can use *file.
        QVERIFY2(file && QFileInfo(*file).isFile(), qPrintable(asset));
        // The closing slash belongs to the test: without it a sibling such as "assets-old" would
        // match as well.
        QVERIFY2(QFileInfo(*file).canonicalFilePath().startsWith(root + QStringLiteral("/assets/")), qPrintable(asset));
        QVERIFY2(QFileInfo(*file).size() > 0, qPrintable(asset));
    }
}

// Relies on the stale page and the brand image that initTestCase put in the output before
// assembling.
void TestAssemble::previousAssetsAreReplacedButOthersKept()
{
    QVERIFY(!QFileInfo::exists(m_out.filePath(QStringLiteral("assets/pages/stale.png"))));
    QCOMPARE(readFile(m_out.filePath(QStringLiteral("assets/branding/app-icon-1024.png"))), QByteArray("brand"));
    // No temporary folder is left beside the output.
    QCOMPARE(QDir(m_out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"assets"});
}

void TestAssemble::madeVideoIsSmallH264WithAac()
{
    const QString video = m_out.filePath(QStringLiteral("assets/videos/letters-ba-intro.mp4"));
    const Run probe = run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries",
                                                      "stream=codec_type,codec_name,pix_fmt:format=duration", "-of",
                                                      "default=noprint_wrappers=1", video});
    // A missing ffprobe shows here as exit code -1, before its output is searched.
    QVERIFY2(probe.exitCode == 0, probe.err.constData());
    // The order of these lines is the one ffprobe prints, not the order of the fields in the
    // request above, where codec_type comes first.
    QVERIFY2(probe.out.contains("codec_name=h264\ncodec_type=video\npix_fmt=yuv420p"), probe.out.constData());
    QVERIFY2(probe.out.contains("codec_name=aac\ncodec_type=audio"), probe.out.constData());
    // The streams are not asked for a duration, so the match is the container's. "duration=" has 9
    // characters: from "duration=1.480000" the text after them gives 1.48. Text that is no number
    // gives 0 and fails the lower bound.
    const qsizetype at = probe.out.indexOf("duration=");
    QVERIFY(at >= 0);
    // The slide asks for 1 s; its spoken text may make it longer, not shorter.
    const double seconds = probe.out.mid(at + 9).split('\n').first().toDouble();
    QVERIFY2(seconds >= 1.0 && seconds < 4.0, probe.out.constData());
    QVERIFY(QFileInfo(video).size() < 60000);
}

// Each row replaces one piece of text in one source file and names a part of the message expected
// on standard error. The text to replace must match the fixture byte for byte, spaces included.
void TestAssemble::badInput_data()
{
    QTest::addColumn<QString>("file"); // the fixture file to spoil
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QByteArray>("error");

    const QString curriculum = QStringLiteral("curriculum.json");
    QTest::newRow("missing language") << curriculum << QByteArray(R"(, "en": "A word")") << QByteArray()
                                      << QByteArray(R"(lesson "letters-ba", page 2: "title" has no text in "en")");
    QTest::newRow("missing section language")
        << curriculum << QByteArray(R"("fr": "Lisez des mots courts.", )") << QByteArray()
        << QByteArray(R"(section 2 ("reading"): "description" has no text in "fr")");
    // The second lesson takes the id of the first one in its section, and the later of the two is
    // the one reported.
    QTest::newRow("duplicate id") << curriculum << QByteArray(R"("id": "reading-empty")")
                                  << QByteArray(R"("id": "reading-intro")")
                                  << QByteArray(R"(section 2 ("reading"), lesson 2 ("reading-intro"): duplicate lesson id)");
    QTest::newRow("bad page link") << curriculum << QByteArray(R"("target": "ba-1")")
                                   << QByteArray(R"("target": "ba-9")")
                                   << QByteArray(R"(lesson "letters-ba", page 2: line 2, item 1, "target": no page "ba-9")");
    // With "../" in it the id would lead out of a folder if used in a path. The message places the
    // lesson by number and quotes the id only as the fault.
    QTest::newRow("unsafe id") << curriculum << QByteArray(R"("id": "reading-empty")") << QByteArray(R"("id": "../x")")
                               << QByteArray(R"(section 2 ("reading"), lesson 2: unsafe id "../x")");
    QTest::newRow("unsafe video id") << curriculum << QByteArray(R"("id": "reading-clip")")
                                     << QByteArray(R"("id": "a/b")")
                                     << QByteArray(R"(lesson "reading-intro", video 1: unsafe id "a/b")");
    QTest::newRow("bad url scheme") << curriculum << QByteArray("https://www.tarvela")
                                    << QByteArray("http://www.tarvela")
                                    << QByteArray(R"(lesson "letters-ba": "sourceUrl" must be an https address)");
    // The clip is still made; only the reference to it changes, to a name that does not exist.
    QTest::newRow("missing video file") << curriculum << QByteArray("media/clip.mp4") << QByteArray("media/gone.mp4")
                                        << QByteArray(R"(lesson "reading-intro", video 1 ("reading-clip"): video file "media/gone.mp4" not found)");
    // The expected text stops before the column number, so the row does not depend on where
    // exactly the parser gives up.
    QTest::newRow("malformed json") << curriculum << QByteArray(R"("sections": [)") << QByteArray(R"("sections": [,)")
                                    << QByteArray("curriculum.json: malformed JSON at line 2, column");
    // This row spoils a page file instead of the curriculum, and the message has to name that file
    // as well as the lesson and page.
    QTest::newRow("failing page description")
        << QStringLiteral("pages/ba-1.json") << QByteArray("NotoNaskhArabic-Regular.ttf") << QByteArray("NoSuchFont.ttf")
        << QByteArray(R"(lesson "letters-ba", page 1 (pages/ba-1.json): "font": cannot read font file)");
    // Only the place is expected here, not the reason that follows it.
    QTest::newRow("failing inline page") << curriculum << QByteArray(R"({"text": "بَابٌ", "speak": "بَابٌ"})")
                                         << QByteArray(R"({"text": "", "speak": "بَابٌ"})")
                                         << QByteArray(R"(lesson "letters-ba", page 2: line 1, item 1)");
}

// A good bundle is in the output; the bad curriculum must fail with its
// place named and leave that bundle exactly as it was.
void TestAssemble::badInput()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QByteArray, error);

    // A fresh copy for each row keeps one row's damage out of the next.
    QTemporaryDir sources;
    QVERIFY(prepareSources(sources.path()));
    const QByteArray good = readFile(sources.filePath(file));
    QByteArray bad = good;
    bad.replace(from, to);
    // Without this check, a row whose text is no longer in the fixture would run the tool on a
    // good curriculum.
    QVERIFY2(bad != good, "the case does not change the fixture");
    QVERIFY(writeFile(sources.filePath(file), bad));

    const QMap<QString, QByteArray> before = snapshot(m_out.path());
    // Makes sure there is a bundle to lose: two snapshots of an empty output would also be equal.
    QVERIFY(before.contains(QStringLiteral("assets/catalog.json")));
    const Run assembled = run(QStringLiteral(ASSEMBLE_TOOL), {sources.filePath(QStringLiteral("curriculum.json")), m_out.path()});
    QVERIFY(assembled.exitCode != 0);
    // Also catches a tool that crashed or hung: run gives -1 for those, which passes the check
    // above, but leaves err empty.
    QVERIFY2(assembled.err.contains(error), assembled.err.constData());
    QCOMPARE(snapshot(m_out.path()), before);
}

// The rows cover a checker that explains its refusal, one that only sets an exit status, and one
// that does not exist.
void TestAssemble::failedCheckKeepsThePreviousBundle_data()
{
    QTest::addColumn<QByteArray>("checker"); // the script's body; empty: no program at all
    QTest::addColumn<QByteArray>("error");

    QTest::newRow("refused with a reason") << QByteArray("echo 'error: hotspot 3 has no audio' >&2\nexit 1\n")
                                           << QByteArray("catalog check: error: hotspot 3 has no audio");
    // With nothing on standard error to quote, the message has to fall back on the checker's exit
    // status.
    QTest::newRow("refused silently") << QByteArray("exit 3\n") << QByteArray("catalog check: exit status 3");
    QTest::newRow("checker missing") << QByteArray() << QByteArray("cannot run");
}

// A good curriculum whose checked bundle the catalog checker refuses: the
// previous bundle must be in place, untouched, while the check runs and
// after it, and nothing of the new one may be left beside it.
void TestAssemble::failedCheckKeepsThePreviousBundle()
{
    QFETCH(QByteArray, checker);
    QFETCH(QByteArray, error);

    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    const QString program = tools.filePath(QStringLiteral("tarvela-catalog"));
    const QString seen = tools.filePath(QStringLiteral("seen-catalog.json"));
    if (!checker.isEmpty()) {
        // The checker keeps the output's catalog as it stood during the check.
        const QByteArray script = "#!/bin/sh\ncp '" + QFile::encodeName(m_out.filePath(QStringLiteral("assets/catalog.json")))
            + "' '" + QFile::encodeName(seen) + "'\n" + checker;
        // The script must be closed before it is run, since Linux refuses to execute a file still
        // open for writing; writeFile closes it on return. New files are not executable, hence the
        // permissions set next.
        QVERIFY(writeFile(program, script));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // A new title, so that a new bundle put in place would show.
    const QString curriculum = m_sources.filePath(QStringLiteral("retitled.json"));
    // The changed curriculum is written beside the original, so pages and media lie in the same
    // place relative to it.
    QByteArray retitled = readFile(m_sources.filePath(QStringLiteral("curriculum.json")));
    QVERIFY(retitled.contains("The letter ba"));
    QVERIFY(writeFile(curriculum, retitled.replace("The letter ba", "The letter ba, again")));

    const QMap<QString, QByteArray> before = snapshot(m_out.path());
    const QByteArray previousCatalog = readFile(m_out.filePath(QStringLiteral("assets/catalog.json")));
    // The old catalog must lack the new title's "again", or the comparisons below could not tell
    // the two bundles apart.
    QVERIFY(previousCatalog.contains("The letter ba") && !previousCatalog.contains("again"));
    // The wrapper names the built checker first; the last --catalog counts.
    const Run assembled = run(QStringLiteral(ASSEMBLE_TOOL), {curriculum, m_out.path(), "--catalog", program});
    // The tool reports its own status: 1 even for the row whose checker exits with 3.
    QCOMPARE(assembled.exitCode, 1);
    QVERIFY2(assembled.err.contains(error), assembled.err.constData());
    // The script copies the catalog before it refuses, so the copy exists if the script ran. If it
    // never ran, the copy reads as empty and differs from the previous catalog, which is known to
    // hold a title.
    if (!checker.isEmpty())
        QCOMPARE(readFile(seen), previousCatalog);
    QCOMPARE(snapshot(m_out.path()), before);
}

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAssemble)
#include "tst_assemble.moc"
