/*
 * Loads flat-coloured pictures into RoundedImage items and paints the items straight into a
 * QImage, with no window shown. Loading finishes later than setSource, so the tests wait for
 * isLoaded while events run, and only then look at the centre pixel. As each picture has one
 * colour, that pixel tells which file an item shows. The tests use different file names, so a
 * picture loaded by one cannot help another.
 */
#include "widgets/roundedimage.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The name's suffix picks the file format. A failed save gives an empty path in place of one to a
// file that is not there.
QString writeImage(const QTemporaryDir &dir, const QString &name, QColor color, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

} // namespace

class TestRoundedImage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // What the item paints at its centre.
    QColor centreOf(RoundedImage &item)
    {
        QImage canvas(int(item.width()), int(item.height()), QImage::Format_ARGB32);
        // Starting transparent lets an alpha of 0 at the centre mean that nothing was painted.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        item.paint(&painter);
        painter.end();
        // For a 40 by 40 item this is pixel (20, 20), well clear of the corners rounded by 8.
        return canvas.pixelColor(canvas.width() / 2, canvas.height() / 2);
    }

    std::unique_ptr<RoundedImage> item(const QString &file)
    {
        auto image = std::make_unique<RoundedImage>();
        image->setSize({40, 40});
        image->setRadius(8);
        // The source is set after the size and radius, so the item has its final shape when it is
        // asked to load.
        image->setSource(QUrl::fromLocalFile(file));
        return image;
    }

private slots:
    void decodesOffTheCallerThenPaints()
    {
        const QString file = writeImage(m_dir, QStringLiteral("blue.png"), Qt::blue, 1024);
        auto image = item(file);
        QTRY_VERIFY(image->isLoaded());
        QCOMPARE(centreOf(*image), QColor(Qt::blue));
    }

    void anItemAfterTheFirstShowsTheImageAtOnce()
    {
        const QString file = writeImage(m_dir, QStringLiteral("green.png"), Qt::green, 512);
        auto first = item(file);
        QTRY_VERIFY(first->isLoaded());
        auto second = item(file);
        // A plain QVERIFY, not a QTRY: no events run after the second item is made, so the picture
        // must be there when setSource returns. The first item is still alive at this point.
        QVERIFY(second->isLoaded());
        QCOMPARE(centreOf(*second), QColor(Qt::green));
    }

    void itemsAskingTogetherAllLoad()
    {
        const QString file = writeImage(m_dir, QStringLiteral("cyan.png"), Qt::cyan, 1024);
        // No events are processed between these two calls, so the second item asks before the test
        // has waited for the first.
        auto first = item(file);
        auto second = item(file);
        QTRY_VERIFY(first->isLoaded() && second->isLoaded());
        QCOMPARE(centreOf(*second), QColor(Qt::cyan));
    }

    void theLastSourceWins()
    {
        // The first file is the slower to decode; whichever ends first, the
        // item shows the second.
        const QString slow = writeImage(m_dir, QStringLiteral("red.png"), Qt::red, 2048);
        const QString quick = writeImage(m_dir, QStringLiteral("yellow.png"), Qt::yellow, 16);
        auto image = item(slow);
        image->setSource(QUrl::fromLocalFile(quick));
        // The spy starts after both sources are set but before events are processed, so it counts
        // what the waiting below brings in.
        QSignalSpy loaded(image.get(), &RoundedImage::loadedChanged);
        QTRY_VERIFY(image->isLoaded());
        // Let a late decode of the first file arrive, if it is to.
        auto other = item(slow);
        QTRY_VERIFY(other->isLoaded());
        QCoreApplication::processEvents();
        QCOMPARE(centreOf(*image), QColor(Qt::yellow));
        // A second signal would mean that the replaced source still reached the item after the
        // yellow one had loaded.
        QCOMPARE(loaded.count(), 1);
    }

    void aFileThatIsNoImageDrawsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("missing.png");
        QTest::newRow("not an image") << QStringLiteral("notes.png");
    }
    void aFileThatIsNoImageDrawsNothing()
    {
        QFETCH(QString, name);
        // Written for both rows, though only one of them asks for it; the other names a file that
        // this test does not create.
        QFile notes(m_dir.filePath(QStringLiteral("notes.png")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        auto image = item(m_dir.filePath(name));
        // A real image asked for afterwards on the same worker has loaded,
        // so the bad one has been tried.
        auto after = item(writeImage(m_dir, QStringLiteral("after-%1.png").arg(name), Qt::black, 8));
        QTRY_VERIFY(after->isLoaded());
        QCoreApplication::processEvents();
        // The wait was on the other item, so this reads the bad one's state after its chance to
        // load has passed.
        QVERIFY(!image->isLoaded());
        QCOMPARE(centreOf(*image).alpha(), 0);
    }
};

QTEST_MAIN(TestRoundedImage)
#include "tst_roundedimage.moc"
