/*
 * Turns one scan or PDF into page images ready to go into a lesson. preparePages has the file
 * imported, then puts each page through preparedPage and gathers paths and sizes under matching
 * indices. A page without ink comes back null and is listed by number instead, while an import
 * problem or a failed write ends the run.
 */
#include "pagepreparing.h"

#include "ink/deskew.h"
#include "ink/inkmask.h"
#include "ink/inkparts.h"
#include "ink/pagecrop.h"
#include "pages/pageimport.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Longer sides only make the bundle heavy: a page shown on a laptop, even
// zoomed, needs no more.
constexpr int longestSide = 2400;

// A page straightened and cut to its paper, or null when it shows no ink.
QImage preparedPage(const QImage &scan)
{
    const InkMask seen = binarise(scan);
    QImage page = straightened(scan, skewAngle(seen));
    page = page.copy(paperBounds(page));
    if (std::max(page.width(), page.height()) > longestSide)
        page = page.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Needs a new mask, as the first one shows the page before it was turned, cut and scaled.
    if (findInkParts(binarise(page), 12).parts.empty())
        return {};
    return page.convertToFormat(QImage::Format_RGB32);
}

} // namespace

PreparedPages preparePages(const QString &file, int dpi, int first, int count)
{
    PreparedPages out;
    const bool pdf = file.endsWith(u".pdf"_s, Qt::CaseInsensitive);
    const ImportedPages imported = pdf ? importPdf(file, dpi, first, count) : importImage(file);
    if (!imported.problem.isEmpty()) {
        out.problem = imported.problem;
        return out;
    }
    // The PNGs are deleted with the last copy of the result, so they must be taken over before
    // that.
    out.folder = std::make_shared<QTemporaryDir>();
    for (int i = 0; i < imported.pages.size(); ++i) {
        const QImage page = preparedPage(imported.pages[i]);
        if (page.isNull()) {
            // With first 3, the second page rendered from a PDF is number 3 + 1 + 1 = 5 of the
            // file.
            out.emptyPages << QString::number((pdf ? first : 0) + i + 1);
            continue;
        }
        const QString png = out.folder->filePath(u"page-%1.png"_s.arg(i + 1));
        if (!page.save(png, "PNG")) {
            out.problem = u"cannot write the page image"_s;
            out.files.clear();
            return out;
        }
        out.files << png;
        out.sizes << page.size();
    }
    return out;
}
