#include "ink/deskew.h"
#include "ink/inkgroups.h"
#include "ink/inkmask.h"
#include "ink/inkparts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A page as a scan shows it: dark text on paper whose light falls off
// from one corner to the other (a phone photo's), lines top to bottom.
QImage scan(const QStringList &lines, double turnedDegrees = 0, int pixelSize = 90)
{
    QImage page(1400, 160 + 200 * int(lines.size()), QImage::Format_RGB32);
    QPainter painter(&page);
    QLinearGradient light(0, 0, page.width(), page.height());
    light.setColorAt(0, QColor(250, 248, 240));
    light.setColorAt(1, QColor(150, 146, 138));
    painter.fillRect(page.rect(), light);
    QFont font(u"Noto Sans Arabic"_s);
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    painter.setRenderHint(QPainter::Antialiasing);
    // The text turned on the paper, as a page lies askew under a camera.
    painter.translate(page.width() / 2.0, page.height() / 2.0);
    painter.rotate(turnedDegrees);
    painter.translate(-page.width() / 2.0, -page.height() / 2.0);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(60, 80 + 200 * i, page.width() - 120, 180), Qt::AlignRight | Qt::AlignVCenter, lines[i]);
    return page;
}

std::vector<InkGroup> groupsOf(const QImage &page, InkGrain grain)
{
    return groupInk(findInkParts(binarise(page), 20), grain);
}

} // namespace

class TestInk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(TARVELA_BUNDLE_DIR "/fonts/NotoSansArabic-Regular.ttf")) >= 0);
    }

    // Uneven light is not ink: nothing outside the text's lines is.
    void thresholdFollowsTheLight()
    {
        const QImage page = scan({u"كتب"_s});
        const InkMask mask = binarise(page);
        QCOMPARE(mask.width, page.width());
        int inside = 0, outside = 0;
        const QRect text(60, 80, page.width() - 120, 180);
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                if (mask.at(x, y))
                    ++(text.contains(x, y) ? inside : outside);
        QVERIFY2(inside > 1000, qPrintable(QString::number(inside)));
        QCOMPARE(outside, 0);
    }

    // Eight-connected pieces, speckle dropped.
    void partsAreConnectedPieces()
    {
        InkMask mask{6, 4, {1, 1, 0, 0, 0, 0, //
                            0, 0, 1, 0, 0, 1, // diagonal neighbour joins
                            0, 0, 0, 0, 0, 0, //
                            1, 0, 0, 1, 1, 1}};
        const InkParts all = findInkParts(mask);
        QCOMPARE(all.parts.size(), std::size_t(4));
        QCOMPARE(all.parts[0].box, QRect(0, 0, 3, 2));
        QCOMPARE(all.parts[0].pixels, 3);
        const InkParts kept = findInkParts(mask, 2);
        QCOMPARE(kept.parts.size(), std::size_t(2)); // the lone pixels go
        QCOMPARE(kept.labels[std::size_t(3 * 6)], -1);
        QCOMPARE(kept.labels[std::size_t(3 * 6 + 5)], 1);
    }

    // Dots and vowel marks go with the letter they sit on or under.
    void marksJoinTheirLetter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("letters");
        QTest::newRow("dots below and above") << u"ب  ت  ث"_s << 3;
        QTest::newRow("short vowels") << u"بَ  تِ  ثُ"_s << 3;
        QTest::newRow("joined letters are one piece") << u"بيت"_s << 1;
    }
    void marksJoinTheirLetter()
    {
        QFETCH(QString, text);
        QFETCH(int, letters);
        const QImage page = scan({text});
        const InkParts parts = findInkParts(binarise(page), 20);
        const std::vector<InkGroup> groups = groupInk(parts, InkGrain::Letters);
        QVERIFY2(parts.parts.size() > std::size_t(letters), "the marks are pieces of their own");
        QCOMPARE(int(groups.size()), letters);
        std::size_t grouped = 0;
        for (const InkGroup &group : groups)
            grouped += group.parts.size();
        QCOMPARE(grouped, parts.parts.size());
    }

    // A page photographed askew leans by the angle it was turned by, and
    // reads as lines again once turned back.
    void skewIsFoundAndUndone_data()
    {
        QTest::addColumn<double>("turned");
        QTest::newRow("clockwise 2°") << 2.0;
        QTest::newRow("anticlockwise 3.5°") << -3.5;
        QTest::newRow("straight") << 0.0;
    }
    void skewIsFoundAndUndone()
    {
        QFETCH(double, turned);
        const InkMask ink = binarise(scan({u"كتب  بيت  ولد  باب"_s, u"باب  دار  ورد"_s, u"قلم  نور"_s}, turned));
        const double found = skewAngle(ink);
        QVERIFY2(qAbs(found - turned) <= 0.15, qPrintable(u"found %1°"_s.arg(found)));
        const std::vector<InkGroup> lines = groupInk(findInkParts(straightened(ink, found), 20), InkGrain::Lines);
        QCOMPARE(lines.size(), std::size_t(3));
        for (const InkGroup &line : lines) // level again: no taller than the text
            QVERIFY2(line.box.height() < 170, qPrintable(QString::number(line.box.height())));
    }

    // Words right to left, lines top to bottom.
    void readingOrder()
    {
        const QImage page = scan({u"كتب  بيت  ولد"_s, u"باب  دار"_s});
        const std::vector<InkGroup> lines = groupsOf(page, InkGrain::Lines);
        QCOMPARE(lines.size(), std::size_t(2));
        QVERIFY(lines[0].box.bottom() < lines[1].box.top());
        const std::vector<InkGroup> words = groupsOf(page, InkGrain::Words);
        QCOMPARE(words.size(), std::size_t(5));
        for (std::size_t i = 1; i < 3; ++i)
            QVERIFY2(words[i].box.right() < words[i - 1].box.left(), "a line's words run right to left");
        QVERIFY(words[3].box.top() > words[2].box.bottom());
        QVERIFY(words[4].box.right() < words[3].box.left());
    }
};

QTEST_MAIN(TestInk)
#include "tst_ink.moc"
