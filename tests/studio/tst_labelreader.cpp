/*
 * Prints Arabic words on blank pages and checks that LabelReader reads the word inside a given
 * area, or returns an empty string where there is nothing to read. The helpers share their
 * colours: paper fills the page, print draws the word, and inkBox finds the tight area that is
 * passed to suggest. Reading needs Tesseract's Arabic model, which requireModel asks about at the
 * start of those tests; withoutTheModel makes its own reader on an empty folder and so runs either
 * way.
 */
#include "labels/labelreader.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Default colours of the helpers below. A test that prints with others has to give inkBox the same
// pair, or its threshold no longer fits the page.
const QColor Paper(245, 242, 235);
const QColor Print(20, 20, 20);

QImage paper(QSize size = {1400, 500}, const QColor &colour = Paper)
{
    QImage page(size, QImage::Format_RGB32);
    page.fill(colour);
    return page;
}

void print(QImage &page, const QRect &cell, const QString &text, int pixelSize, const QColor &ink = Print)
{
    QPainter painter(&page);
    QFont font(u"Noto Sans Arabic"_s);
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(ink);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawText(cell, Qt::AlignCenter, text);
}

// The tight box around the ink printed in `cell`, as Studio's hotspots are:
// pixels nearer the ink's grey than the paper's.
QRect inkBox(const QImage &page, const QRect &cell, const QColor &paper = Paper, const QColor &ink = Print)
{
    // Halfway between the two greys: 241 and 20 give 130 for the defaults, 139 and 80 give 109 for
    // the dim photo. Smoothed edge pixels count as ink only on the dark side of that.
    const int between = (qGray(paper.rgb()) + qGray(ink.rgb())) / 2;
    // Starts null and grows by each ink pixel, so a cell without ink returns a null box. The cell
    // has to lie within the page, since its pixels are read directly.
    QRect box;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (qGray(page.pixel(x, y)) < between)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestLabelReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The helpers ask for this font by name; if it failed to load, words would be printed in
        // whatever font Qt falls back on.
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(TARVELA_BUNDLE_DIR "/fonts/NotoSansArabic-Regular.ttf")) >= 0);
    }

    // A printed word is read back exactly from its tight ink box, and only
    // it: the word printed beside it on the same page stays out.
    void readsPrintedWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QString>("neighbour");
        QTest::addColumn<QColor>("paperColour");
        QTest::addColumn<QColor>("inkColour");
        // These two are 59 grey levels apart, against 221 for the default paper and print.
        const QColor dimPhoto(140, 140, 135), faintInk(80, 80, 80);
        QTest::newRow("kataba, small") << u"كتب"_s << 60 << u"سمك"_s << Paper << Print;
        QTest::newRow("bab") << u"باب"_s << 120 << u"ولد"_s << Paper << Print;
        QTest::newRow("bayt, dots apart") << u"بيت"_s << 200 << u"قلم"_s << Paper << Print;
        QTest::newRow("bint, dots apart") << u"بنت"_s << 120 << u"باب"_s << Paper << Print;
        QTest::newRow("shams, wide") << u"شمس"_s << 200 << u"كتب"_s << Paper << Print;
        QTest::newRow("qalam, tall") << u"قلم"_s << 60 << u"بيت"_s << Paper << Print;
        QTest::newRow("kataba, faint on a dim photo") << u"كتب"_s << 50 << u"ولد"_s << dimPhoto << faintInk;
        QTest::newRow("bint, faint on a dim photo") << u"بنت"_s << 50 << u"قلم"_s << dimPhoto << faintInk;
    }
    void readsPrintedWord()
    {
        requireModel();
        QFETCH(QString, word);
        QFETCH(int, pixelSize);
        QFETCH(QString, neighbour);
        QFETCH(QColor, paperColour);
        QFETCH(QColor, inkColour);
        QImage page = paper({1400, 500}, paperColour);
        // The word goes into the left 700 pixels and its neighbour into the right 700. The box is
        // searched in the left half only, so the neighbour is on the page but outside the area to
        // be read.
        const QRect left(0, 0, page.width() / 2, page.height());
        print(page, left, word, pixelSize, inkColour);
        print(page, left.translated(left.width(), 0), neighbour, pixelSize, inkColour);
        QCOMPARE(m_reader.suggest(page, inkBox(page, left, paperColour, inkColour)), word);
    }

    // A hotspot drawn loosely, even past the page's edge, reads the word
    // alone: the paper around it adds nothing.
    void looseAreaPastThePageEdge()
    {
        requireModel();
        QImage page = paper({400, 200});
        print(page, page.rect(), u"ولد"_s, 120);
        const QRect ink = inkBox(page, page.rect());
        // Only the left and top sides move, by more than the whole 400 by 200 page; the right and
        // bottom stay tight on the ink.
        QCOMPARE(m_reader.suggest(page, QRectF(ink).adjusted(-500, -500, 0, 0)), u"ولد"_s);
    }

    void nothingToRead_data()
    {
        QTest::addColumn<QImage>("page");
        QTest::addColumn<QRectF>("area");
        QImage printed = paper();
        print(printed, QRect(0, 0, 700, 500), u"باب"_s, 120);
        QImage grainy = paper();
        for (int y = 0; y < grainy.height(); ++y)
            for (int x = 0; x < grainy.width(); ++x) {
                // The bound is exclusive, so the grey runs from 205 to 245. The global generator
                // is not seeded here, so the grain differs from run to run and no pattern of it
                // may read as text.
                const int grey = 225 + QRandomGenerator::global()->bounded(-20, 21);
                grainy.setPixel(x, y, qRgb(grey, grey, grey - 8));
            }
        QTest::newRow("blank paper beside a word") << printed << QRectF(800, 150, 400, 200);
        QTest::newRow("grainy paper") << grainy << QRectF(300, 150, 400, 200);
        // The page is 1400 wide, so this area begins 100 pixels past its right edge; the next one
        // ends 100 pixels above the top.
        QTest::newRow("outside the page") << printed << QRectF(1500, 100, 300, 200);
        QTest::newRow("above the page") << printed << QRectF(100, -400, 500, 300);
        // The point is the middle of the cell the word is centred in, so only the zero size keeps
        // it from being read.
        QTest::newRow("empty area on a word") << printed << QRectF(350, 250, 0, 0);
        QTest::newRow("no page") << QImage() << QRectF(0, 0, 100, 100);
    }
    void nothingToRead()
    {
        requireModel();
        QFETCH(QImage, page);
        QFETCH(QRectF, area);
        // QString() equals any empty string, so a null and an empty answer both pass.
        QCOMPARE(m_reader.suggest(page, area), QString());
    }

    // Without the model, nothing is suggested, even for clear ink.
    void withoutTheModel()
    {
        const QTemporaryDir noModels;
        QVERIFY(noModels.isValid());
        const LabelReader reader(noModels.path());
        // Checked first, so that the empty suggestion below comes from a reader known to have no
        // model and not from poor print.
        QVERIFY(!reader.isAvailable());
        QImage page = paper({400, 200});
        print(page, page.rect(), u"باب"_s, 120);
        QCOMPARE(reader.suggest(page, page.rect()), QString());
    }

private:
    void requireModel()
    {
        if (!m_reader.isAvailable())
            QSKIP("Tesseract's Arabic model is not installed");
    }

    // One reader serves all the tests that need the model, so an answer must not depend on what
    // was read before it.
    LabelReader m_reader;
};

QTEST_MAIN(TestLabelReader)
#include "tst_labelreader.moc"
