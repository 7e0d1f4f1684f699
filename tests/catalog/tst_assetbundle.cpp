/*
 * Checks which asset paths a bundle resolves, opens and gives addresses for, that reads repeat
 * their first outcome, and that a catalog loaded from a bundle stays the same for that bundle. One
 * temporary tree with links, a FIFO and, where the system allows it, a device node is built before
 * the tests and read by the path, text, open and address tests. The catalog tests make temporary
 * folders of their own, so rewriting catalog.json there leaves the shared tree alone. Tables from
 * the data functions reach their tests by column name, so a column and its fetch must be renamed
 * together.
 */
#include "catalog/assetbundle.h"
#include "catalog/catalog.h"
#include "catalog/qmlassets.h"
#include "failonexception.h"
#include "json/jsonerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <stop_token>
#include <thread>
#include <vector>

// Qt Test calls initTestCase before the other slots and takes a slot ending in _data as the row
// source of its partner, not as a test. The order matters little beyond that, but two cache tests
// write into the shared tree, so their file names must stay unused elsewhere.
class TestAssetBundle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resolve_data();
    void resolve();
    void resolvesWithoutBundleOnDisk();
    void relativeRootIsMadeAbsolute();
    void loadsText();
    void cacheKeepsTheFirstSuccess();
    void cacheKeepsTheFirstFailure();
    void refusedPathFailsToLoad();
    void opens_data();
    void opens();
    void addressOnlyForFiles_data();
    void addressOnlyForFiles();
    void catalogLoadsThroughTheBundle();
    void missingCatalog();
    void catalogOutcomeRepeats_data();
    void catalogOutcomeRepeats();
    void stoppedParseKeepsTheText();
    void concurrentCatalogLoads();

private:
    static void write(const QString &path, const QByteArray &content);

    // Deletes the whole tree when the test object is destroyed.
    QTemporaryDir m_dir;
    // Set in initTestCase to a subfolder of m_dir, not to m_dir itself, so that there is room
    // beside the bundle for targets that lie outside it.
    QString m_root;
    // A device node needs privileges; without them its cases are skipped.
    bool m_hasDeviceNode = false;
};

// By default a failed check in here is recorded and returns from this helper alone; the calling
// test goes on with its next line.
void TestAssetBundle::write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile closes as it leaves scope, so the content is in place for whoever reads the path
    // after this returns.
    QCOMPARE(file.write(content), content.size());
}

// root/assets/{catalog.json, pages/p1.png, links...} beside outside/secret.txt
// and bundle-other/secret.txt, whose folder name starts with the bundle's
void TestAssetBundle::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_root = m_dir.filePath(QStringLiteral("bundle"));
    QVERIFY(QDir().mkpath(m_root + "/assets/pages"));
    QVERIFY(QDir().mkpath(m_dir.filePath("outside")));
    write(m_root + "/assets/catalog.json", "{}");
    write(m_root + "/assets/pages/p1.png", "png");
    write(m_dir.filePath("outside/secret.txt"), "secret");
    QVERIFY(QDir().mkpath(m_dir.filePath("bundle-other")));
    write(m_dir.filePath("bundle-other/secret.txt"), "secret");
    // QFile::link takes the target first and the name of the new link second.
    QVERIFY(QFile::link(m_dir.filePath("outside"), m_root + "/assets/outdir"));
    QVERIFY(QFile::link(m_dir.filePath("outside/secret.txt"), m_root + "/assets/outfile"));
    QVERIFY(QFile::link(m_root + "/assets/pages/p1.png", m_root + "/assets/infile"));
    QVERIFY(QFile::link(m_root + "/assets/pages", m_root + "/assets/indir"));
    // Nothing ever creates "nowhere", so this link has no target.
    QVERIFY(QFile::link(m_dir.filePath("nowhere"), m_root + "/assets/dangling"));
    // A relative target counts from the link's own folder: from bundle/assets/pages, three steps
    // up pass assets and bundle and end at m_dir, the folder around the bundle.
    QVERIFY(QFile::link("../../..", m_root + "/assets/pages/up"));
    // Two steps up from bundle/assets give m_dir, so this reaches bundle-other.
    QVERIFY(QFile::link("../../bundle-other", m_root + "/assets/sibling"));
    // Inside the bundle, yet no file to read: opening a FIFO waits for a
    // writer, a device never ends.
    QCOMPARE(::mkfifo(QFile::encodeName(m_root + "/assets/fifo").constData(), 0644), 0);
    QVERIFY(QFile::link("fifo", m_root + "/assets/fifolink"));
    // The target is both a device and outside the bundle, so refusing this link does not show
    // which of the two decided.
    QVERIFY(QFile::link("/dev/zero", m_root + "/assets/zero"));
    // The node itself lies in the bundle, so its kind is the one ground for refusing it. A failed
    // mknod is no test failure: it leaves the flag false and the rows using the node are skipped.
    m_hasDeviceNode = ::mknod(QFile::encodeName(m_root + "/assets/node").constData(), S_IFCHR | 0644, makedev(1, 5)) == 0;
}

// Accepted paths come first, refused ones after the gap. An accepted path comes back cleaned and
// absolute, with links left in it.
void TestAssetBundle::resolve_data()
{
    QTest::addColumn<QString>("assetPath");
    QTest::addColumn<QString>("expected"); // relative to the root; empty: refused

    QTest::newRow("file") << "assets/catalog.json" << "assets/catalog.json";
    QTest::newRow("nested") << "assets/pages/p1.png" << "assets/pages/p1.png";
    // Resolving asks nothing about existence; a missing file still has a place inside the bundle.
    QTest::newRow("missing file") << "assets/pages/p9.png" << "assets/pages/p9.png";
    QTest::newRow("missing folder") << "assets/sounds/a/b.mp3" << "assets/sounds/a/b.mp3";
    // The single dots and the doubled slash drop out, leaving assets/pages/p1.png.
    QTest::newRow("dots and doubled slashes") << "./assets//pages/./p1.png" << "assets/pages/p1.png";
    QTest::newRow("dot-dot staying inside") << "assets/pages/../catalog.json" << "assets/catalog.json";
    // The link's own name is returned, not that of the page it points to.
    QTest::newRow("link inside") << "assets/infile" << "assets/infile";
    QTest::newRow("through a folder link inside") << "assets/indir/p1.png" << "assets/indir/p1.png";

    QTest::newRow("empty") << "" << "";
    // This cleans down to the bundle folder, which is refused as an asset although it is not
    // outside.
    QTest::newRow("only the root") << "assets/.." << "";
    QTest::newRow("dot-dot leaving") << "../outside/secret.txt" << "";
    QTest::newRow("dot-dot leaving later") << "assets/../../outside/secret.txt" << "";
    QTest::newRow("absolute") << "/etc/passwd" << "";
    // On a Unix system this is an ordinary relative name, and it is refused there too.
    QTest::newRow("drive letter") << "C:/Windows/win.ini" << "";
    QTest::newRow("backslash") << R"(assets\catalog.json)" << "";
    QTest::newRow("backslash dot-dot") << R"(..\outside\secret.txt)" << "";
    QTest::newRow("file link outside") << "assets/outfile" << "";
    QTest::newRow("through a folder link outside") << "assets/outdir/secret.txt" << "";
    // The last part does not exist, so the folder link before it has to be followed to see that
    // the path leaves the bundle.
    QTest::newRow("missing file behind a link outside") << "assets/outdir/none.txt" << "";
    // Unlike a plain missing file, this name exists as a link, and its target lies outside.
    QTest::newRow("dangling link") << "assets/dangling" << "";
    // Here "up" leads to the folder around the bundle, from where outside/secret.txt is a real
    // file.
    QTest::newRow("link climbing out") << "assets/pages/up/outside/secret.txt" << "";
    // A bare comparison of text would let this pass, since ".../bundle-other" starts with
    // ".../bundle"; the match has to end at a folder boundary.
    QTest::newRow("link to a sibling sharing the name's start") << "assets/sibling/secret.txt" << "";
    QTest::newRow("climbing to a sibling sharing the name's start")
        << "assets/pages/up/bundle-other/secret.txt" << "";
}

void TestAssetBundle::resolve()
{
    QFETCH(QString, assetPath);
    QFETCH(QString, expected);
    const AssetBundle bundle(m_root);
    const std::optional<QString> resolved = bundle.resolve(assetPath);
    if (expected.isEmpty()) {
        // On failure the message shows the path that should have been refused.
        QVERIFY2(!resolved, qPrintable(resolved.value_or(QString())));
    } else {
        QVERIFY(resolved);
        QCOMPARE(*resolved, QDir(m_root).absoluteFilePath(expected));
    }
}

// The folder "absent" is never made, so the answers must come from the path alone.
void TestAssetBundle::resolvesWithoutBundleOnDisk()
{
    const AssetBundle bundle(m_dir.filePath("absent"));
    QCOMPARE(bundle.resolve("assets/catalog.json"), std::optional<QString>(m_dir.filePath("absent/assets/catalog.json")));
    // The file named here exists, but in another bundle's folder: being readable does not make up
    // for leaving the root.
    QCOMPARE(bundle.resolve("../bundle/assets/catalog.json"), std::nullopt);
}

void TestAssetBundle::relativeRootIsMadeAbsolute()
{
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const AssetBundle bundle(QStringLiteral("bundle"));
    // Changing back before the checks shows that the constructor fixed the absolute path; a root
    // worked out on first use would start from the wrong folder.
    QVERIFY(QDir::setCurrent(current));
    QCOMPARE(bundle.root(), QDir(m_root).absolutePath());
    QCOMPARE(bundle.resolve("assets/catalog.json"), std::optional<QString>(m_root + "/assets/catalog.json"));
}

void TestAssetBundle::loadsText()
{
    failOnException([&] {
        AssetBundle bundle(m_root);
        QCOMPARE(bundle.loadText("assets/pages/p1.png"), QByteArray("png"));
        QCOMPARE(bundle.loadText("assets/infile"), QByteArray("png"));
    });
}

// The same asset is read three times: from the file, after the file has changed, and after it is
// gone. The last two can give "first" solely from what the bundle kept.
void TestAssetBundle::cacheKeepsTheFirstSuccess()
{
    failOnException([&] {
        const QString path = m_root + "/assets/changing.txt";
        write(path, "first");
        AssetBundle bundle(m_root);
        QCOMPARE(bundle.loadText("assets/changing.txt"), QByteArray("first"));
        write(path, "second");
        QCOMPARE(bundle.loadText("assets/changing.txt"), QByteArray("first"));
        QVERIFY(QFile::remove(path));
        QCOMPARE(bundle.loadText("assets/changing.txt"), QByteArray("first"));
    });
}

// The first attempt fails because late.txt is missing. The file then appears, and the second
// attempt must still fail with the same message.
void TestAssetBundle::cacheKeepsTheFirstFailure()
{
    failOnException([&] {
        AssetBundle bundle(m_root);
        const QString expected = QStringLiteral(R"(Unable to load asset: "assets/late.txt")");
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                bundle.loadText("assets/late.txt");
                QFAIL("the asset loaded");
            } catch (const AssetError &error) {
                QCOMPARE(QString::fromStdString(error.what()), expected);
            }
            // Appearing after the first read changes nothing for this bundle.
            write(m_root + "/assets/late.txt", "late");
        }
        // A new bundle on the same root reads the file, so the remembered failure belongs to one
        // bundle object and not to the path.
        QCOMPARE(AssetBundle(m_root).loadText("assets/late.txt"), QByteArray("late"));
    });
}

void TestAssetBundle::refusedPathFailsToLoad()
{
    failOnException([&] {
        AssetBundle bundle(m_root);
        QVERIFY_THROWS_EXCEPTION(AssetError, bundle.loadText("assets/outfile"));
        QVERIFY_THROWS_EXCEPTION(AssetError, bundle.loadText("../outside/secret.txt"));
        // This folder, the FIFO and the link to it all lie inside the bundle, so their kind has to
        // stop them, not their place.
        QVERIFY_THROWS_EXCEPTION(AssetError, bundle.loadText("assets/pages"));
        QVERIFY_THROWS_EXCEPTION(AssetError, bundle.loadText("assets/fifo"));
        QVERIFY_THROWS_EXCEPTION(AssetError, bundle.loadText("assets/fifolink"));
        QVERIFY_THROWS_EXCEPTION(AssetError, bundle.loadText("assets/zero"));
    });
}

void TestAssetBundle::opens_data()
{
    QTest::addColumn<QString>("assetPath");
    QTest::addColumn<QByteArray>("expected"); // null: refused

    QTest::newRow("file") << "assets/pages/p1.png" << QByteArray("png");
    QTest::newRow("link inside") << "assets/infile" << QByteArray("png");
    QTest::newRow("through a folder link inside") << "assets/indir/p1.png" << QByteArray("png");

    QTest::newRow("FIFO") << "assets/fifo" << QByteArray();
    QTest::newRow("link to a FIFO") << "assets/fifolink" << QByteArray();
    QTest::newRow("link to a device") << "assets/zero" << QByteArray();
    // Needs the node that initTestCase could perhaps not make; the test skips the row then.
    QTest::newRow("device node") << "assets/node" << QByteArray();
    QTest::newRow("folder") << "assets/pages" << QByteArray();
    // A missing file may resolve to a path, yet there is nothing to open, so the result is null.
    QTest::newRow("missing") << "assets/pages/none.png" << QByteArray();
    QTest::newRow("file link outside") << "assets/outfile" << QByteArray();
    QTest::newRow("dot-dot leaving") << "../outside/secret.txt" << QByteArray();
}

// Returns at once whatever the path names: a FIFO that blocked here would
// hang the test.
void TestAssetBundle::opens()
{
    QFETCH(QString, assetPath);
    QFETCH(QByteArray, expected);
    if (assetPath == u"assets/node" && !m_hasDeviceNode)
        QSKIP("making a device node needs privileges");
    const AssetBundle bundle(m_root);
    // The caller owns the file, which comes back already open for reading; a null pointer stands
    // for a refusal.
    const std::unique_ptr<QFile> file = bundle.open(assetPath);
    if (expected.isNull()) {
        QVERIFY(!file);
    } else {
        QVERIFY(file);
        QCOMPARE(file->readAll(), expected);
    }
}

void TestAssetBundle::addressOnlyForFiles_data()
{
    QTest::addColumn<QString>("assetPath");
    QTest::addColumn<bool>("given");

    QTest::newRow("file") << "assets/pages/p1.png" << true;
    QTest::newRow("link inside") << "assets/infile" << true;
    QTest::newRow("FIFO") << "assets/fifo" << false;
    QTest::newRow("link to a FIFO") << "assets/fifolink" << false;
    QTest::newRow("device node") << "assets/node" << false;
    QTest::newRow("folder") << "assets/pages" << false;
    QTest::newRow("file link outside") << "assets/outfile" << false;
}

// What QML loads by name (the brand mark, on the UI thread) is a file.
void TestAssetBundle::addressOnlyForFiles()
{
    QFETCH(QString, assetPath);
    QFETCH(bool, given);
    if (assetPath == u"assets/node" && !m_hasDeviceNode)
        QSKIP("making a device node needs privileges");
    // The bundle is passed as a shared pointer, here with no other owner kept in the test.
    const QmlAssets assets(std::make_shared<AssetBundle>(m_root));
    const QUrl url = assets.url(assetPath);
    // An empty URL is how a refusal shows.
    QCOMPARE(!url.isEmpty(), given);
    // The address is made from the asset path as given: for assets/infile it ends in
    // assets/infile, not in pages/p1.png.
    if (given)
        QCOMPARE(url, QUrl::fromLocalFile(m_root + u'/' + assetPath));
}

void TestAssetBundle::catalogLoadsThroughTheBundle()
{
    failOnException([&] {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("assets")));
        write(dir.filePath("assets/catalog.json"), R"({"sections":[{"id":"s","lessons":[{"id":"l"}]}]})");
        AssetBundle bundle(dir.path());
        const Catalog catalog = Catalog::load(bundle);
        QVERIFY(catalog.lessonById(QStringLiteral("l")));
        // A later load gives the same catalog, whatever the file becomes.
        write(dir.filePath("assets/catalog.json"), "[]");
        // A fresh parse of "[]" would fail, as the top level must be an object, so one section
        // proves the kept catalog was used.
        QCOMPARE(Catalog::load(bundle).sections().size(), 1);
        // Once the catalog is made, its text leaves the cache.
        QCOMPARE(bundle.loadText("assets/catalog.json"), QByteArray("[]"));
        // The bundle now holds the text "[]" for this asset as well, and the kept catalog still
        // comes first.
        QCOMPARE(Catalog::load(bundle).sections().size(), 1);
    });
}

// The temporary folder has not even an assets folder. The failed read must come out of the catalog
// load as the AssetError it is.
void TestAssetBundle::missingCatalog()
{
    failOnException([&] {
        QTemporaryDir dir;
        AssetBundle bundle(dir.path());
        try {
            Catalog::load(bundle);
            QFAIL("the catalog loaded");
        } catch (const AssetError &error) {
            QCOMPARE(QString::fromStdString(error.what()), QStringLiteral(R"(Unable to load asset: "assets/catalog.json")"));
        }
    });
}

namespace {

// The lesson ids of the bundle's catalog, or "error: " and what failed.
QString catalogOutcome(AssetBundle &bundle)
{
    // Failures become text so that they compare like successes. It also lets this run as a
    // thread's function, where an escaping exception would end the program.
    try {
        QStringList ids;
        const Catalog catalog = Catalog::load(bundle);
        for (const Lesson &lesson : catalog.lessons())
            ids << lesson.id;
        return ids.join(u' ');
    } catch (const std::exception &error) {
        return QStringLiteral("error: ") + QString::fromUtf8(error.what());
    }
}

// A catalog of count sections holding one lesson each, "l0", "l1", …
QByteArray sectionsOfOneLesson(int count)
{
    // For a count of 2 the lessons are l0 and l1, in two sections that both have the id "s".
    QByteArray json = R"({"sections":[)";
    for (int i = 0; i < count; ++i)
        json += (i ? "," : "") + QByteArray(R"({"id":"s","lessons":[{"id":"l)") + QByteArray::number(i) + R"("}]})";
    return json + "]}";
}

} // namespace

void TestAssetBundle::catalogOutcomeRepeats_data()
{
    QTest::addColumn<QByteArray>("catalog"); // null: no file
    QTest::addColumn<QString>("outcome");    // how the outcome starts

    // The first three rows fail at different stages: reading the file, parsing the JSON, and
    // checking the format of what was parsed.
    QTest::newRow("no file") << QByteArray() << R"(error: Unable to load asset: "assets/catalog.json")";
    QTest::newRow("not JSON") << QByteArray(R"({"sections":[)") << "error: ";
    QTest::newRow("format error")
        << QByteArray(R"({"sections":[{"id":"s","lessons":[{"id":"l","pages":[{"id":"p","width":1,"height":1,)"
                      R"("image":"i","hotspots":[{"x":0,"y":0,"width":1,"height":1,"audio":"a",)"
                      R"("hitPaths":[{"commands":[["L",1,2]]}]}]}]}]}]})")
        << "error: A hit path must start with a move command";
    QTest::newRow("catalog") << QByteArray(R"({"sections":[{"id":"s","lessons":[{"id":"a"},{"id":"b"}]}]})") << "a b";
}

// Every load of a bundle ends as its first did, whatever the file becomes
// meanwhile: a failure the same way, a success with the same catalog.
void TestAssetBundle::catalogOutcomeRepeats()
{
    QFETCH(QByteArray, catalog);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("assets")));
    const QString file = dir.filePath("assets/catalog.json");
    if (!catalog.isNull())
        write(file, catalog);
    AssetBundle bundle(dir.path());

    const QString first = catalogOutcome(bundle);
    QVERIFY2(first.startsWith(outcome), qPrintable(first));
    // A success has to match in full, since a prefix check would let "a b c" pass for "a b".
    if (!first.startsWith(u"error: "))
        QCOMPARE(first, outcome);
    // The new file is a valid catalog with a lesson of another name, so any later reading of it
    // would show in the outcome.
    write(file, R"({"sections":[{"id":"s","lessons":[{"id":"changed"}]}]})");
    for (int retry = 0; retry < 2; ++retry)
        QCOMPARE(catalogOutcome(bundle), first);
    if (first.startsWith(u"error: "))
        return;
    // Each load returns the catalog kept, not a parse of its own.
    failOnException([&] {
        // Equal addresses mean that both catalogs share one list of sections.
        QCOMPARE(Catalog::load(bundle).sections().constData(), Catalog::load(bundle).sections().constData());
    });
}

// A stopped parse keeps nothing from the text and loses nothing of it: the
// next load parses the text read first.
void TestAssetBundle::stoppedParseKeepsTheText()
{
    const QByteArray json = sectionsOfOneLesson(2000);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("assets")));
    write(dir.filePath("assets/catalog.json"), json);
    AssetBundle bundle(dir.path());
    std::stop_source stop;
    // Stopping before the load begins makes the exception independent of timing.
    stop.request_stop();
    QVERIFY_THROWS_EXCEPTION(JsonReadStopped, Catalog::load(bundle, stop.get_token()));
    // The file now has no sections, so the 2000 found below must come from the text read by the
    // stopped load. A stop is thus not kept as the bundle's outcome, as a failure would be.
    write(dir.filePath("assets/catalog.json"), R"({"sections":[]})");
    failOnException([&] {
        const Catalog catalog = Catalog::load(bundle);
        QCOMPARE(catalog.sections().size(), 2000);
        QVERIFY(catalog.lessonById(QStringLiteral("l1999")));
    });
}

// Loads on several threads at once all end with the same catalog, which
// the bundle then keeps.
void TestAssetBundle::concurrentCatalogLoads()
{
    const QByteArray json = sectionsOfOneLesson(200);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("assets")));
    write(dir.filePath("assets/catalog.json"), json);
    AssetBundle bundle(dir.path());
    // Sized before the threads start, so the references they hold stay valid; each thread writes
    // its own element and needs no lock for it.
    std::vector<QString> outcomes(4);
    {
        // The threads join when this vector leaves the inner scope, so the outcomes are complete
        // before they are compared.
        std::vector<std::jthread> threads;
        for (QString &outcome : outcomes)
            threads.emplace_back([&bundle, &outcome] { outcome = catalogOutcome(bundle); });
    }
    QStringList expected;
    for (int i = 0; i < 200; ++i)
        expected << QStringLiteral("l%1").arg(i);
    for (const QString &outcome : outcomes)
        QCOMPARE(outcome, expected.join(u' '));
    // With the file emptied of sections, the same 200 ids show that the kept catalog answers.
    write(dir.filePath("assets/catalog.json"), R"({"sections":[]})");
    QCOMPARE(catalogOutcome(bundle), expected.join(u' '));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAssetBundle)
#include "tst_assetbundle.moc"
