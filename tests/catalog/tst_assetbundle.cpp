#include "assetbundle.h"
#include "catalog.h"
#include "failonexception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
    void catalogLoadsThroughTheBundle();
    void missingCatalog();

private:
    static void write(const QString &path, const QByteArray &content);

    QTemporaryDir m_dir;
    QString m_root;
};

void TestAssetBundle::write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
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
    QVERIFY(QFile::link(m_dir.filePath("outside"), m_root + "/assets/outdir"));
    QVERIFY(QFile::link(m_dir.filePath("outside/secret.txt"), m_root + "/assets/outfile"));
    QVERIFY(QFile::link(m_root + "/assets/pages/p1.png", m_root + "/assets/infile"));
    QVERIFY(QFile::link(m_root + "/assets/pages", m_root + "/assets/indir"));
    QVERIFY(QFile::link(m_dir.filePath("nowhere"), m_root + "/assets/dangling"));
    QVERIFY(QFile::link("../../..", m_root + "/assets/pages/up"));
    QVERIFY(QFile::link("../../bundle-other", m_root + "/assets/sibling"));
}

void TestAssetBundle::resolve_data()
{
    QTest::addColumn<QString>("assetPath");
    QTest::addColumn<QString>("expected"); // relative to the root; empty: refused

    QTest::newRow("file") << "assets/catalog.json" << "assets/catalog.json";
    QTest::newRow("nested") << "assets/pages/p1.png" << "assets/pages/p1.png";
    QTest::newRow("missing file") << "assets/pages/p9.png" << "assets/pages/p9.png";
    QTest::newRow("missing folder") << "assets/sounds/a/b.mp3" << "assets/sounds/a/b.mp3";
    QTest::newRow("dots and doubled slashes") << "./assets//pages/./p1.png" << "assets/pages/p1.png";
    QTest::newRow("dot-dot staying inside") << "assets/pages/../catalog.json" << "assets/catalog.json";
    QTest::newRow("link inside") << "assets/infile" << "assets/infile";
    QTest::newRow("through a folder link inside") << "assets/indir/p1.png" << "assets/indir/p1.png";

    QTest::newRow("empty") << "" << "";
    QTest::newRow("only the root") << "assets/.." << "";
    QTest::newRow("dot-dot leaving") << "../outside/secret.txt" << "";
    QTest::newRow("dot-dot leaving later") << "assets/../../outside/secret.txt" << "";
    QTest::newRow("absolute") << "/etc/passwd" << "";
    QTest::newRow("drive letter") << "C:/Windows/win.ini" << "";
    QTest::newRow("backslash") << R"(assets\catalog.json)" << "";
    QTest::newRow("backslash dot-dot") << R"(..\outside\secret.txt)" << "";
    QTest::newRow("file link outside") << "assets/outfile" << "";
    QTest::newRow("through a folder link outside") << "assets/outdir/secret.txt" << "";
    QTest::newRow("missing file behind a link outside") << "assets/outdir/none.txt" << "";
    QTest::newRow("dangling link") << "assets/dangling" << "";
    QTest::newRow("link climbing out") << "assets/pages/up/outside/secret.txt" << "";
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
        QVERIFY2(!resolved, qPrintable(resolved.value_or(QString())));
    } else {
        QVERIFY(resolved);
        QCOMPARE(*resolved, QDir(m_root).absoluteFilePath(expected));
    }
}

void TestAssetBundle::resolvesWithoutBundleOnDisk()
{
    const AssetBundle bundle(m_dir.filePath("absent"));
    QCOMPARE(bundle.resolve("assets/catalog.json"), std::optional<QString>(m_dir.filePath("absent/assets/catalog.json")));
    QCOMPARE(bundle.resolve("../bundle/assets/catalog.json"), std::nullopt);
}

void TestAssetBundle::relativeRootIsMadeAbsolute()
{
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const AssetBundle bundle(QStringLiteral("bundle"));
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
        QCOMPARE(AssetBundle(m_root).loadText("assets/late.txt"), QByteArray("late"));
    });
}

void TestAssetBundle::refusedPathFailsToLoad()
{
    failOnException([&] {
        AssetBundle bundle(m_root);
        QVERIFY_THROWS_EXCEPTION(AssetError, bundle.loadText("assets/outfile"));
        QVERIFY_THROWS_EXCEPTION(AssetError, bundle.loadText("../outside/secret.txt"));
        QVERIFY_THROWS_EXCEPTION(AssetError, bundle.loadText("assets/pages"));
    });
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
        // A later load parses the cached text again.
        write(dir.filePath("assets/catalog.json"), "[]");
        QCOMPARE(Catalog::load(bundle).sections().size(), 1);
    });
}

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

QTEST_GUILESS_MAIN(TestAssetBundle)
#include "tst_assetbundle.moc"
