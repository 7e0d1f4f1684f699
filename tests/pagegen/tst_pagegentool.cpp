// Runs the built tarvela-pagegen: its page loads in a catalog with every
// asset in the bundle, and bad descriptions fail cleanly.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What a finished child process left behind. A default-built value stands for a process that gave
// no usable result.
struct Run
{
    // Stays -1 when the program could not start, ran out of time or crashed. The tests expect 0 or
    // 1, so each of those cases fails their comparison.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end and collects its exit code and both streams. A null path leaves the
// child the caller's environment. Any other value, even an empty one, replaces PATH for the child
// alone.
Run run(const QString &program, const QStringList &arguments, const QString &path = {})
{
    QProcess process;
    if (!path.isNull()) {
        // setProcessEnvironment replaces the whole environment, so the copy starts from the
        // caller's and changes just PATH.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), path);
        process.setProcessEnvironment(env);
    }
    process.start(program, arguments);
    Run result;
    // The limit is two minutes. waitForFinished also returns false when the program never started.
    // The early return drops whatever was printed, so out and err are empty together with exit
    // code -1.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

const QString font = QStringLiteral(NOTO_FONTS "/NotoNaskhArabic-Regular.ttf");

// A valid description that the tests vary. The expected messages lean on its details: the page is
// p1, item 1 is spoken and item 2 links to p2.
QJsonObject baseDescription()
{
    return QJsonObject{
        {"id", "p1"},
        {"title", QJsonObject{{"ar", "كلمات"}, {"fr", "Des mots"}, {"en", "Words"}}},
        {"width", 640},
        {"height", 800},
        {"font", font},
        {"fontSize", 80},
        {"lines", QJsonArray{QJsonArray{QJsonObject{{"text", "بَابٌ"}, {"speak", "بَابٌ"}},
                                        QJsonObject{{"text", "قَمَرٌ"}, {"target", "p2"}}}}},
    };
}

// The base with the patch's members replaced (null removes one).
QByteArray patched(const QByteArray &patch)
{
    // Members are replaced at the top level only: a patch with "lines" swaps the whole array, and
    // "{}" gives the base as it is. A patch that does not parse becomes an empty object and so
    // also gives the base.
    QJsonObject d = baseDescription();
    const QJsonObject p = QJsonDocument::fromJson(patch).object();
    for (auto it = p.begin(); it != p.end(); ++it) {
        // A null has to remove the member, since inserting it would leave the member present with
        // a null value. {"fontSize": null} thus yields a description with no fontSize at all.
        if (it.value().isNull())
            d.remove(it.key());
        else
            d.insert(it.key(), it.value());
    }
    return QJsonDocument(d).toJson();
}

// The folder must exist already, because QFile does not create one. The file is closed when the
// function returns, so a process started afterwards reads all the bytes.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, so callers have to check the content or the file's
// existence themselves.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden and system entries count too, so a leftover dot-folder would show up. A folder that does
// not exist gives an empty list, the same as an empty one.
QStringList allEntries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Drives the built programs as separate processes, at paths fixed when the test is compiled.
// ffmpeg and ffprobe must be on the PATH. Each test works in temporary folders of its own, which
// are removed when it ends.
class TestPageGenTool : public QObject
{
    Q_OBJECT

private slots:
    void pageLoadsInACatalog();
    void spokenRecordingIsSmallAndPlayable();
    void badInput_data();
    void badInput();
};

// The page object, put in a minimal catalog beside its assets, passes the
// catalog check; every file it names is in the bundle.
void TestPageGenTool::pageLoadsInACatalog()
{
    // Inputs and output are kept apart, so that the bundle holds nothing but what the generator
    // and the catalog written below put there.
    QTemporaryDir sources, bundle;
    // An existing recording, referred to relative to the description.
    QDir(sources.path()).mkpath(QStringLiteral("rec"));
    const QString tone = sources.filePath(QStringLiteral("rec/tone.ogg"));
    QCOMPARE(run(QStringLiteral("ffmpeg"), {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                            "sine=frequency=440:duration=0.3", "-c:a", "libopus", tone})
                 .exitCode,
             0);
    QJsonObject d = baseDescription();
    d.insert("lines", QJsonArray{QJsonArray{QJsonObject{{"text", "بَابٌ"}, {"speak", "بَابٌ"}},
                                            QJsonObject{{"text", "قَمَرٌ"}, {"recording", "rec/tone.ogg"}}},
                                 QJsonArray{QJsonObject{{"text", "شَمْسٌ"}, {"target", "p0"}}}});
    d.insert("next", "p2");
    d.insert("previous", "p0");
    const QString description = sources.filePath(QStringLiteral("page.json"));
    writeFile(description, QJsonDocument(d).toJson());
    const QString pageJson = sources.filePath(QStringLiteral("page-object.json"));

    // The page links to p0 and p2, so --pages has to list both. With -o the page object goes to a
    // file, and standard output must stay empty.
    const Run generate = run(QStringLiteral(PAGEGEN_TOOL),
                             {"--pages", "p0,p1,p2", "-o", pageJson, description, bundle.path()});
    QVERIFY2(generate.exitCode == 0, generate.err.constData());
    QVERIFY(generate.out.isEmpty());

    const QJsonObject page = QJsonDocument::fromJson(readFile(pageJson)).object();
    QVERIFY(!page.isEmpty());
    const QJsonObject catalog{
        {"sections", QJsonArray{QJsonObject{{"id", "s"}, {"lessons", QJsonArray{QJsonObject{
                                                                          {"id", "l"}, {"pages", QJsonArray{page}}}}}}}}};
    // This relies on the generator having made the assets folder. Writing the catalog before the
    // run would fail.
    writeFile(bundle.filePath(QStringLiteral("assets/catalog.json")), QJsonDocument(catalog).toJson());
    const Run check = run(QStringLiteral(CATALOG_TOOL), {"check", bundle.path()});
    QCOMPARE(check.err, QByteArray());
    // The spoken item and the recorded one make two hotspots. The linked item, next and previous
    // make three navigation hotspots. One hit path for each gives five.
    QCOMPARE(check.out, QByteArray("sections=1 lessons=1 videos=0 pages=1 hotspots=2 navigationHotspots=3 "
                                   "hitPaths=5\n"));

    // The order matters further down: 0 is the image, 1 the spoken item's sound and 2 the recorded
    // item's.
    QStringList named{page["image"].toString()};
    for (const QJsonValue h : page["hotspots"].toArray())
        named << h["audio"].toString();
    // The temporary folder may itself be reached through a symbolic link, so both sides are
    // compared in canonical form.
    const QString root = QFileInfo(bundle.path()).canonicalFilePath();
    for (const QString &asset : std::as_const(named)) {
        QVERIFY2(asset.startsWith(u"assets/"), qPrintable(asset));
        const QFileInfo file(bundle.filePath(asset));
        QVERIFY2(file.isFile(), qPrintable(asset));
        // The added slash keeps a sibling folder whose name merely begins like the bundle's from
        // passing.
        QVERIFY2(file.canonicalFilePath().startsWith(root + u'/'), qPrintable(asset));
    }
    // The page keeps its units; its image has three pixels to the unit.
    QCOMPARE(page["width"].toInt(), 640);
    QCOMPARE(page["height"].toInt(), 800);
    // 640 × 3 = 1920 and 800 × 3 = 2400. An image that does not load has size 0 × 0 and fails here
    // too.
    QCOMPARE(QImage(bundle.filePath(page["image"].toString())).size(), QSize(1920, 2400));
    // An existing recording must arrive byte for byte, not encoded again.
    QCOMPARE(readFile(bundle.filePath(named[2])), readFile(tone));
    // Only the assets are left: no temporary folder.
    QCOMPARE(allEntries(bundle.path()), QStringList{"assets"});

    QStringList targets;
    for (const QJsonValue h : page["navigationHotspots"].toArray())
        targets << h["targetPageId"].toString();
    // p0 appears twice because both the linked item and "previous" lead there; equal targets are
    // not merged.
    QCOMPARE(targets, (QStringList{"p0", "p2", "p0"}));
}

void TestPageGenTool::spokenRecordingIsSmallAndPlayable()
{
    QTemporaryDir sources, bundle;
    const QString description = sources.filePath(QStringLiteral("page.json"));
    // Replacing "lines" also drops the base's link to p2, leaving one spoken item. Its id ends up
    // in the sound's file name, after the page's id.
    writeFile(description, patched(R"({"lines": [[{"text": "بَابٌ", "speak": "بَابٌ", "id": "bab"}]]})"));
    // Without -o the page object comes on standard output.
    const Run generate = run(QStringLiteral(PAGEGEN_TOOL), {description, bundle.path()});
    QVERIFY2(generate.exitCode == 0, generate.err.constData());
    const QJsonObject page = QJsonDocument::fromJson(generate.out).object();
    const QString audio = page["hotspots"].toArray().at(0)["audio"].toString();
    QCOMPARE(audio, QStringLiteral("assets/sounds/p1-bab.ogg"));

    const Run probe = run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=duration:stream=channels",
                                                      "-of", "default=noprint_wrappers=1", bundle.filePath(audio)});
    QCOMPARE(probe.exitCode, 0);
    QVERIFY2(probe.out.contains("channels=1\n"), probe.out.constData());
    const qsizetype at = probe.out.indexOf("duration=");
    QVERIFY(at >= 0);
    // "duration=" is nine characters long, and the number runs to the end of its line. Text that
    // is not a number converts to 0 and fails the lower bound.
    const double seconds = probe.out.mid(at + 9).split('\n').first().toDouble();
    QVERIFY2(seconds > 0.2 && seconds < 10, probe.out.constData());
    QVERIFY(QFileInfo(bundle.filePath(audio)).size() < 40000);
}

void TestPageGenTool::badInput_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("path"); // PATH for the tool; null keeps the caller's
    QTest::addColumn<QByteArray>("error");

    // Must be a null string, not just an empty one: run() would take an empty string as a new
    // PATH.
    const QString keep;
    // In row 2, two spaces, "width" in its quotes and one space fill columns 1 to 10. The 6 found
    // in place of a colon is column 11, and the reported position is just past it.
    QTest::newRow("malformed json") << QByteArray("{\"id\": \"p1\",\n  \"width\" 640}") << QStringList{} << keep
                                    << QByteArray(": malformed JSON at row 2, column 12");
    QTest::newRow("missing member") << patched(R"({"fontSize": null})") << QStringList{} << keep
                                    << QByteArray(": \"fontSize\": missing");
    QTest::newRow("unknown font") << patched(R"({"font": "/no/such/font.ttf"})") << QStringList{} << keep
                                  << QByteArray(": \"font\": cannot read font file /no/such/font.ttf");
    // The relative path leads to the description itself, which badInput() saves as page.json: a
    // file that exists but holds no font.
    QTest::newRow("not a font") << patched(R"({"font": "page.json"})") << QStringList{} << keep
                                << QByteArray("is not a font file");
    QTest::newRow("text without glyphs")
        << patched(R"({"lines": [[{"text": "بَابٌ", "speak": "ب"}, {"text": "字", "speak": "ب"}]]})") << QStringList{}
        << keep << QByteArray(": line 1, item 2: the font has no glyph for \"字\" (U+5B57)");
    QTest::newRow("empty line") << patched(R"({"lines": [[{"text": "بَ", "speak": "ب"}], []]})") << QStringList{}
                                << keep << QByteArray(": line 2: is empty");
    QTest::newRow("empty text") << patched(R"({"lines": [[{"text": " ", "speak": "ب"}]]})") << QStringList{} << keep
                                << QByteArray(": line 1, item 1, \"text\": must not be empty");
    QTest::newRow("item without sound or link")
        << patched(R"({"lines": [[{"text": "بَ", "speak": "ب"}, {"text": "تَ"}]]})") << QStringList{} << keep
        << QByteArray(": line 1, item 2: needs exactly one of \"speak\", \"recording\" and \"target\"");
    QTest::newRow("missing recording")
        << patched(R"({"lines": [[{"text": "بَ", "recording": "rec/none.ogg"}]]})") << QStringList{} << keep
        << QByteArray(": line 1, item 1, \"recording\": cannot read recording");
    QTest::newRow("link to an unknown page") << patched("{}") << QStringList{"--pages", "p1,p3"} << keep
                                             << QByteArray(": line 1, item 2, \"target\": no page \"p2\"");
    QTest::newRow("link to itself") << patched(R"({"next": "p1"})") << QStringList{} << keep
                                    << QByteArray(": \"next\": links the page to itself");
    QTest::newRow("link that is no page id") << patched(R"({"previous": "../x"})") << QStringList{} << keep
                                             << QByteArray(": \"previous\": \"../x\" is not a page id");
    QTest::newRow("page id that would leave the bundle") << patched(R"({"id": "../../etc"})") << QStringList{}
                                                        << keep << QByteArray(": \"id\": may hold only");
    QTest::newRow("line wider than the page")
        << patched(R"({"lines": [[{"text": "مُحَمَّدٌ", "speak": "ب"}, {"text": "مُحَمَّدٌ", "speak": "ب"},
                                   {"text": "مُحَمَّدٌ", "speak": "ب"}]]})")
        << QStringList{} << keep << QByteArray(": line 1: is ");
    // The raw strings and NOTO_FONTS join into one literal at compile time. "join" has the two
    // letters shaped together, and the single glyph that results cannot be divided between two
    // items.
    QTest::newRow("ligature split between items")
        // Noto Sans Arabic draws lam-alef as one glyph (Noto Naskh does not).
        << patched(R"({"font": ")" NOTO_FONTS R"(/NotoSansArabic-Regular.ttf",
                      "lines": [[{"text": "ل", "speak": "ل", "join": true}, {"text": "ا", "speak": "ا"}]]})")
        << QStringList{} << keep << QByteArray(": line 1, item 2: forms one glyph with the item before it");
    // The description itself is valid, so this failure comes from the speech step and not from
    // reading the page.
    QTest::newRow("speech tools missing") << patched("{}") << QStringList{} << QStringLiteral("/nonexistent")
                                          << QByteArray(": line 1, item 1: cannot start espeak-ng");
}

// Each fault names its place, exits nonzero, and leaves the output folder
// as it was: empty when it existed, absent when it did not.
void TestPageGenTool::badInput()
{
    QFETCH(QByteArray, description);
    QFETCH(QStringList, options);
    QFETCH(QString, path);
    QFETCH(QByteArray, error);

    QTemporaryDir sources, outputs;
    const QString file = sources.filePath(QStringLiteral("page.json"));
    writeFile(file, description);
    const QString existing = outputs.filePath(QStringLiteral("existing"));
    const QString absent = outputs.filePath(QStringLiteral("absent"));
    QVERIFY(QDir().mkpath(existing));

    // The same input runs against both kinds of output folder, and the folders are examined after
    // both runs.
    for (const QString &bundle : {existing, absent}) {
        const Run result = run(QStringLiteral(PAGEGEN_TOOL), options + QStringList{file, bundle}, path);
        // Exactly 1, so a crash or a timeout, which run() reports as -1, does not pass for a clean
        // refusal.
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith("tarvela-pagegen: " + file.toUtf8() + ": "), result.err.constData());
        QVERIFY2(result.err.contains(error), result.err.constData());
        QCOMPARE(result.out, QByteArray());
    }
    QCOMPARE(allEntries(existing), QStringList());
    QVERIFY(!QFileInfo::exists(absent));
}

// No GUI application is created, so the tests need no display; QImage loads files without one.
QTEST_GUILESS_MAIN(TestPageGenTool)
#include "tst_pagegentool.moc"
