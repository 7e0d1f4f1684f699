/*
 * Turns an image file or a range of PDF pages into RGB32 images. Both PDF functions go through
 * openPdf, which refuses a file that cannot be loaded, is locked or has no pages before any page
 * is asked for. A failure comes back as text in problem, with no pages beside it.
 */
#include "pages/pageimport.h"

#include <QImageReader>

#include <poppler-qt6.h>

#include <memory>

namespace {

// A 600 dpi A3 scan is about 280 MB in memory; Qt refuses more than 128
// MB by default.
constexpr int allocationLimitMb = 1024;

// Returns a document with at least one page, owned by the caller, or null with the reason in
// *problem, which must not be a null pointer.
std::unique_ptr<Poppler::Document> openPdf(const QString &file, QString *problem)
{
    // Poppler's own complaints about a damaged file would fill the
    // console; the teacher is told what matters in one line.
    static const bool quiet = [] {
        // Runs once per process, ahead of the first load, so the silent handler is already in
        // place.
        Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(file);
    if (!document) {
        *problem = QStringLiteral("not a PDF that can be read: %1").arg(file);
        return nullptr;
    }
    if (document->isLocked()) {
        *problem = QStringLiteral("the PDF is locked with a password: %1").arg(file);
        return nullptr;
    }
    if (document->numPages() <= 0) {
        *problem = QStringLiteral("the PDF has no pages: %1").arg(file);
        return nullptr;
    }
    return document;
}

} // namespace

ImportedPages importImage(const QString &file)
{
    ImportedPages out;
    QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), allocationLimitMb));
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    // format() is empty when the file is not recognised, so this test catches that too; canRead()
    // only picks the message.
    if (format != "png" && format != "jpeg") {
        out.problem = reader.canRead() ? QStringLiteral("not a PNG or JPEG image: %1").arg(file)
                                       : QStringLiteral("not an image: %1 (%2)").arg(file, reader.errorString());
        return out;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        out.problem = QStringLiteral("the image cannot be read: %1 (%2)").arg(file, reader.errorString());
        return out;
    }
    out.pages << image.convertToFormat(QImage::Format_RGB32);
    return out;
}

int pdfPageCount(const QString &file, QString *problem)
{
    const std::unique_ptr<Poppler::Document> document = openPdf(file, problem);
    return document ? document->numPages() : -1;
}

ImportedPages importPdf(const QString &file, int dpi, int first, int count)
{
    ImportedPages out;
    const std::unique_ptr<Poppler::Document> document = openPdf(file, &out.problem);
    if (!document)
        return out;
    const int total = document->numPages();
    // last is exclusive and clipped to the document: of 10 pages, first 8 and count 5 give min(10,
    // 13) = 10, so indexes 8 and 9 are drawn. A count of 0 makes last equal first and is refused
    // below.
    const int last = count < 0 ? total : std::min(total, first + count);
    if (first < 0 || first >= total || last <= first) {
        out.problem = QStringLiteral("the PDF has pages 1 to %1 only").arg(total);
        return out;
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    document->setPaperColor(Qt::white);
    for (int i = first; i < last; ++i) {
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        QImage image = page ? page->renderToImage(dpi, dpi) : QImage();
        if (image.isNull()) {
            // Pages already drawn are dropped, so a range comes back whole or not at all.
            out.pages.clear();
            out.problem = QStringLiteral("page %1 of the PDF cannot be drawn").arg(i + 1);
            return out;
        }
        out.pages << image.convertToFormat(QImage::Format_RGB32);
    }
    return out;
}
