/*
 * Checks the ink functions on pictures the tests draw themselves, so the true place of lines,
 * sheet and text is known. Text pages from scan go through binarise to a mask, findInkParts to
 * connected pieces and groupInk to letters, words or lines, with skewAngle and straightened in
 * between for askew pages. Pictures of a sheet on a table come from photograph, which also returns
 * the boxes that paperBounds and croppedToPaper are measured against. The drawn text depends on
 * the font that initTestCase loads first.
 */
#include "ink/deskew.h"
#include "ink/inkgroups.h"
#include "ink/inkmask.h"
#include "ink/inkparts.h"
#include "ink/pagecrop.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A page as a scan shows it: dark text on paper whose light falls off
// from one corner to the other (a phone photo's), lines top to bottom.
QImage scan(const QStringList &lines, double turnedDegrees = 0, int pixelSize = 90)
{
    // Each line gets a strip of 200 pixels. Three lines make a page 760 high, and the last is
    // drawn from 480 to 660, inside the page with 20 pixels between neighbouring boxes.
    QImage page(1400, 160 + 200 * int(lines.size()), QImage::Format_RGB32);
    QPainter painter(&page);
    QLinearGradient light(0, 0, page.width(), page.height());
    light.setColorAt(0, QColor(250, 248, 240));
    // Even the dim corner, near 146, stays far lighter than the pen's 30, but paper there is much
    // darker than at the bright corner, so the ink threshold is tested against changing light.
    light.setColorAt(1, QColor(150, 146, 138));
    painter.fillRect(page.rect(), light);
    QFont font(u"Noto Sans Arabic"_s);
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    painter.setRenderHint(QPainter::Antialiasing);
    // The text turned on the paper, as a page lies askew under a camera.
    painter.translate(page.width() / 2.0, page.height() / 2.0);
    // The two translations make the page's centre the pivot. With y pointing down, a positive
    // angle turns clockwise, the same sign skewAngle is expected to report. The paper was filled
    // before this, so only the text turns.
    painter.rotate(turnedDegrees);
    painter.translate(-page.width() / 2.0, -page.height() / 2.0);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(60, 80 + 200 * i, page.width() - 120, 180), Qt::AlignRight | Qt::AlignVCenter, lines[i]);
    return page;
}

// A printed sheet lying on a table (or in a scanner), as a camera sees it.
struct Scene
{
    // Defaults describe a square-lying sheet on a dark table; a test row names just the fields it
    // changes. The sheet may reach beyond the picture, which stands for a page whose edge is not
    // in view.
    QSize size{1240, 1754};
    QRect sheet{90, 120, 1000, 1450};
    int surround = 40;
    double turned = 0;    // degrees, about the sheet's centre
    int shadowed = 245;   // the paper's grey at its far corner
    int noise = 0;
    double margin = 0.1;  // of the sheet, around its text
    QRect clutter;        // something white on the table
};

// What photograph drew and where it ended up. For a turned sheet the boxes enclose the turned
// shape, so their corners include some table.
struct Photo
{
    QImage image;
    QRect sheet; // bounding boxes on the image
    QRect text;
};

// ± `noise` grey on every pixel, as a phone's sensor adds.
void addNoise(QImage &image, int noise)
{
    // A fixed seed, so the same picture comes out on each run and a failure can be repeated.
    QRandomGenerator random(7);
    // With noise 0 the loop body is skipped and the colours stay as painted; otherwise each pixel
    // would be turned to grey.
    for (int y = 0; noise > 0 && y < image.height(); ++y) {
        // One QRgb per pixel holds for 32-bit images only, so callers must pass such a format, as
        // they do with RGB32.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The upper bound is exclusive, hence the + 1: noise 12 gives -12 to 12. Clamping
            // keeps dark and bright pixels from leaving 0 to 255.
            const int grey = std::clamp(qGray(line[x]) + random.bounded(-noise, noise + 1), 0, 255);
            line[x] = qRgb(grey, grey, grey);
        }
    }
}

Photo photograph(const Scene &scene)
{
    Photo photo;
    photo.image = QImage(scene.size, QImage::Format_RGB32);
    photo.image.fill(QColor(scene.surround, scene.surround, scene.surround));
    QPainter painter(&photo.image);
    // Drawn before the sheet and before the transform, so clutter lies under the paper and does
    // not turn with it. The default rectangle is null and paints nothing.
    painter.fillRect(scene.clutter, QColor(250, 250, 250));
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect sheet = scene.sheet;
    QTransform turn;
    // Moves the sheet's centre to the origin, turns, and moves it back. The same transform later
    // maps the sheet and text boxes, so they agree with what was painted.
    turn.translate(sheet.center().x(), sheet.center().y());
    turn.rotate(scene.turned);
    turn.translate(-sheet.center().x(), -sheet.center().y());
    painter.setTransform(turn);
    QLinearGradient light(sheet.topLeft(), sheet.bottomRight());
    light.setColorAt(0, QColor(245, 243, 236));
    light.setColorAt(1, QColor(scene.shadowed, scene.shadowed - 2, scene.shadowed - 8));
    painter.fillRect(sheet, light);
    // Paper's edge is shaded where it curls off the table.
    painter.setPen(QPen(QColor(0, 0, 0, 70), 10));
    // The pen is 10 wide and centred on its line, so an inset of 5 makes it cover just the
    // outermost 10 pixels of the paper and none of the table.
    painter.drawRect(QRectF(sheet).adjusted(5, 5, -5, -5));

    // For the default sheet of 1000 by 1450 the margins are 100 and 145. That leaves a body of 800
    // by 1160, with a dark picture of 400 by 232 at the top, centred.
    const int mx = int(sheet.width() * scene.margin), my = int(sheet.height() * scene.margin);
    const QRect body = sheet.adjusted(mx, my, -mx, -my);
    const QRect picture(body.left() + body.width() / 4, body.top(), body.width() / 2, body.height() / 5);
    painter.fillRect(picture, QColor(35, 40, 45));
    QRect text = picture;
    QFont font(u"Noto Sans Arabic"_s);
    font.setPixelSize(sheet.width() / 20);
    painter.setFont(font);
    painter.setPen(QColor(25, 25, 25));
    const QStringList lines{u"كتب  بيت  ولد  باب  دار  ورد  قلم"_s, u"باب  دار  ورد  نور"_s, u"قلم  نور  كتب  بيت  ولد"_s};
    const int lineHeight = font.pixelSize() * 2;
    for (int y = picture.bottom() + lineHeight / 2, i = 0; y + lineHeight <= body.bottom() + 1; y += lineHeight, ++i) {
        QRect drawn;
        // Reports the box the text really took, not the full-width cell, so the expected text area
        // stays tight.
        painter.drawText(QRect(body.left(), y, body.width(), lineHeight), Qt::AlignRight | Qt::AlignVCenter, lines[i % lines.size()], &drawn);
        text |= drawn;
    }
    // The painter has to be finished with the image before addNoise writes into its pixels
    // directly.
    painter.end();

    addNoise(photo.image, scene.noise);
    // Cut to the picture, because a finder cannot report an edge that lies outside it.
    photo.sheet = turn.mapRect(sheet) & photo.image.rect();
    photo.text = turn.mapRect(text);
    return photo;
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

std::vector<InkGroup> groupsOf(const QImage &page, InkGrain grain)
{
    // The 20 drops pieces of only a few pixels, so stray specks do not turn into groups.
    return groupInk(findInkParts(binarise(page), 20), grain);
}

} // namespace

Q_DECLARE_METATYPE(Scene)

class TestInk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt answers -1 when the font cannot be loaded. Drawing would then fall back on another
        // font, with other letter shapes and spacing than the counts and heights below expect.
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
        // Columns 0 to 2 and rows 0 to 1: two pixels in the top row and the one touching them at
        // the corner, three in all.
        QCOMPARE(all.parts[0].box, QRect(0, 0, 3, 2));
        QCOMPARE(all.parts[0].pixels, 3);
        const InkParts kept = findInkParts(mask, 2);
        QCOMPARE(kept.parts.size(), std::size_t(2)); // the lone pixels go
        // Labels are stored row by row, so 3 * 6 is column 0 of the last row: a lone pixel,
        // dropped and marked -1. Column 5 of that row belongs to the second piece kept, and
        // numbers count kept pieces only, hence 1.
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
        // Three letters written in one stroke form one group, so "letters" counts connected
        // shapes, not characters.
        QTest::newRow("joined letters are one piece") << u"بيت"_s << 1;
    }
    void marksJoinTheirLetter()
    {
        QFETCH(QString, text);
        QFETCH(int, letters);
        const QImage page = scan({text});
        const InkParts parts = findInkParts(binarise(page), 20);
        const std::vector<InkGroup> groups = groupInk(parts, InkGrain::Letters);
        // Makes sure there is something to join. If the marks had already merged with their
        // letters in the mask, the count below would pass without groupInk doing anything.
        QVERIFY2(parts.parts.size() > std::size_t(letters), "the marks are pieces of their own");
        QCOMPARE(int(groups.size()), letters);
        std::size_t grouped = 0;
        for (const InkGroup &group : groups)
            grouped += group.parts.size();
        // A piece left out of the groups, or put into two, would change this sum.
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
        // Turned back by the angle that was found, not by the true one, so a poor estimate also
        // spoils the lines.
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
        // Words 0 to 2 are the first line and 3 and 4 the second, so this loop stops before the
        // step from one line to the next, which is checked separately below.
        for (std::size_t i = 1; i < 3; ++i)
            QVERIFY2(words[i].box.right() < words[i - 1].box.left(), "a line's words run right to left");
        QVERIFY(words[3].box.top() > words[2].box.bottom());
        QVERIFY(words[4].box.right() < words[3].box.left());
    }

    // The sheet is found on whatever it lies on: every edge close to the
    // paper's, all of the text inside, and no table when it lies square.
    void paperIsFound_data()
    {
        QTest::addColumn<Scene>("scene");
        QTest::newRow("dark table") << Scene{};
        QTest::newRow("grey table, turned 2°") << Scene{.surround = 128, .turned = 2};
        QTest::newRow("turned -2°, shadowed, noisy") << Scene{.surround = 70, .turned = -2, .shadowed = 185, .noise = 12};
        // The sheet starts at -20 on the left and top, so those edges are the picture's own; only
        // the right edge at 1109 and the bottom at 1619 lie within its 1240 by 1754.
        QTest::newRow("scan: grey lid right and below") << Scene{.sheet = {-20, -20, 1130, 1640}, .surround = 200};
        QTest::newRow("landscape photo, sheet to one side") << Scene{.size = {1600, 1200}, .sheet = {560, 60, 760, 1060}, .surround = 90};
        // The bright end of the paper is 245, only 17 above this table.
        QTest::newRow("sheet barely lighter than the table") << Scene{.surround = 228};
        // The strip begins under the sheet, whose right edge is at 1089, and runs on to the
        // picture's edge, so bright pixels join the paper to the border.
        QTest::newRow("white pen against the sheet") << Scene{.surround = 60, .turned = 1, .clutter = {1070, 700, 170, 16}};
        // About a sixth of the picture, which must still count as a page.
        QTest::newRow("sheet small in the frame") << Scene{.size = {1600, 1200}, .sheet = {620, 380, 500, 640}, .surround = 60, .turned = 1};
    }
    void paperIsFound()
    {
        QFETCH(Scene, scene);
        const Photo photo = photograph(scene);
        const QRect found = paperBounds(photo.image);
        const auto where = [&] {
            QString s;
            QDebug(&s) << "found" << found << "sheet" << photo.sheet << "text" << photo.text;
            return s;
        };
        QVERIFY2(found.contains(photo.text), qPrintable(where()));
        // An edge may be off by 3% of the picture: 37 pixels across and 52 down at the default
        // size.
        const int dx = photo.image.width() * 3 / 100, dy = photo.image.height() * 3 / 100;
        QVERIFY2(qAbs(found.left() - photo.sheet.left()) <= dx && qAbs(found.right() - photo.sheet.right()) <= dx, qPrintable(where()));
        QVERIFY2(qAbs(found.top() - photo.sheet.top()) <= dy && qAbs(found.bottom() - photo.sheet.bottom()) <= dy, qPrintable(where()));
        // The box around a turned sheet has table in its corners, so only a square-lying one can
        // be required to hold nothing but paper.
        if (scene.turned == 0)
            QVERIFY2(photo.sheet.contains(found), qPrintable(where()));
    }

    // The crop keeps paper only: neither table nor the paper's shaded rim
    // is left along its border.
    void cropKeepsPaperOnly()
    {
        const Photo photo = photograph({});
        const QImage paper = croppedToPaper(photo.image);
        // Guards the other side: a crop that cut deep into the paper would also have a bright
        // border.
        QVERIFY(paper.width() > photo.sheet.width() * 9 / 10 && paper.height() > photo.sheet.height() * 9 / 10);
        int darkest = 255;
        for (int x = 0; x < paper.width(); ++x)
            darkest = std::min({darkest, qGray(paper.pixel(x, 0)), qGray(paper.pixel(x, paper.height() - 1))});
        for (int y = 0; y < paper.height(); ++y)
            darkest = std::min({darkest, qGray(paper.pixel(0, y)), qGray(paper.pixel(paper.width() - 1, y))});
        // Plain paper here has a grey of about 242, the shaded rim about 176 and the table 40, so
        // one pixel of rim or table on the border fails this.
        QVERIFY2(darkest >= 235, qPrintable(QString::number(darkest)));
    }

    // Where no paper stands apart from a surround, or what stands apart is
    // too small to be the page, nothing is cut away.
    void wholeImageIsKept_data()
    {
        QTest::addColumn<QImage>("image");
        // Reaches 30 pixels past the 1240 by 1754 picture on each side, which puts the shaded
        // 10-pixel rim out of view too.
        const QRect beyond(-30, -30, 1300, 1814);
        QTest::newRow("clean scan, no border") << photograph({.sheet = beyond, .margin = 0.08}).image;
        // 0.045 of 1300 is 58 pixels, 30 of them outside the picture, so only 28 pixels of paper
        // show beside the text.
        QTest::newRow("narrow margins around the text") << photograph({.sheet = beyond, .margin = 0.045}).image;
        QTest::newRow("shadow across a borderless page") << photograph({.sheet = beyond, .shadowed = 140}).image;
        QTest::newRow("light falling off a scan's lines") << scan({u"كتب  بيت  ولد  باب"_s, u"باب  دار  ورد"_s, u"قلم  نور"_s});
        QTest::newRow("all black") << filled({800, 600}, Qt::black);
        QTest::newRow("all white") << filled({800, 600}, Qt::white);
        QImage grey = filled({800, 600}, QColor(128, 128, 128));
        addNoise(grey, 15);
        QTest::newRow("uniform grey with noise") << grey;
        QImage faint = filled({800, 600}, QColor(128, 128, 128));
        // Covers 60% of the picture, large enough for a page, but is just 12 grey levels lighter
        // than its surround. The temporary painter ends with this statement, so addNoise can write
        // to the image.
        QPainter(&faint).fillRect(100, 60, 600, 480, QColor(140, 140, 140));
        addNoise(faint, 3);
        QTest::newRow("faintly lighter middle") << faint;
        QImage patch = filled({800, 600}, Qt::black);
        // 120 by 100 in 800 by 600 is 2.5% of the picture.
        QPainter(&patch).fillRect(350, 250, 120, 100, Qt::white);
        QTest::newRow("bright patch too small to be a page") << patch;
        QImage tiny = filled({7, 7}, Qt::black);
        QPainter(&tiny).fillRect(2, 2, 3, 3, Qt::white);
        QTest::newRow("7×7, bright in the middle") << tiny;
        QTest::newRow("one pixel") << filled({1, 1}, Qt::white);
        QTest::newRow("one row") << filled({500, 1}, Qt::white);
        // A null image has an empty rectangle, and both functions must hand that back rather than
        // fail.
        QTest::newRow("null") << QImage();
    }
    void wholeImageIsKept()
    {
        QFETCH(QImage, image);
        // The full rectangle is also the answer for "no sheet found"; there is no separate sign
        // for it.
        QCOMPARE(paperBounds(image), image.rect());
        QCOMPARE(croppedToPaper(image).size(), image.size());
    }
};

QTEST_MAIN(TestInk)
#include "tst_ink.moc"
