/*
 * Exercises BundleWorkspace on real folders: a test opens a bundle in a temporary directory, adds
 * files to the workspace, saves a catalog and compares what then lies on disk. Helpers build the
 * catalogs and a small bundle, and reduce a folder to comparable values: savedJson for the
 * catalog, snapshot for the content under assets, leftovers for the folders of unfinished saves.
 * Catalogs are compared as their JSON text. The program is also its own child process: with
 * TST_BUNDLESAVE_CHILD set, main enters saveForever instead of the tests, and the kill test stops
 * that child at random moments.
 */
#include "bundle/bundlesave.h"
#include "bundle/bundleworkspace.h"
#include "catalog/assetbundle.h"
#include "catalog/catalogwriter.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>

using namespace Qt::StringLiterals;

// Makes Catalog known to Qt's meta-type system, through which the rows of
// refusedSaveChangesNothing_data carry it to QFETCH. The macro has to stand outside the namespace
// below.
Q_DECLARE_METATYPE(Catalog)

namespace {

SoundHotspot soundHotspot(const QString &id, const QString &audio)
{
    SoundHotspot hotspot;
    hotspot.id = id;
    hotspot.x = 10;
    hotspot.y = 20;
    hotspot.width = 30;
    hotspot.height = 40;
    hotspot.audio = audio;
    hotspot.label = u"بَ"_s;
    // The outline covers the box set above: 10 + 30 = 40 and 20 + 40 = 60 give the far corner.
    // Read as path commands, M and L take one point each, Q a control point and an end point, and
    // Z none, so the four letters use up exactly the four points.
    hotspot.hitPaths = QList<HitPath>{HitPath(HitPath::FillRule::NonZero, "MLQZ", {10, 20, 40, 20, 40, 60, 10, 60})};
    return hotspot;
}

LessonPage page(const QString &id, const QString &image, QList<SoundHotspot> hotspots)
{
    LessonPage page;
    page.id = id;
    page.title = LocalizedText({{u"ar"_s, u"صفحة"_s}});
    // Units of the catalog, not pixels of the image: makeBundle writes p1.png at 60 by 80 for this
    // same page.
    page.width = 600;
    page.height = 800;
    page.image = image;
    page.soundHotspots = std::move(hotspots);
    return page;
}

// One section, one lesson, with the given pages.
Catalog catalogOf(QList<LessonPage> pages)
{
    Lesson lesson;
    lesson.id = u"ba"_s;
    lesson.title = LocalizedText({{u"ar"_s, u"الباء"_s}, {u"en"_s, u"Ba"_s}});
    lesson.pages = std::move(pages);
    CourseSection section;
    section.id = u"letters"_s;
    // The section has a French title only, the lesson an Arabic and an English one, so the JSON
    // comparisons cover titles with different sets of languages.
    section.title = LocalizedText({{u"fr"_s, u"Les lettres"_s}});
    section.lessons = {lesson};
    return Catalog({section});
}

// The baseline the tests compare against, built anew on each call. Its image and recording are the
// two files makeBundle writes under the same paths; change them together, since a save refuses a
// catalog that names a missing file.
Catalog firstCatalog()
{
    return catalogOf({page(u"p1"_s, u"assets/pages/p1.png"_s, {soundHotspot(u"1"_s, u"assets/sounds/ba.ogg"_s)})});
}

void writeFile(const QString &path, const QByteArray &content)
{
    // QFile creates the file but not the folders above it. The file is closed when it goes out of
    // scope, so its content can be read as soon as this function returns.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A bundle as the assembler leaves one: the first catalog, its files and
// one file the catalog does not name (the application's branding).
void makeBundle(const QString &root)
{
    writeFile(root + u"/assets/catalog.json"_s, catalogToJson(firstCatalog()));
    QImage image(60, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    // QImage::save makes no folders, and the catalog written above has only created assets itself.
    QDir().mkpath(root + u"/assets/pages"_s);
    QVERIFY(image.save(root + u"/assets/pages/p1.png"_s));
    writeFile(root + u"/assets/sounds/ba.ogg"_s, "OggS recording");
    writeFile(root + u"/assets/branding/logo.png"_s, "logo");
}

// Every file under root (work folders left out) with a hash of its content.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // Keyed by the path relative to root, so two snapshots compare equal only if the same files
    // hold the same content. A file that cannot be opened gets no entry. Files directly under
    // root, such as outside.ogg in the refusal test, are not covered.
    QMap<QString, QByteArray> files;
    QDirIterator it(root + u"/assets"_s, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files[QDir(root).relativeFilePath(path)] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    }
    return files;
}

QStringList leftovers(const QString &root)
{
    // The names begin with a dot, which hides them on Unix. Without QDir::Hidden the list would
    // come back empty whatever a save had left, and the checks built on it would prove nothing.
    return QDir(root).entryList({u".studio-save-*"_s}, QDir::Dirs | QDir::Hidden);
}

// Reads the bundle back through AssetBundle and Catalog::load and writes the result out again, so
// the layout of the stored file plays no part in a comparison; only what the reader understood
// does.
QByteArray savedJson(const QString &root)
{
    AssetBundle bundle(root);
    return catalogToJson(Catalog::load(bundle));
}

// The child of killedSaveLeavesOneWholeBundle: saves two catalogs in turn
// until it is killed, the second with a page and recording made anew each
// time.
[[noreturn]] void saveForever(const QString &root)
{
    QString problem;
    auto workspace = BundleWorkspace::open(root, &problem);
    if (!workspace) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        // A failure in the child ends it with an ordinary exit. The parent expects CrashExit, so
        // it notices the failure instead of taking it for its own kill.
        std::exit(1);
    }
    const QByteArray bulk(512 * 1024, 'x');
    QTemporaryDir scratch;
    QFile source(scratch.filePath(u"reading.ogg"_s));
    if (!source.open(QIODevice::WriteOnly) || source.write(bulk) != bulk.size())
        std::exit(1);
    // The write above may still sit in QFile's buffer. Closing flushes it before addFile opens the
    // file by name.
    source.close();
    for (int round = 0;; ++round) {
        Catalog catalog = firstCatalog();
        // Even rounds save the first catalog, odd rounds the two-page one. Round 0 therefore saves
        // what the bundle already held, and the second catalog can appear only from round 1 on.
        if (round % 2) {
            const QString audio = workspace->newPath(u"assets/sounds"_s, u"new"_s, u"ogg"_s);
            const QString image = workspace->newPath(u"assets/pages"_s, u"new"_s, u"png"_s);
            QImage picture(300, 300, QImage::Format_RGB32);
            // The red value follows the round, so successive pictures differ; the remainder keeps
            // it within QColor's 0 to 255, round 257 giving 1 again.
            picture.fill(QColor(round % 256, 0, 0));
            if (!workspace->addFile(source.fileName(), audio, &problem) || !workspace->addImage(picture, image, &problem))
                std::exit(1);
            catalog = catalogOf({firstCatalog().sections()[0].lessons[0].pages[0],
                                 page(u"p2"_s, image, {soundHotspot(u"1"_s, audio)})});
        }
        // An empty string means the save succeeded; otherwise it is the reason for refusing.
        if (!workspace->save(catalog).isEmpty())
            std::exit(1);
        std::puts("saved");
        // Standard output to a pipe is buffered in blocks. Without the flush the parent would wait
        // for the first line until its 20 seconds ran out.
        std::fflush(stdout);
    }
}

} // namespace

// QTest runs the private slots, and a slot ending in _data fills the rows for the one it is named
// after. Each test makes its own temporary directory, so none relies on what another left behind.
class TestBundleSave : public QObject
{
    Q_OBJECT

private slots:
    // What Studio saves, the application reads back as the same catalog;
    // files it made and then dropped stay out, the bundle's others stay in.
    void roundTripThroughTheApplicationsReader()
    {
        // Declared before the workspace, so it is destroyed after it: the folder still exists
        // while the workspace is being closed.
        QTemporaryDir root;
        makeBundle(root.path());
        QString problem;
        auto workspace = BundleWorkspace::open(root.path(), &problem);
        QVERIFY2(workspace, qPrintable(problem));
        QCOMPARE(catalogToJson(workspace->openedCatalog()), catalogToJson(firstCatalog()));

        QImage picture(120, 160, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        const QString image = workspace->newPath(u"assets/pages"_s, u"ba"_s, u"png"_s);
        // The number comes after the given stem. No file in assets/pages is called ba-1.png yet,
        // so counting starts at 1.
        QCOMPARE(image, u"assets/pages/ba-1.png"_s);
        QVERIFY(workspace->addImage(picture, image, &problem));
        QTemporaryDir scratch;
        writeFile(scratch.filePath(u"a.ogg"_s), "OggS new");
        const QString kept = workspace->newPath(u"assets/sounds"_s, u"ba"_s, u"ogg"_s);
        QVERIFY(workspace->addFile(scratch.filePath(u"a.ogg"_s), kept, &problem));
        // Asked for after the first file was added under the same stem, so newPath has to move on
        // to another name. The catalog below does not mention this second file.
        const QString dropped = workspace->newPath(u"assets/sounds"_s, u"ba"_s, u"ogg"_s);
        QCOMPARE_NE(dropped, kept);
        QVERIFY(workspace->addFile(scratch.filePath(u"a.ogg"_s), dropped, &problem));

        const Catalog edited = catalogOf({firstCatalog().sections()[0].lessons[0].pages[0],
                                          page(u"p2"_s, image, {soundHotspot(u"1"_s, kept)})});
        QCOMPARE(workspace->save(edited), QString());
        QCOMPARE(savedJson(root.path()), catalogToJson(edited));
        // A look at one pixel shows that the picture itself arrived, not just a file of that name;
        // PNG keeps colours exactly.
        QCOMPARE(QImage(root.filePath(image)).pixelColor(5, 5), QColor(Qt::yellow));
        QVERIFY(QFileInfo::exists(root.filePath(kept)));
        QVERIFY(!QFileInfo::exists(root.filePath(dropped)));
        QVERIFY(QFileInfo::exists(root.filePath(u"assets/branding/logo.png"_s)));
        QCOMPARE(leftovers(root.path()), QStringList());

        // Saved again without the new page: its files go too.
        QCOMPARE(workspace->save(firstCatalog()), QString());
        // The same workspace serves a second save, so it has to stay usable after the first.
        QCOMPARE(savedJson(root.path()), catalogToJson(firstCatalog()));
        QVERIFY(!QFileInfo::exists(root.filePath(image)));
        QVERIFY(QFileInfo::exists(root.filePath(u"assets/sounds/ba.ogg"_s)));
    }

    void newBundleStartsEmptyAndSaves()
    {
        QTemporaryDir parent;
        // Only a path so far: nothing creates this folder before open is called on it.
        const QString root = parent.filePath(u"new bundle"_s);
        QString problem;
        auto workspace = BundleWorkspace::open(root, &problem);
        QVERIFY2(workspace, qPrintable(problem));
        QVERIFY(workspace->openedCatalog().sections().isEmpty());
        // Opening alone must not create the assets folder. This has to be checked before the save,
        // which does create it.
        QVERIFY(!QFileInfo::exists(root + u"/assets"_s));
        CourseSection section;
        section.id = u"s1"_s;
        const Catalog catalog({section});
        QCOMPARE(workspace->save(catalog), QString());
        QCOMPARE(savedJson(root), catalogToJson(catalog));
    }

    void unreadableCatalogIsNotOpened()
    {
        QTemporaryDir root;
        writeFile(root.filePath(u"assets/catalog.json"_s), "{\"sections\": [");
        QString problem;
        QVERIFY(!BundleWorkspace::open(root.path(), &problem));
        QVERIFY2(!problem.isEmpty(), "a reason");
        // The broken catalog is the one file there; the failed open neither removed it nor added
        // another under assets.
        QCOMPARE(snapshot(root.path()).size(), 1);
    }

    // A catalog the application could not play is not saved, and the
    // bundle stays as it was.
    void refusedSaveChangesNothing_data()
    {
        QTest::addColumn<Catalog>("catalog");
        // Text the refusal must contain, so that a save refused for some other reason does not
        // pass.
        QTest::addColumn<QString>("named");
        const auto withAudio = [](const QString &audio) {
            return catalogOf({page(u"p1"_s, u"assets/pages/p1.png"_s, {soundHotspot(u"1"_s, audio)})});
        };
        QTest::newRow("missing recording") << withAudio(u"assets/sounds/none.ogg"_s) << u"assets/sounds/none.ogg"_s;
        // This path exists, so a test for mere existence would let it through.
        QTest::newRow("recording is a folder") << withAudio(u"assets/sounds"_s) << u"assets/sounds"_s;
        QTest::newRow("recording outside") << withAudio(u"../outside.ogg"_s) << u"../outside.ogg"_s;
        QTest::newRow("missing image")
            << catalogOf({page(u"p1"_s, u"assets/pages/gone.png"_s, {})}) << u"assets/pages/gone.png"_s;
        // JSON has no NaN: written as null, which the reader refuses.
        LessonPage shapeless = page(u"p1"_s, u"assets/pages/p1.png"_s, {});
        shapeless.width = qQNaN();
        QTest::newRow("catalog refused by the reader") << catalogOf({shapeless}) << u"width"_s;
    }
    void refusedSaveChangesNothing()
    {
        QFETCH(Catalog, catalog);
        QFETCH(QString, named);
        QTemporaryDir root;
        makeBundle(root.path());
        // From a folder directly under root, as the .studio-work- ones are, ../outside.ogg leads
        // to this file. A refusal can then not be put down to the file being missing.
        writeFile(root.filePath(u"outside.ogg"_s), "OggS");
        // Taken before the workspace is opened, so a change made by opening would show as well.
        const auto before = snapshot(root.path());
        QString problem;
        auto workspace = BundleWorkspace::open(root.path(), &problem);
        QVERIFY(workspace);
        const QString refused = workspace->save(catalog);
        QVERIFY2(!refused.isEmpty(), "refused");
        if (!named.isEmpty())
            QVERIFY2(refused.contains(named), qPrintable(refused));
        QCOMPARE(snapshot(root.path()), before);
        QCOMPARE(leftovers(root.path()), QStringList());
    }

    void filesStayInsideTheAssets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("parent") << u"../x.ogg"_s;
        QTest::newRow("absolute") << u"/tmp/tarvela-x.ogg"_s;
        // Begins with assets/ yet ends up beside it, so comparing the start of the path is not
        // enough.
        QTest::newRow("through parent") << u"assets/../x.ogg"_s;
        QTest::newRow("beside the assets") << u"sounds/x.ogg"_s;
    }
    void filesStayInsideTheAssets()
    {
        QFETCH(QString, path);
        QTemporaryDir root;
        makeBundle(root.path());
        QString problem;
        auto workspace = BundleWorkspace::open(root.path(), &problem);
        QVERIFY(workspace);
        const QString workBefore = workspace->workRoot();
        QVERIFY(!workspace->addFile(root.filePath(u"assets/sounds/ba.ogg"_s), path, &problem));
        // Checked before addImage is called, because that call gets the same string for its own
        // message.
        QVERIFY(problem.contains(path));
        QVERIFY(!workspace->addImage(QImage(4, 4, QImage::Format_RGB32), path, &problem));
        // QDir::filePath returns an absolute path unchanged, so the "absolute" row looks in /tmp
        // here, not below the work folder.
        QVERIFY(!QFileInfo::exists(QDir(workBefore).filePath(path)));
        QVERIFY(!QFileInfo::exists(u"/tmp/tarvela-x.ogg"_s));
    }

    // Replacing a file Studio opened never writes into the bundle's own
    // file, which the work folder only links to.
    void replacingAFileLeavesTheBundlesCopy()
    {
        QTemporaryDir root;
        makeBundle(root.path());
        QString problem;
        auto workspace = BundleWorkspace::open(root.path(), &problem);
        QVERIFY(workspace);
        QTemporaryDir scratch;
        writeFile(scratch.filePath(u"other.ogg"_s), "OggS other");
        // The target already exists in the opened bundle, and addFile accepts it as a replacement.
        // No save follows, so the bundle must still hold the old recording.
        QVERIFY(workspace->addFile(scratch.filePath(u"other.ogg"_s), u"assets/sounds/ba.ogg"_s, &problem));
        QFile bundled(root.filePath(u"assets/sounds/ba.ogg"_s));
        QVERIFY(bundled.open(QIODevice::ReadOnly));
        QCOMPARE(bundled.readAll(), QByteArray("OggS recording"));
    }

    // Killed at any moment of saving, the bundle is one of the catalogs it
    // saved, whole; the next open puts right what the kill left.
    void killedSaveLeavesOneWholeBundle()
    {
        QTemporaryDir root;
        makeBundle(root.path());
        const QByteArray first = savedJson(root.path());
        QByteArray second;
        // All 60 rounds use the same bundle, so each child opens what the previous kill left and
        // has to cope with it.
        for (int kill = 0; kill < 60; ++kill) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"TST_BUNDLESAVE_CHILD"_s, root.path());
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            // Past the first save now and then, so both catalogs are seen.
            QVERIFY(child.waitForReadyRead(20000));
            // The upper bound is exclusive: 1 to 59 milliseconds, counted from the child's first
            // "saved".
            QTest::qSleep(QRandomGenerator::global()->bounded(1, 60));
            ::kill(pid_t(child.processId()), SIGKILL);
            // The child has to be gone before the bundle is read, or it could still be writing.
            QVERIFY(child.waitForFinished());
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            QCOMPARE(checkBundle(root.path()), QString());
            const QByteArray saved = savedJson(root.path());
            // The file names in the second catalog change, so there is no fixed JSON to compare
            // with. Whatever is not the first catalog must have the second one's two pages.
            if (saved != first) {
                // The second catalog names files made anew each round.
                const Catalog catalog = Catalog::fromJsonText(saved);
                QCOMPARE(catalog.sections()[0].lessons[0].pages.size(), 2);
                second = saved;
            }
            // Both catalogs name this recording, so its content must survive each kill, whichever
            // catalog was saved last.
            QCOMPARE(snapshot(root.path()).value(u"assets/sounds/ba.ogg"_s),
                     QCryptographicHash::hash("OggS recording", QCryptographicHash::Sha1));
        }
        // If no kill had fallen after a save of the second catalog, the loop would have shown only
        // the unchanged first one.
        QVERIFY2(!second.isEmpty(), "a kill after a second save");
        QString problem;
        auto workspace = BundleWorkspace::open(root.path(), &problem);
        QVERIFY(workspace);
        // Checked only after this open: a killed save may leave its folder behind until then. The
        // workspace must stay alive through the next check, which counts its own work folder.
        QCOMPARE(leftovers(root.path()), QStringList());
        // Work folders of killed runs are cleared; only this one is left.
        QCOMPARE(QDir(root.path()).entryList({u".studio-work-*"_s}, QDir::Dirs | QDir::Hidden).size(), 1);
    }
};

// Written out instead of QTEST_MAIN because the variable has to be read before any test runs. An
// empty value counts as not set, and saveForever does not return.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (const QString child = qEnvironmentVariable("TST_BUNDLESAVE_CHILD"); !child.isEmpty())
        saveForever(child);
    TestBundleSave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bundlesave.moc"
