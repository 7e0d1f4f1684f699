// A page description, whatever its bytes, reads as a description that the
// generator can lay out, or fails with a message that names the place of
// the problem, so the author can find it.

#include "fuzz/fuzzcheck.h"
#include "pagegen/pagedescription.h"
#include "pagegen/pagegenerror.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// A folder with a font and a recording that descriptions may name by
// relative path ("font.ttf", "a.ogg"); only their presence is read.
const QString &baseDir()
{
    // Static, so the folder is made on the first call and shared by every later input; it has to
    // be constructed before the files below are written into it.
    static const QTemporaryDir dir;
    // Runs once and keeps its result: a file that can't be opened gives false, which the check
    // below turns into an abort.
    static const bool filled = [] {
        for (const char *name : {"font.ttf", "a.ogg"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write("x");
        }
        return true;
    }();
    static const QString path = dir.path();
    fuzzRequire(dir.isValid() && filled, "the fuzz target's folder is set up");
    return path;
}

bool namesItsPlace(const QString &message)
{
    for (const char *place : {"malformed JSON at row ", "the description must be", "line ", "\"",
                              "unknown member \""}) {
        if (message.startsWith(QLatin1String(place)))
            return true;
    }
    return false;
}

// Without a known list a link may lead to any safe id except the page's own; with one, the target
// must be in the list as well.
void checkDescription(const PageDescription &d, const std::optional<QStringList> &known)
{
    fuzzRequire(isSafeId(d.id), "the page id is safe");
    fuzzRequire(!d.title.isEmpty(), "the page has a title");
    fuzzRequire(d.width >= 16 && d.width <= 8192 && d.height >= 16 && d.height <= 8192, "the page size is in range");
    fuzzRequire(QDir::isAbsolutePath(d.fontFile), "the font path is absolute");
    // The comparison is strict: on a page 100 wide, margins of 60 and 40 leave nothing and fail,
    // while 60 and 39 pass.
    fuzzRequire(d.margins.left + d.margins.right < d.width && d.margins.top + d.margins.bottom < d.height,
                "the margins leave room for text");
    fuzzRequire(!d.lines.isEmpty(), "the page has lines");
    // Declared outside the loop over lines, so an id repeated on a different line is caught too.
    QSet<QString> ids;
    const auto linkAllowed = [&](const QString &target) {
        return isSafeId(target) && target != d.id && (!known || known->contains(target));
    };
    for (const QString &link : {d.nextPageId, d.previousPageId})
        fuzzRequire(link.isEmpty() || linkAllowed(link), "a page link leads to another known page");
    for (const QList<PageItem> &line : d.lines) {
        // The last item can't ask to be joined, as nothing follows it in the line. The emptiness
        // test guards last().
        fuzzRequire(!line.isEmpty() && !line.last().joinNext, "a line has items and ends a word");
        for (const PageItem &item : line) {
            fuzzRequire(isSafeId(item.id), "an item id is safe");
            fuzzRequire(!ids.contains(item.id), "item ids are unique in the page");
            ids.insert(item.id);
            fuzzRequire(!item.text.trimmed().isEmpty(), "an item shows text");
            // Each filled field adds 1, so the sum must be exactly 1: an item with both speech and
            // a link gives 2, and one with none gives 0.
            const int kinds = int(!item.speak.isEmpty()) + int(!item.recording.isEmpty())
                + int(!item.targetPageId.isEmpty());
            fuzzRequire(kinds == 1, "an item sounds or links, one way");
            fuzzRequire(item.targetPageId.isEmpty() || linkAllowed(item.targetPageId),
                        "an item's link leads to another known page");
        }
    }
}

void readOnce(const QByteArray &json, const std::optional<QStringList> &known)
{
    try {
        // The reader and the check get the same known list, so links are judged by the rule they
        // were read under.
        checkDescription(readPageDescription(json, baseDir(), known), known);
    } catch (const PageGenError &error) {
        fuzzRequire(namesItsPlace(error.message()), "an error names its place");
    } catch (...) {
        fuzzRequire(false, "only a page error leaves the reader");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    readOnce(json, std::nullopt);
    // The same bytes again under a stricter rule: a link to "p3" may be accepted above but must be
    // an error here, and a page with the id "p1" can link only to "p2".
    readOnce(json, QStringList{QStringLiteral("p1"), QStringLiteral("p2")});
    return 0;
}
