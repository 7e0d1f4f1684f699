// Studio's automatic tracing on generated test scans: A4 pages at 300 dpi
// made by the page generator (whose word hotspots are the truth), then
// turned 2°, blurred, noised and saved as JPEG like a phone photo. Prints
// words_matched (the share of the generator's words that one of Studio's
// word proposals covers with intersection over union ≥ 0.9),
// counters_excluded (the share of the counters inside the traced words'
// ink, as of ه and و, that the traced outline leaves out) and
// trace_s_a4_300dpi (median seconds from the scan to every word traced:
// threshold, skew, pieces, words, outlines).
//   QT_QPA_PLATFORM=offscreen bench_studio_trace
#include "benchsupport.h"
#include "hotspot_path/hotspotpath.h"
#include "ink/inkcounters.h"
#include "pagegen/pagedescription.h"
#include "pagegen/pagelayout.h"
#include "pagegen/pagerender.h"
#include "pagegen/shapingfont.h"
#include "trace/pageproposals.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImageReader>
#include <QPainter>

#include <cstdio>
#include <random>

namespace {

// A4 at 300 dpi: the generator paints pageImageScale pixels a page unit.
constexpr int pageWidth = 827, pageHeight = 1170;
constexpr int runs = 3;

const QStringList words = {
    QStringLiteral("كتب"),   QStringLiteral("بيت"),   QStringLiteral("ولد"),   QStringLiteral("هذا"),
    QStringLiteral("صوت"),   QStringLiteral("قلم"),   QStringLiteral("مدرسة"), QStringLiteral("طفل"),
    QStringLiteral("فهم"),   QStringLiteral("وردة"),  QStringLiteral("شمس"),   QStringLiteral("قمر"),
    QStringLiteral("باب"),   QStringLiteral("نور"),   QStringLiteral("صباح"),  QStringLiteral("ماء"),
    QStringLiteral("سمكة"),  QStringLiteral("حديقة"), QStringLiteral("جميل"),  QStringLiteral("معلم"),
};

struct Scan
{
    QImage image;
    QList<QRectF> truth; // the words' ink, in scan pixels
};

// A page of 12 lines of 5 words, its truth from the generator's outlines.
Scan generatedPage(int seed)
{
    QJsonArray lines;
    for (int line = 0; line < 12; ++line) {
        QJsonArray items;
        for (int i = 0; i < 5; ++i) {
            const QString word = words[(seed * 7 + line * 5 + i) % words.size()];
            items.append(QJsonObject{{"text", word}, {"speak", word}});
        }
        lines.append(items);
    }
    const QJsonObject description{{"id", "page"}, {"title", "صفحة"}, {"width", pageWidth}, {"height", pageHeight},
                                  {"font", NOTO_FONTS "/NotoNaskhArabic-Regular.ttf"}, {"fontSize", 36},
                                  {"lineHeight", 84}, {"wordSpacing", 20}, {"lines", lines},
                                  {"background", "#fbfaf6"}, {"ink", "#111111"}};
    const PageDescription page = readPageDescription(QJsonDocument(description).toJson(), {});
    const ShapingFont font(page.fontFile);
    const PageLayout layout = layOutPage(page, font);
    Scan scan{renderPage(page, layout), {}};
    for (const PlacedItem &item : layout.items)
        scan.truth << outlinePath(QRectF(), item.outline, pageImageScale).boundingRect();
    return scan;
}

// As a phone sees the page: turned, soft, grainy, compressed.
QImage photographed(const QImage &page, double degrees, int seed)
{
    QImage turned(page.size(), QImage::Format_RGB32);
    turned.fill(QColor(0xfb, 0xfa, 0xf6));
    {
        QPainter painter(&turned);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(page.width() / 2.0, page.height() / 2.0);
        painter.rotate(degrees);
        painter.translate(-page.width() / 2.0, -page.height() / 2.0);
        painter.drawImage(0, 0, page);
    }
    QImage soft = turned.convertToFormat(QImage::Format_Grayscale8);
    const QImage sharp = soft.copy();
    std::mt19937 random{static_cast<unsigned>(seed)};
    std::uniform_int_distribution<int> grain(-24, 24);
    for (int y = 1; y + 1 < soft.height(); ++y) {
        uchar *out = soft.scanLine(y);
        for (int x = 1; x + 1 < soft.width(); ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const uchar *row = sharp.constScanLine(y + dy);
                sum += row[x - 1] + row[x] + row[x + 1];
            }
            out[x] = uchar(std::clamp(sum / 9 + grain(random), 0, 255));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    soft.save(&buffer, "JPG", 70);
    return QImage::fromData(jpeg, "JPG");
}

double iou(const QRectF &a, const QRectF &b)
{
    const QRectF both = a.intersected(b);
    const double shared = both.isEmpty() ? 0 : both.width() * both.height();
    return shared / (a.width() * a.height() + b.width() * b.height() - shared);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // A 300 dpi A4 scan decodes past Qt's default limit.
    QImageReader::setAllocationLimit(1024);
    int truthWords = 0, matched = 0, counters = 0, excluded = 0;
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        const Scan page = generatedPage(run);
        const QImage scan = photographed(page.image, run % 2 ? -2.0 : 2.0, run);
        const qint64 start = Bench::nowNs();
        const PageProposals traced = proposeHotspots(scan, InkGrain::Words);
        seconds.push_back(double(Bench::nowNs() - start) / 1e9);

        for (const QRectF &truth : page.truth) {
            double best = 0;
            for (const InkGroup &word : traced.groups)
                best = std::max(best, iou(truth, QRectF(word.box)));
            ++truthWords;
            matched += best >= 0.9 ? 1 : 0;
        }
        for (std::size_t i = 0; i < traced.groups.size(); ++i) {
            const QRectF box(traced.groups[i].box);
            const QPainterPath shape =
                hotspotPath(box, QList<HitPath>{traced.proposals[qsizetype(i)].outline}, 1.0).translated(box.topLeft());
            for (const std::vector<QPoint> &counter : inkCounters(traced.ink, traced.groups[i])) {
                ++counters;
                excluded += std::none_of(counter.begin(), counter.end(), [&](const QPoint &p) {
                    return shape.contains(QPointF(p) + QPointF(0.5, 0.5));
                }) ? 1 : 0;
            }
        }
        std::fprintf(stderr, "run %d: %zu words proposed for %lld, %.2f s\n", run, traced.groups.size(),
                     static_cast<long long>(page.truth.size()), seconds.back());
    }
    std::printf("RESULT words_matched %.3f share\n", double(matched) / truthWords);
    std::printf("RESULT counters_excluded %.3f share (%d counters)\n", counters ? double(excluded) / counters : 0.0, counters);
    std::printf("RESULT trace_s_a4_300dpi %.2f s\n", Bench::median(seconds));
    return 0;
}
