#include "catalog/assetbundle.h"
#include "interactive_lesson/pageimage.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;

// The worker's read of a page image: only regular files of the bundle are
// opened, so a FIFO or a device in a page's place fails at once instead of
// holding a worker thread for ever (or reading without end).
class TestPageImageRead : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    bool m_hasDeviceNode = false;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(m_dir.filePath(u"assets/pages"_s)));
        QImage page(30, 20, QImage::Format_RGB32);
        page.fill(Qt::green);
        QVERIFY(page.save(m_dir.filePath(u"assets/pages/page.png"_s)));
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(u"assets/pages/fifo.png"_s)).constData(), 0644), 0);
        QVERIFY(QFile::link(u"fifo.png"_s, m_dir.filePath(u"assets/pages/fifolink.png"_s)));
        m_hasDeviceNode = ::mknod(QFile::encodeName(m_dir.filePath(u"assets/pages/node.png"_s)).constData(),
                                  S_IFCHR | 0644, makedev(1, 5)) == 0;
    }

    void reads_data()
    {
        QTest::addColumn<QString>("assetPath");
        QTest::addColumn<QSize>("expected"); // empty: a null image

        QTest::newRow("page") << u"assets/pages/page.png"_s << QSize(30, 20);
        QTest::newRow("FIFO") << u"assets/pages/fifo.png"_s << QSize(0, 0);
        QTest::newRow("link to a FIFO") << u"assets/pages/fifolink.png"_s << QSize(0, 0);
        QTest::newRow("device node") << u"assets/pages/node.png"_s << QSize(0, 0);
        QTest::newRow("outside") << u"../page.png"_s << QSize(0, 0);
    }

    void reads()
    {
        QFETCH(QString, assetPath);
        QFETCH(QSize, expected);
        if (assetPath.endsWith(u"node.png") && !m_hasDeviceNode)
            QSKIP("making a device node needs privileges");
        const AssetBundle bundle(m_dir.path());
        bool whole = false;
        const QImage image = PageImage::read(bundle, assetPath, {}, &whole);
        QCOMPARE(image.size(), expected);
        QVERIFY(whole);
    }
};

QTEST_GUILESS_MAIN(TestPageImageRead)
#include "tst_pageimageread.moc"
