/*
 * Checks the import of PDFs and images by making real files in a temporary directory and reading
 * them back. PDF pages are told apart by counting the black bars painted on them, so a page left
 * out, repeated or out of order shows up without comparing whole pictures. An import gives back
 * pages or a problem in words, and the tests look at both.
 */
#include "pages/pageimport.h"

#include <QFile>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <thread>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPageImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives the path, or an empty string when the file could not be opened or was written short.
    // Empty bytes count as success, as the empty-file case needs. The file is closed on return, so
    // the importers see all of it.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? file.fileName() : QString();
    }

    // An A4 PDF whose pages each hold a black bar, one more on each page.
    QString pdf(int pages)
    {
        const QString path = m_dir.filePath(u"book-%1.pdf"_s.arg(pages));
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(72);
        // Painted in points, at 72 to the inch. On return the painter goes before the writer,
        // which finishes the PDF before anyone reads it.
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            for (int bar = 0; bar <= page; ++bar)
                painter.fillRect(QRect(100, 100 + 60 * bar, 300, 30), Qt::black);
        }
        return path;
    }

    // Counts the dark stretches down the column a third of the way across, which the painted bars
    // cross. Rows light, dark, dark, light, dark give 2, since only the step from light to dark
    // adds one.
    static int bars(const QImage &page)
    {
        int runs = 0;
        bool inBar = false;
        for (int y = 0; y < page.height(); ++y) {
            const bool dark = qGray(page.pixel(page.width() / 3, y)) < 128;
            runs += dark && !inBar ? 1 : 0;
            inBar = dark;
        }
        return runs;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void pdfPagesAtTheResolutionAsked()
    {
        const QString book = pdf(3);
        QString problem;
        QCOMPARE(pdfPageCount(book, &problem), 3);
        const ImportedPages all = importPdf(book, 100);
        QVERIFY2(all.problem.isEmpty(), qPrintable(all.problem));
        QCOMPARE(all.pages.size(), 3);
        // A4 at 100 dpi.
        QVERIFY(qAbs(all.pages[0].width() - 827) <= 1 && qAbs(all.pages[0].height() - 1169) <= 1);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(bars(all.pages[i]), i + 1);
        // Page arguments count from zero, so 1 to 1 is the second page with its two bars, and 413
        // is 8.27 inches at 50 dpi. The messages count from one.
        const ImportedPages second = importPdf(book, 50, 1, 1);
        QCOMPARE(second.pages.size(), 1);
        QCOMPARE(bars(second.pages[0]), 2);
        QVERIFY(qAbs(second.pages[0].width() - 413) <= 1);
        QVERIFY(importPdf(book, 50, 3, 1).problem.contains(u"pages 1 to 3"_s));
    }

    // Studio imports on a worker thread, one import at a time.
    void pdfOnAWorker()
    {
        const QString book = m_dir.filePath(u"pictured.pdf"_s);
        {
            // The block ends before the import so that painter and writer are gone and the PDF is
            // complete on disk.
            QPdfWriter writer(book);
            writer.setResolution(100);
            QPainter painter(&writer);
            QImage picture(1000, 620, QImage::Format_RGB32);
            picture.fill(QColor(90, 90, 90));
            painter.drawImage(QRect(0, 0, 700, 434), picture);
            writer.newPage();
            painter.fillRect(QRect(100, 100, 300, 30), Qt::black);
            painter.fillRect(QRect(100, 160, 300, 30), Qt::black);
        }
        ImportedPages pages;
        std::thread worker([&] { pages = importPdf(book, 50); });
        // Joining first means the result is read by one thread and the captured locals outlive the
        // worker.
        worker.join();
        QVERIFY2(pages.problem.isEmpty(), qPrintable(pages.problem));
        QCOMPARE(pages.pages.size(), 2);
        QCOMPARE(bars(pages.pages[1]), 2);
    }

    void imagesComeUpright()
    {
        QImage photo(40, 20, QImage::Format_RGB32);
        photo.fill(Qt::white);
        const QString path = m_dir.filePath(u"photo.jpg"_s);
        QImageWriter writer(path, "jpeg");
        // Taken with the camera on its side: stored 40×20, shown 20×40.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(writer.write(photo));
        const ImportedPages imported = importImage(path);
        QVERIFY2(imported.problem.isEmpty(), qPrintable(imported.problem));
        QCOMPARE(imported.pages.size(), 1);
        // Without the stored turn applied it would come back as 40 by 20.
        QCOMPARE(imported.pages[0].size(), QSize(20, 40));
    }

    void badInputSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("text as an image") << u"page.png"_s << QByteArray("just words") << u"not an image"_s;
        QTest::newRow("empty file") << u"scan.jpg"_s << QByteArray() << u"not an image"_s;
        QTest::newRow("text as a PDF") << u"book.pdf"_s << QByteArray("just words") << u"not a PDF"_s;
        // A readable PDF whose page tree counts zero, to tell it from a file that is no PDF.
        QTest::newRow("PDF without pages")
            << u"empty.pdf"_s
            << QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                          "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
                          "trailer << /Root 1 0 R >>\n%%EOF\n")
            << u"has no pages"_s;
    }
    void badInputSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const QString path = write(name, bytes);
        QVERIFY(!path.isEmpty());
        const ImportedPages imported = name.endsWith(u".pdf"_s) ? importPdf(path) : importImage(path);
        QVERIFY2(imported.problem.contains(problem), qPrintable(imported.problem));
        QVERIFY(imported.pages.isEmpty());
    }
};

QTEST_MAIN(TestPageImport)
#include "tst_pageimport.moc"
