// Runs the built tarvela-catalog on fixture bundles.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one tool run. An exitCode still at -1 with both buffers empty means the process
// failed to start, timed out or crashed, so a test expecting 0, 1 or 2 fails on its exit code
// check.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runTool(const QStringList &arguments)
{
    QProcess process;
    // Arguments go to the process as a list without a shell, so a fixture path containing spaces
    // stays one argument. CATALOG_TOOL has to expand to a string literal for QStringLiteral to
    // accept it.
    process.start(QStringLiteral(CATALOG_TOOL), arguments);
    Run run;
    // The wait is limited to 60 seconds and also returns false when the program cannot start. A
    // crash still counts as finished, hence the separate exitStatus() test before exitCode() is
    // used.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString fixture(const char *name)
{
    // The slash is joined to CATALOG_FIXTURES by literal concatenation, so the macro must be a
    // quoted string.
    return QStringLiteral(CATALOG_FIXTURES "/") + QLatin1String(name);
}

} // namespace

class TestCatalogTool : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with check() by the _data suffix and runs check() once per row.
    void check_data();
    void check();
    void badJsonNamesItsPlace();
    void dump();
};

void TestCatalogTool::check_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // The counts agree with the tree dump() expects for the same fixture: for example, hitPaths=2
    // is one path on hotspot "7", none on "null", one on the first navigation hotspot and none on
    // the second, whose value is null.
    QTest::newRow("valid") << QStringList{"check", fixture("small")} << 0
                           << QByteArray("sections=2 lessons=2 videos=1 pages=1 hotspots=2 navigationHotspots=2 "
                                         "hitPaths=2\n")
                           << QByteArray();
    QTest::newRow("outline error") << QStringList{"check", fixture("bad-outline")} << 1 << QByteArray()
                                   << QByteArray("error: Invalid hit-path command\n");
    QTest::newRow("type error") << QStringList{"check", fixture("type-error")} << 1 << QByteArray()
                                << QByteArray("error: \"width\" must be a number\n");
    // Relies on this directory being absent. The expected message holds only the relative asset
    // path, so it doesn't vary with the temp location.
    QTest::newRow("no catalog") << QStringList{"check", QDir::tempPath() + "/tarvela-no-such-bundle"} << 1
                                << QByteArray()
                                << QByteArray("error: Unable to load asset: \"assets/catalog.json\"\n");
    // Usage errors exit with 2, while a bundle that fails to load exits with 1.
    QTest::newRow("no arguments") << QStringList{} << 2 << QByteArray()
                                  << QByteArray("usage: tarvela-catalog check|dump DIR\n");
    QTest::newRow("unknown command") << QStringList{"verify", fixture("small")} << 2 << QByteArray()
                                     << QByteArray("usage: tarvela-catalog check|dump DIR\n");
    QTest::newRow("extra argument") << QStringList{"check", fixture("small"), "more"} << 2 << QByteArray()
                                    << QByteArray("usage: tarvela-catalog check|dump DIR\n");
}

void TestCatalogTool::check()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    const Run run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

void TestCatalogTool::badJsonNamesItsPlace()
{
    const Run run = runTool({"check", fixture("bad-json")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // Only the prefix and position are fixed, leaving the wording between them free. The output is
    // passed as the failure message.
    QVERIFY2(run.err.startsWith("error: ") && run.err.endsWith("(line 2, column 14, byte 28)\n"), run.err);
    // With the suffix check above, a single newline means the error occupies exactly one line.
    QCOMPARE(run.err.count('\n'), 1);
}

void TestCatalogTool::dump()
{
    const Run run = runTool({"dump", fixture("small")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    // Compared byte for byte, so key order, number format (800 but 1131.5) and unescaped UTF-8 all
    // matter. The fixture keeps near-equal cases apart: the string "null" against a null label,
    // and empty hitPaths against null. The final newline is an ordinary literal because a raw one
    // would keep the backslash.
    const QByteArray expected =
        R"({"sections":[)"
        R"({"id":"letters","title":{"ar":"الحروف","fr":"Les lettres","en":"Letters"},)"
        R"("description":{"ar":"حروف \"الهجاء\""},"kind":"course","lessons":[)"
        R"({"id":"alif","title":{"ar":"ألف"},"summary":{"en":"The first letter","ar":"null"},)"
        R"("sourceUrl":"https://example.org/alif",)"
        R"("videos":[{"id":"v1","title":{"fr":"Présentation"},"asset":"assets/videos/alif.mp4"}],)"
        R"("pages":[{"id":"p1","title":{"ar":"الصفحة ١"},"width":800,"height":1131.5,"image":"assets/pages/p1.png",)"
        R"("hotspots":[)"
        R"({"id":"7","x":10,"y":20.25,"width":30,"height":40,"audio":"assets/sounds/alif.mp3","label":"أ",)"
        R"("hitPaths":[{"fillRule":"nonZero","commands":[["M",12.5,40],["Q",20,30,28,41],["Z"]]}]},)"
        R"({"id":"null","x":1,"y":2,"width":3,"height":4,"audio":"assets/sounds/ba.mp3","label":null,"hitPaths":[]}],)"
        R"("navigationHotspots":[)"
        R"({"x":700,"y":1000,"width":90,"height":100,"targetPageId":"p2",)"
        R"("hitPaths":[{"fillRule":"evenOdd","commands":[["M",700,1000],["L",790,1000],["L",790,1100],["Z"]]}]},)"
        R"({"x":0,"y":0,"width":1,"height":1,"targetPageId":"p1","hitPaths":null}]}]}]},)"
        R"({"id":"practice","title":{},"description":{},"kind":"drill","lessons":[)"
        R"({"id":"review","title":{},"summary":{},"sourceUrl":"","videos":[],"pages":[]}]}]})"
        "\n";
    QCOMPARE(run.out, expected);
}

QTEST_GUILESS_MAIN(TestCatalogTool)
#include "tst_catalogtool.moc"
