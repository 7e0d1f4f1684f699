/*
 * Writes a laid-out page in two forms: the JSON object that describes it, and the image and sound
 * files that object refers to. Both take their file names from the same two path functions, so a
 * change there keeps the references and the files in step. An item with a target page is a link,
 * which gets a navigation entry and no recording in the bundle; other items become sound hotspots.
 * The files are first made complete in a temporary folder and only then renamed into the bundle.
 */
#include "pagegen/pagewriter.h"

#include "json/jsonwriter.h"
#include "pagegen/pagedescription.h"
#include "pagegen/pagegenerror.h"
#include "pagegen/pagerender.h"
#include "pagegen/pagelayout.h"
#include "pagegen/recordings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

QString pageImageAssetPath(const PageDescription &description)
{
    return QStringLiteral("assets/pages/%1.png").arg(description.id);
}

// A copied recording keeps its own extension in lower case, and without one the name ends in ogg,
// the format made for spoken text. Page "p1", item "w2" and source "Take.MP3" give
// assets/sounds/p1-w2.mp3.
QString recordingAssetPath(const PageDescription &description, const PageItem &item)
{
    const QString suffix = item.recording.isEmpty() ? QStringLiteral("ogg") : QFileInfo(item.recording).suffix().toLower();
    return QStringLiteral("assets/sounds/%1-%2.%3").arg(description.id, item.id, suffix);
}

namespace {

using Layout = JsonWriter::Layout;

// Adds four members to the object the caller has open; it doesn't begin or end one itself.
void writeRect(JsonWriter &json, const QRectF &rect)
{
    json.key("x").number(rect.x());
    json.key("y").number(rect.y());
    json.key("width").number(rect.width());
    json.key("height").number(rect.height());
}

// The outline on a line of its own: it is by far the longest member.
void writeHitPaths(JsonWriter &json, const HitPath &outline)
{
    json.wrap().key("hitPaths").beginArray().beginObject();
    json.key("fillRule").string(outline.fillRule() == HitPath::FillRule::NonZero ? "nonZero" : "evenOdd");
    json.key("commands").beginArray();
    // Each command becomes one flat array, its letter first and its operands after it.
    for (const HitPath::Command command : outline) {
        // The view covers the single character in the loop's own copy of the command, which lives
        // until the end of this round.
        json.beginArray().string(std::string_view(&command.letter, 1));
        for (const double operand : command.operands)
            json.number(operand);
        json.endArray();
    }
    json.endArray();
    json.endObject().endArray();
}

// Shared by linking items and page marks, so both kinds have the same members in the same order.
void writeNavigation(JsonWriter &json, const QString &id, const QRectF &rect, const QString &target,
                     const HitPath &outline)
{
    json.beginObject();
    json.key("id").string(id);
    writeRect(json, rect);
    json.key("targetPageId").string(target);
    writeHitPaths(json, outline);
    json.endObject();
}

} // namespace

QByteArray pageObjectJson(const PageDescription &d, const PageLayout &layout)
{
    JsonWriter json(JsonWriter::Spacing::Spaced);
    json.beginObject(Layout::Lines);
    json.key("id").string(d.id);
    json.key("title").beginObject();
    for (const auto &[language, text] : d.title)
        json.key(language).string(text);
    json.endObject();
    json.key("width").integer(d.width);
    json.key("height").integer(d.height);
    json.key("image").string(pageImageAssetPath(d));

    json.key("hotspots").beginArray(Layout::Lines);
    // Items are walked twice with opposite tests, here for those without a target and below for
    // those with one, so each lands in exactly one of the two lists.
    for (const PlacedItem &placed : layout.items) {
        if (!placed.item.targetPageId.isEmpty())
            continue;
        json.beginObject();
        json.key("id").string(placed.item.id);
        writeRect(json, placed.rect);
        json.key("audio").string(recordingAssetPath(d, placed.item));
        json.key("label").string(placed.item.label);
        writeHitPaths(json, placed.outline);
        json.endObject();
    }
    json.endArray();

    json.key("navigationHotspots").beginArray(Layout::Lines);
    for (const PlacedItem &placed : layout.items) {
        if (!placed.item.targetPageId.isEmpty())
            writeNavigation(json, placed.item.id, placed.rect, placed.item.targetPageId, placed.outline);
    }
    // The marks have no id of their own and get a fixed one from their direction. Their hit path
    // is the whole disc; the arrow is decoration and is not written.
    for (const PageMark &mark : layout.marks)
        writeNavigation(json, mark.pointsLeft ? QStringLiteral("next") : QStringLiteral("previous"), mark.rect,
                        mark.targetPageId, mark.disc);
    json.endArray();
    json.endObject();
    QByteArray out = json.take();
    out += '\n';
    return out;
}

namespace {

// Both paths must be canonical. The added slash keeps a sibling out: "/a/book2" starts with
// "/a/book" but not with "/a/book/".
bool isWithin(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + u'/');
}

// Makes bundleDir/folder and refuses it when a link leads it out of the
// bundle.
QString destinationFolder(const QString &bundleDir, const QString &folder)
{
    const QString path = bundleDir + u'/' + folder;
    if (!QDir().mkpath(path))
        throw PageGenError(QStringLiteral("cannot make the folder %1").arg(path));
    // Resolved after mkpath, since a path that doesn't exist has no canonical form. The root is
    // resolved as well, so a bundle that is itself reached through a link still passes.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!isWithin(canonical, QFileInfo(bundleDir).canonicalFilePath()))
        throw PageGenError(QStringLiteral("%1 leads out of the bundle").arg(path));
    return path;
}

// Builds the files under work with the same relative paths they will have in the bundle, so moving
// them only swaps the folder in front.
void produceAssets(const PageDescription &d, const PageLayout &layout, const QString &work)
{
    QDir(work).mkpath(QStringLiteral("assets/pages"));
    QDir(work).mkpath(QStringLiteral("assets/sounds"));
    const QString imagePath = work + u'/' + pageImageAssetPath(d);
    if (!renderPage(d, layout).save(imagePath, "PNG"))
        throw PageGenError(QStringLiteral("cannot write the page image %1").arg(imagePath));
    for (const PlacedItem &placed : layout.items) {
        const PageItem &item = placed.item;
        const QString place = itemPlace(placed.line, placed.index);
        const QString out = work + u'/' + recordingAssetPath(d, item);
        if (!item.speak.isEmpty())
            makeSpokenRecording(item.speak, work, out, place);
        else if (!item.recording.isEmpty())
            copyRecording(item.recording, out, place);
    }
}

} // namespace

void writePageAssets(const PageDescription &d, const PageLayout &layout, const QString &bundleDir)
{
    // Noted before the folder is made, because afterwards nothing would show whether it had been
    // there. Only a folder made by this call may be removed on failure.
    const bool madeBundle = !QFileInfo::exists(bundleDir);
    if (madeBundle && !QDir().mkpath(bundleDir))
        throw PageGenError(QStringLiteral("cannot make the folder %1").arg(bundleDir));
    try {
        // Lying inside the bundle, the temporary folder is normally on the same file system as the
        // destination, which a rename needs. It is deleted on leaving the try block, so it is gone
        // before the handler below runs.
        QTemporaryDir work(bundleDir + QStringLiteral("/.pagegen-XXXXXX"));
        if (!work.isValid())
            throw PageGenError(QStringLiteral("cannot make a temporary folder in %1: %2").arg(bundleDir, work.errorString()));
        produceAssets(d, layout, work.path());

        // The image is always the first entry, so a size above 1 below means that there is at
        // least one recording to move.
        QStringList assets{pageImageAssetPath(d)};
        for (const PlacedItem &placed : layout.items) {
            if (placed.item.targetPageId.isEmpty())
                assets << recordingAssetPath(d, placed.item);
        }
        // Done after the assets are made, so a failed recording leaves no new asset folders in an
        // existing bundle.
        destinationFolder(bundleDir, QStringLiteral("assets/pages"));
        if (assets.size() > 1)
            destinationFolder(bundleDir, QStringLiteral("assets/sounds"));
        // Everything is made by now; each rename replaces a file whole.
        for (const QString &asset : std::as_const(assets)) {
            std::error_code error;
            // The error_code form reports failure without throwing, which lets the message name
            // the asset and stay a PageGenError.
            std::filesystem::rename(QFile::encodeName(work.path() + u'/' + asset).toStdString(),
                                    QFile::encodeName(bundleDir + u'/' + asset).toStdString(), error);
            if (error)
                throw PageGenError(QStringLiteral("cannot move %1 into place: %2")
                                       .arg(asset, QString::fromStdString(error.message())));
        }
    } catch (...) {
        // A bundle that existed before keeps its contents; the original exception then goes on to
        // the caller unchanged.
        if (madeBundle)
            QDir(bundleDir).removeRecursively();
        throw;
    }
}
