/*
 * Renders Arabic text onto in-memory pages and checks that the traced outlines cover the strokes,
 * leave enclosed spaces empty and come out in page units. The letter tests go step by step, from
 * binarise through findInkParts and groupInk to traceGroup, while the page test hands the raw
 * image to proposeHotspots. Traced shapes are probed as painter paths built by hotspotPath, so
 * geometry is compared rather than path text. The only thing the tests share is the font
 * registered in initTestCase, which has to happen before any text is drawn.
 */
#include "ink/inkcounters.h"
#include "ink/inkgroups.h"
#include "ink/inkmask.h"
#include "ink/inkparts.h"
#include "trace/inktrace.h"
#include "trace/pageproposals.h"
#include "hotspot_path/hotspotpath.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>


using namespace Qt::StringLiterals;

namespace {

QImage letterOnPaper(const QString &text)
{
    QImage page(600, 400, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the paper colour must cover it before anything
    // is drawn.
    page.fill(QColor(245, 242, 235));
    QPainter painter(&page);
    QFont font(u"Noto Sans Arabic"_s);
    // A pixel size keeps the glyph independent of screen DPI, which the pixel-count thresholds in
    // the tests rely on.
    font.setPixelSize(220);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 20));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawText(page.rect(), Qt::AlignCenter, text);
    return page;
}

// The group's own shape as the application builds it, in scan pixels.
QPainterPath shapeOf(const HitPath &path, const QRectF &box)
{
    // The path is relative to the box's corner; moving it back lets it be probed with the same
    // coordinates as the ink labels.
    return hotspotPath(box, QList<HitPath>{path}, 1.0).translated(box.topLeft());
}

} // namespace

class TestTrace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // addApplicationFont returns -1 on failure. Failing here stops the remaining tests, which
        // would otherwise draw with a substitute font.
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(TARVELA_BUNDLE_DIR "/fonts/NotoSansArabic-Regular.ttf")) >= 0);
    }

    // The ink is inside the traced shape; what it encloses is not.
    void inkInsideCountersOutside_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<bool>("hasCounter");
        QTest::newRow("heh") << u"ه"_s << true;
        QTest::newRow("waw") << u"و"_s << true;
        QTest::newRow("sad") << u"ص"_s << true;
        QTest::newRow("ba with its dot") << u"ب"_s << false;
    }
    void inkInsideCountersOutside()
    {
        QFETCH(QString, letter);
        QFETCH(bool, hasCounter);
        const InkParts ink = findInkParts(binarise(letterOnPaper(letter)), 20);
        const std::vector<InkGroup> groups = groupInk(ink, InkGrain::Letters);
        // For ba this also proves that the separate dot is joined to its letter instead of forming
        // a second group.
        QCOMPARE(groups.size(), std::size_t(1));
        const InkGroup &group = groups.front();
        const HitPath path = traceGroup(ink, group);
        // Under the non-zero rule a counter is empty only if its contour winds against the outer
        // one: +1 and -1 give 0, whereas +1 and +1 give 2 and would fill it.
        QCOMPARE(path.fillRule(), HitPath::FillRule::NonZero);
        QVERIFY(path.letters().startsWith('M'));
        for (char command : path.letters())
            QVERIFY2(QByteArray("MLQZ").contains(command), "only the catalog's commands");
        const QPainterPath shape = shapeOf(path, QRectF(group.box));

        // Ink pixels well inside the ink (all four neighbours ink) are in.
        int deep = 0, in = 0;
        // bottom() and right() are the last row and column inside the box, so stopping before them
        // keeps all four neighbours within it: top 100 and height 50 give rows 101 to 148.
        for (int y = group.box.top() + 1; y < group.box.bottom(); ++y) {
            for (int x = group.box.left() + 1; x < group.box.right(); ++x) {
                const auto inkAt = [&](int px, int py) { return ink.labels[std::size_t(py) * std::size_t(ink.width) + std::size_t(px)] >= 0; };
                if (!(inkAt(x, y) && inkAt(x - 1, y) && inkAt(x + 1, y) && inkAt(x, y - 1) && inkAt(x, y + 1)))
                    continue;
                ++deep;
                in += shape.contains(QPointF(x + 0.5, y + 0.5)) ? 1 : 0;
            }
        }
        // Without this floor, a letter with no deep pixels would pass the next check as 0 >= 0.
        QVERIFY(deep > 500);
        // Integer division rounds the threshold down: 550 deep pixels need 544 inside, so 6 may
        // miss.
        QVERIFY2(in >= deep * 99 / 100, qPrintable(u"%1 of %2 ink pixels inside"_s.arg(in).arg(deep)));

        // Counter pixels a pixel and more away from the ink are out.
        std::vector<QPoint> counters;
        for (const std::vector<QPoint> &counter : inkCounters(ink, group))
            counters.insert(counters.end(), counter.begin(), counter.end());
        QCOMPARE(!counters.empty(), hasCounter);
        int counted = 0, taken = 0;
        for (const QPoint &p : counters) {
            bool nearInk = false;
            for (int dy = -2; dy <= 2 && !nearInk; ++dy)
                for (int dx = -2; dx <= 2 && !nearInk; ++dx)
                    nearInk = ink.labels[std::size_t(p.y() + dy) * std::size_t(ink.width) + std::size_t(p.x() + dx)] >= 0;
            // Any ink in the 5 by 5 block around the pixel rules it out, so smoothing at the
            // contour cannot count as a filled counter.
            if (nearInk)
                continue;
            ++counted;
            taken += shape.contains(QPointF(p.x() + 0.5, p.y() + 0.5)) ? 1 : 0;
        }
        // Enough pixels must survive the filter, or zero taken would prove nothing.
        QVERIFY(!hasCounter || counted > 20);
        QCOMPARE(taken, 0);
    }

    // The whole automatic path on a page: one proposal a word, in page
    // units; a page with no ink says so and proposes nothing.
    void pageProposals()
    {
        QImage page(900, 300, QImage::Format_RGB32);
        QLinearGradient light(0, 0, page.width(), page.height());
        light.setColorAt(0, QColor(250, 248, 240));
        light.setColorAt(1, QColor(170, 165, 158));
        {
            // The inner scope ends the painter before the page is read, and lets a second painter
            // open on it later.
            QPainter painter(&page);
            painter.fillRect(page.rect(), light);
        }
        const PageProposals blank = proposeHotspots(page, InkGrain::Words, 2.0);
        QCOMPARE(blank.problem, u"the page shows no ink to trace"_s);
        QVERIFY(blank.proposals.isEmpty());
        {
            QPainter painter(&page);
            QFont font(u"Noto Sans Arabic"_s);
            font.setPixelSize(110);
            painter.setFont(font);
            painter.setPen(QColor(20, 20, 20));
            painter.drawText(page.rect(), Qt::AlignCenter, u"كتب  وردة"_s);
        }
        const PageProposals words = proposeHotspots(page, InkGrain::Words, 2.0);
        QVERIFY2(words.problem.isEmpty(), qPrintable(words.problem));
        QCOMPARE(words.proposals.size(), 2);
        QCOMPARE(words.page.size(), page.size());
        for (qsizetype i = 0; i < 2; ++i) {
            const QRectF pixels(words.groups[std::size_t(i)].box);
            const QRectF units = words.proposals[i].rect;
            // At two pixels a unit, a box 240 pixels wide should give about 120 units; the slack
            // is under two pixels.
            QVERIFY2(qAbs(units.width() * 2 - pixels.width()) < 2 && qAbs(units.left() * 2 - pixels.left()) < 2,
                     qPrintable(u"%1 px wide at %2, %3 units at %4"_s.arg(pixels.width()).arg(pixels.left()).arg(units.width()).arg(units.left())));
            QCOMPARE(words.proposals[i].outline.fillRule(), HitPath::FillRule::NonZero);
        }
        QVERIFY(words.proposals[0].rect.left() > words.proposals[1].rect.right()); // right to left
    }

    // Page units: a scan of two pixels a unit gives half the numbers.
    void outlinesAreInPageUnits()
    {
        const InkParts ink = findInkParts(binarise(letterOnPaper(u"ه"_s)), 20);
        const InkGroup group = groupInk(ink, InkGrain::Lines).front();
        const QRectF pixels = shapeOf(traceGroup(ink, group, 1.0), QRectF(group.box)).boundingRect();
        // The shift here is in pixels although the path is in units, which is harmless because
        // only the width is read.
        const QRectF units = hotspotPath(QRectF(group.box), QList<HitPath>{traceGroup(ink, group, 2.0)}, 1.0)
                                 .translated(QPointF(group.box.topLeft()))
                                 .boundingRect();
        QVERIFY2(qAbs(units.width() * 2 - pixels.width()) < 1.0, qPrintable(u"%1 vs %2"_s.arg(units.width()).arg(pixels.width())));
        // Ties the outline to the real box, since two empty shapes would also satisfy the ratio
        // check above.
        QVERIFY(qAbs(pixels.width() - group.box.width()) < 2.0);
        QVERIFY(traceGroup(ink, InkGroup{}).letters().isEmpty());
    }
};

QTEST_MAIN(TestTrace)
#include "tst_trace.moc"
