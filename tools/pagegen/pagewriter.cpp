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

QString recordingAssetPath(const PageDescription &description, const PageItem &item)
{
    const QString suffix = item.recording.isEmpty() ? QStringLiteral("ogg") : QFileInfo(item.recording).suffix().toLower();
    return QStringLiteral("assets/sounds/%1-%2.%3").arg(description.id, item.id, suffix);
}

namespace {

void appendMember(QByteArray &out, const char *name)
{
    out += '"';
    out += name;
    out += "\": ";
}

void appendRect(QByteArray &out, const QRectF &rect)
{
    out += "\"x\": ";
    appendJsonNumber(out, rect.x());
    out += ", \"y\": ";
    appendJsonNumber(out, rect.y());
    out += ", \"width\": ";
    appendJsonNumber(out, rect.width());
    out += ", \"height\": ";
    appendJsonNumber(out, rect.height());
}

void appendHitPaths(QByteArray &out, const Outline &outline)
{
    out += "\"hitPaths\": [{\"fillRule\": \"nonZero\", \"commands\": [";
    const QList<double> &v = outline.operands();
    qsizetype at = 0;
    bool first = true;
    for (const char letter : outline.letters()) {
        out += first ? "[\"" : ", [\"";
        first = false;
        out += letter;
        out += '"';
        const int count = letter == 'Q' ? 4 : letter == 'Z' ? 0 : 2;
        for (int i = 0; i < count; ++i) {
            out += ", ";
            appendJsonNumber(out, v[at++]);
        }
        out += ']';
    }
    out += "]}]";
}

void appendNavigation(QByteArray &out, bool &first, const QString &id, const QRectF &rect, const QString &target,
                      const Outline &outline)
{
    out += first ? "\n    {" : ",\n    {";
    first = false;
    appendMember(out, "id");
    appendJsonString(out, id);
    out += ", ";
    appendRect(out, rect);
    out += ", ";
    appendMember(out, "targetPageId");
    appendJsonString(out, target);
    out += ",\n     ";
    appendHitPaths(out, outline);
    out += '}';
}

} // namespace

QByteArray pageObjectJson(const PageDescription &d, const PageLayout &layout)
{
    QByteArray out = "{\n  ";
    appendMember(out, "id");
    appendJsonString(out, d.id);
    out += ",\n  ";
    appendMember(out, "title");
    out += '{';
    for (qsizetype i = 0; i < d.title.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendJsonString(out, d.title[i].first);
        out += ": ";
        appendJsonString(out, d.title[i].second);
    }
    out += "},\n  ";
    appendMember(out, "width");
    appendJsonInteger(out, d.width);
    out += ",\n  ";
    appendMember(out, "height");
    appendJsonInteger(out, d.height);
    out += ",\n  ";
    appendMember(out, "image");
    appendJsonString(out, pageImageAssetPath(d));
    out += ",\n  ";

    appendMember(out, "hotspots");
    out += '[';
    bool first = true;
    for (const PlacedItem &placed : layout.items) {
        if (!placed.item.targetPageId.isEmpty())
            continue;
        out += first ? "\n    {" : ",\n    {";
        first = false;
        appendMember(out, "id");
        appendJsonString(out, placed.item.id);
        out += ", ";
        appendRect(out, placed.rect);
        out += ", ";
        appendMember(out, "audio");
        appendJsonString(out, recordingAssetPath(d, placed.item));
        out += ", ";
        appendMember(out, "label");
        appendJsonString(out, placed.item.label);
        out += ",\n     ";
        appendHitPaths(out, placed.outline);
        out += '}';
    }
    out += first ? "],\n  " : "\n  ],\n  ";

    appendMember(out, "navigationHotspots");
    out += '[';
    first = true;
    for (const PlacedItem &placed : layout.items) {
        if (!placed.item.targetPageId.isEmpty())
            appendNavigation(out, first, placed.item.id, placed.rect, placed.item.targetPageId, placed.outline);
    }
    for (const PageMark &mark : layout.marks)
        appendNavigation(out, first, mark.pointsLeft ? QStringLiteral("next") : QStringLiteral("previous"),
                         mark.rect, mark.targetPageId, mark.disc);
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

namespace {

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
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!isWithin(canonical, QFileInfo(bundleDir).canonicalFilePath()))
        throw PageGenError(QStringLiteral("%1 leads out of the bundle").arg(path));
    return path;
}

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
    const bool madeBundle = !QFileInfo::exists(bundleDir);
    if (madeBundle && !QDir().mkpath(bundleDir))
        throw PageGenError(QStringLiteral("cannot make the folder %1").arg(bundleDir));
    try {
        QTemporaryDir work(bundleDir + QStringLiteral("/.pagegen-XXXXXX"));
        if (!work.isValid())
            throw PageGenError(QStringLiteral("cannot make a temporary folder in %1: %2").arg(bundleDir, work.errorString()));
        produceAssets(d, layout, work.path());

        QStringList assets{pageImageAssetPath(d)};
        for (const PlacedItem &placed : layout.items) {
            if (placed.item.targetPageId.isEmpty())
                assets << recordingAssetPath(d, placed.item);
        }
        destinationFolder(bundleDir, QStringLiteral("assets/pages"));
        if (assets.size() > 1)
            destinationFolder(bundleDir, QStringLiteral("assets/sounds"));
        // Everything is made by now; each rename replaces a file whole.
        for (const QString &asset : std::as_const(assets)) {
            std::error_code error;
            std::filesystem::rename(QFile::encodeName(work.path() + u'/' + asset).toStdString(),
                                    QFile::encodeName(bundleDir + u'/' + asset).toStdString(), error);
            if (error)
                throw PageGenError(QStringLiteral("cannot move %1 into place: %2")
                                       .arg(asset, QString::fromStdString(error.message())));
        }
    } catch (...) {
        if (madeBundle)
            QDir(bundleDir).removeRecursively();
        throw;
    }
}
