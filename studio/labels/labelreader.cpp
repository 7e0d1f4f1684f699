#include "labels/labelreader.h"

#include "ink/inkmask.h"

#include <QFile>
#include <QPainter>

#include <tesseract/capi.h>

#include <algorithm>
#include <array>

namespace {

// The grey of the paper around an area: nine pixels in ten of a hotspot
// and its surroundings are lighter than ink, even beside a bold word.
int paperGrey(const QImage &grey)
{
    std::array<qsizetype, 256> histogram{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[row[x]];
    }
    const qsizetype darker = qsizetype(grey.width()) * grey.height() * 9 / 10;
    int level = 0;
    for (qsizetype seen = histogram[0]; level < 255 && seen <= darker; seen += histogram[++level]) { }
    return level;
}

// The box around the ink that the mask marks, empty when there is none.
QRect inkBounds(const InkMask &mask)
{
    int left = mask.width, top = mask.height, right = -1, bottom = -1;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (!mask.at(x, y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

struct LabelReader::Engine
{
    TessBaseAPI *api = TessBaseAPICreate();

    Engine() = default;
    ~Engine()
    {
        TessBaseAPIEnd(api);
        TessBaseAPIDelete(api);
    }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;
};

LabelReader::LabelReader(const QString &dataFolder)
    : m_engine(std::make_unique<Engine>())
{
    // Tesseract prints its failures on stderr; isAvailable() tells them here.
    char debugFile[] = "debug_file";
    char nowhere[] = "/dev/null";
    char *names[] = {debugFile};
    char *values[] = {nowhere};
    const QByteArray folder = QFile::encodeName(dataFolder);
    const int failed = TessBaseAPIInit4(m_engine->api, folder.isEmpty() ? nullptr : folder.constData(), "ara",
                                        tesseract::OEM_LSTM_ONLY, nullptr, 0, names, values, 1, false);
    if (failed != 0) {
        m_engine.reset();
        return;
    }
    // A hotspot holds one word or one letter. As a single line, words whose
    // dots sit apart (بيت, بنت) come back empty; as a word they are read.
    TessBaseAPISetPageSegMode(m_engine->api, tesseract::PSM_SINGLE_WORD);
}

LabelReader::~LabelReader() = default;
LabelReader::LabelReader(LabelReader &&) noexcept = default;
LabelReader &LabelReader::operator=(LabelReader &&) noexcept = default;

bool LabelReader::isAvailable() const
{
    return m_engine != nullptr;
}

QString LabelReader::suggest(const QImage &page, const QRectF &areaInPixels) const
{
    if (!m_engine || page.isNull())
        return {};
    const QRect area = areaInPixels.toAlignedRect() & page.rect();
    if (area.isEmpty())
        return {};

    // Studio's own rule decides whether there is ink to read: on blank
    // paper the model finds letters in the grain. Paper left around the
    // word is cut away, as the model reads a dash into it.
    const QImage grey = page.copy(area).convertToFormat(QImage::Format_Grayscale8);
    const QRect ink = inkBounds(binarise(grey));
    if (ink.isEmpty())
        return {};
    // The mask misses the faintest edge of each stroke.
    QImage word = grey.copy(ink.adjusted(-2, -2, 2, 2) & grey.rect());

    // The model reads grey: paper is made white to meet the white margin
    // without an edge. Its grey is taken around the area too, where a
    // hotspot drawn tight on a letter is mostly ink.
    const int reach = area.height();
    const int paper = paperGrey(page.copy(area.adjusted(-reach, -reach, reach, reach) & page.rect())
                                    .convertToFormat(QImage::Format_Grayscale8));
    if (paper > 0) {
        for (int y = 0; y < word.height(); ++y) {
            uchar *row = word.scanLine(y);
            for (int x = 0; x < word.width(); ++x)
                row[x] = uchar(std::min(255, row[x] * 255 / paper));
        }
    }

    // The model reads a word best with paper around it; white, so that no
    // neighbour's ink comes along.
    const int margin = std::max(8, word.height() / 5);
    QImage framed(word.width() + 2 * margin, word.height() + 2 * margin, QImage::Format_Grayscale8);
    framed.fill(Qt::white);
    {
        QPainter painter(&framed);
        painter.drawImage(QPoint(margin, margin), word);
    }

    TessBaseAPI *api = m_engine->api;
    TessBaseAPISetImage(api, framed.constBits(), framed.width(), framed.height(), 1, int(framed.bytesPerLine()));
    char *text = TessBaseAPIGetUTF8Text(api);
    const QString read = QString::fromUtf8(text).simplified();
    TessDeleteText(text);
    TessBaseAPIClear(api);
    return read;
}
