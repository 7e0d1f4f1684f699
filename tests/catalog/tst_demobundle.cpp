/*
 * Checks a finished bundle on disk against its own catalog: named assets resolve to files, page
 * sizes agree with image sizes, links stay within a lesson, and the assets folder keeps to a size
 * limit. initTestCase() loads the bundle and catalog once, and the tests after it only read those
 * two members. It also refuses a catalog without sections, since the loops over lessons could
 * otherwise pass with nothing to check.
 */
#include "catalog/assetbundle.h"
#include "catalog/catalog.h"
#include "namedassets.h"

#include <QDirIterator>
#include <QImageReader>
#include <QSet>
#include <QtTest>

// The curriculum the application ships: whatever regenerated it, every file
// it names is there, inside the bundle, and its pages match their images.
class TestDemoBundle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_bundle = std::make_unique<AssetBundle>(QStringLiteral(DEMO_BUNDLE));
        m_catalog = Catalog::load(*m_bundle);
        QVERIFY(!m_catalog.sections().isEmpty());
    }

    void everyNamedFileIsInsideTheBundle()
    {
        for (const Lesson &lesson : m_catalog.lessons()) {
            for (const QString &asset : namedAssets(lesson)) {
                const std::optional<QString> file = m_bundle->resolve(asset);
                QVERIFY2(file && QFileInfo(*file).isFile(), qPrintable(lesson.id + QStringLiteral(": ") + asset));
            }
        }
    }

    void pagesMatchTheirImagesAndLinkWithinTheirLesson()
    {
        for (const Lesson &lesson : m_catalog.lessons()) {
            // A link may point forward to a later page, so the ids are gathered before the first
            // link is checked.
            QSet<QString> pageIds;
            for (const LessonPage &page : lesson.pages)
                pageIds.insert(page.id);
            for (const LessonPage &page : lesson.pages) {
                // tarvela-pagegen draws three image pixels to the page unit.
                const QSize size = QImageReader(m_bundle->resolve(page.image).value_or(QString())).size();
                // A page of 800 by 600 units needs an image of exactly 2400 by 1800 pixels. An
                // image that cannot be found or read has no valid size and fails here too.
                QVERIFY2(size.isValid() && QSizeF(size) == QSizeF(page.width, page.height) * 3, qPrintable(page.id));
                for (const NavigationHotspot &link : page.navigationHotspots)
                    QVERIFY2(pageIds.contains(link.targetPageId) && link.targetPageId != page.id,
                             qPrintable(page.id + QStringLiteral(" -> ") + link.targetPageId));
            }
        }
    }

    void fitsInTenMegabytes()
    {
        qint64 total = 0;
        QDirIterator files(QStringLiteral(DEMO_BUNDLE "/assets"), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            total += files.nextFileInfo().size();
        // The limit is in decimal megabytes, 10,000,000 bytes.
        QVERIFY2(total <= 10 * 1000 * 1000, qPrintable(QString::number(total)));
    }

private:
    std::unique_ptr<AssetBundle> m_bundle;
    Catalog m_catalog;
};

QTEST_MAIN(TestDemoBundle)
#include "tst_demobundle.moc"
