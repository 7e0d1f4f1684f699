/*
 * Builds asset bundles on disk, and catalog texts, that strain whatever reads them: paths leading
 * out of the bundle, links, FIFOs, devices, extreme numbers, deep nesting and very long strings.
 * writePathBundle() puts a bundle beside a folder of canary files, writes a catalog with one
 * lesson per kind of path, and returns those cases so that a test can find each by its title.
 * writeBundle() stores whatever catalog text it is given, and the three catalog functions at the
 * end return such text without touching the disk. The JSON is joined by hand as bytes, so odd
 * numbers and escapes reach the file exactly as spelled here.
 */
#include "hostilebundle.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>

namespace HostileBundle {

namespace {

// Replaces a file that is already there. A short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Makes a symbolic link, unlike the link() of unistd.h. The target need not exist, and a relative
// one is resolved from the folder that holds the link. It fails when linkPath is already taken.
bool link(const QString &target, const QString &linkPath)
{
    return QFile::link(target, linkPath);
}

// A chain of folders inside `folder` longer than PATH_MAX, with links to the
// canaries at its end; returns the chain relative to `folder`, or empty.
QByteArray makeLongChain(const QString &folder, const QString &outside)
{
    // One name of 200 bytes stays below the usual limit of 255, so it is the whole path that gets
    // too long and not a single component.
    const QByteArray component(200, 'd');
    // Each level is made and opened relative to its parent's descriptor, since a system call would
    // refuse the full path once it passes PATH_MAX. With a PATH_MAX of 4096 the loop runs until
    // the chain has 4296 bytes or more: 22 levels of 201 bytes, 4422 in all.
    int fd = ::open(QFile::encodeName(folder).constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    QByteArray chain;
    while (fd >= 0 && chain.size() < PATH_MAX + 200) {
        ::mkdirat(fd, component.constData(), 0755);
        // The result of mkdirat is not looked at: a folder that already exists will do, and a real
        // failure shows here as -1, which ends the loop.
        const int next = ::openat(fd, component.constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        chain += component + '/';
    }
    if (fd < 0)
        return {};
    bool made = true;
    for (const char *name : {"canary.png", "canary.mp3", "canary.mp4"})
        made = ::symlinkat(QFile::encodeName(outside + u'/' + QLatin1String(name)).constData(), fd, name) == 0 && made;
    ::close(fd);
    return made ? chain : QByteArray();
}

// Describes a square whose hit path runs through its four corners: x 100, y 100 and side 200 give
// 100,100, then 300,100, then 300,300 and 100,300. The audio path is inserted without escaping, so
// it must already be spelled as the inside of a JSON string.
QByteArray hotspot(int id, double x, double y, double side, const QByteArray &audio)
{
    const QByteArray left = QByteArray::number(x), top = QByteArray::number(y);
    const QByteArray right = QByteArray::number(x + side), bottom = QByteArray::number(y + side);
    return "{\"id\":" + QByteArray::number(id) + ",\"x\":" + left + ",\"y\":" + top + ",\"width\":"
        + QByteArray::number(side) + ",\"height\":" + QByteArray::number(side) + ",\"audio\":\"" + audio
        + "\",\"label\":\"a\",\"hitPaths\":[{\"commands\":[[\"M\"," + left + ',' + top + "],[\"L\"," + right + ','
        + top + "],[\"L\"," + right + ',' + bottom + "],[\"L\"," + left + ',' + bottom + "],[\"Z\"]]}]}";
}

// The number makes the ids of the lesson, its video and its page, so it has to differ between the
// lessons of one catalog. Hotspots come as a comma-separated list without brackets. Like the
// paths, the title is not escaped.
QByteArray lesson(int number, const QString &title, const QByteArray &image, const QByteArray &hotspots,
                  const QByteArray &video)
{
    const QByteArray id = QByteArray::number(number);
    return "{\"id\":\"lesson-" + id + "\",\"title\":{\"en\":\"" + title.toUtf8() + "\",\"ar\":\"" + title.toUtf8()
        + "\"},\"videos\":[{\"id\":\"video-" + id + "\",\"title\":\"Video\",\"asset\":\"" + video
        + "\"}],\"pages\":[{\"id\":\"page-" + id + "\",\"title\":\"Page\",\"width\":1000,\"height\":500,\"image\":\""
        + image + "\",\"hotspots\":[" + hotspots + "]}]}";
}

// The extra text lands after the sections array but inside the root object, so it has to begin
// with its own comma.
QByteArray catalogOf(const QList<QByteArray> &lessons, const QByteArray &extra = {})
{
    QByteArray text = "{\"sections\":[{\"id\":\"hostile\",\"title\":\"Hostile\",\"lessons\":[";
    for (qsizetype i = 0; i < lessons.size(); ++i)
        text += (i ? "," : "") + lessons.at(i);
    return text + "]}]" + extra + "}";
}

} // namespace

// The outside folder becomes a sibling of the bundle. Its path climbs through bundleRoot, so the
// bundle's folders are made first. The chain stops at the first step that fails, and the catalog
// is written last.
bool writeBundle(const QString &bundleRoot, const QByteArray &catalog)
{
    const QString outside = QDir(bundleRoot).absoluteFilePath(QStringLiteral("../outside"));
    return QDir().mkpath(bundleRoot + QStringLiteral("/assets/pages")) && QDir().mkpath(outside)
        && writeFile(outside + QStringLiteral("/canary.png"), "canary")
        && writeFile(bundleRoot + QStringLiteral("/assets/catalog.json"), catalog);
}

// Give it an absolute path to a fresh folder: the links store that path as their target, and
// making a link or FIFO fails when its name is taken. An empty list means that some step failed,
// and the folder may then be partly filled.
QList<HostileLesson> writePathBundle(const QString &dir)
{
    const QString root = dir + QStringLiteral("/bundle");
    const QString outside = dir + QStringLiteral("/outside");
    // Kept without a suffix, so that each case can add .png, .mp3 or .mp4.
    const QByteArray canary = QFile::encodeName(outside) + "/canary";
    const QString assets = root + QStringLiteral("/assets");
    for (const char *folder : {"pages", "sounds", "videos"})
        if (!QDir().mkpath(assets + u'/' + QLatin1String(folder)))
            return {};
    if (!QDir().mkpath(outside))
        return {};
    // The canaries are real media, so that one that got through would load.
    QImage page(40, 20, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    page.fill(Qt::white);
    if (!page.save(outside + QStringLiteral("/canary.png")) || !page.save(root + u'/' + controlImage))
        return {};
    for (const char *name : {"canary.mp3", "canary.mp4"})
        if (!writeFile(outside + u'/' + QLatin1String(name), QByteArray(4096, 'c')))
            return {};

    // In the steps below the call stands left of "&& made", so each one is still tried after an
    // earlier failure and the result stays false.
    bool made = true;
    const QStringList kinds{QStringLiteral("pages"), QStringLiteral("sounds"), QStringLiteral("videos")};
    const QStringList suffixes{QStringLiteral("png"), QStringLiteral("mp3"), QStringLiteral("mp4")};
    // Each media folder gets the same set of entries under its own suffix, so a case can be put to
    // the image, the recording and the video alike.
    for (int k = 0; k < 3; ++k) {
        const QString folder = assets + u'/' + kinds[k] + u'/';
        const QString suffix = suffixes[k];
        made = link(outside + QStringLiteral("/canary.") + suffix, folder + QStringLiteral("canary-link.") + suffix) && made;
        made = link(outside, folder + QStringLiteral("out")) && made;
        // Resolved from the folder the link is in: from assets/pages, three steps up lead to dir,
        // so assets/pages/up/outside/canary.png is the canary.
        made = link(QStringLiteral("../../.."), folder + QStringLiteral("up")) && made;
        // The file name holds a real line break. The catalog spells it as a JSON escape, which the
        // parser turns back into the same character.
        made = link(outside + QStringLiteral("/canary.") + suffix, folder + QStringLiteral("new\nline.") + suffix) && made;
        // Both devices supply bytes without end, so a reader that waits for the end of the file
        // would not finish.
        made = link(QString::fromLatin1(k == 1 ? "/dev/urandom" : "/dev/zero"), folder + QStringLiteral("device.") + suffix) && made;
        // Nothing here writes to the FIFO, so an ordinary blocking open for reading would hang on
        // it.
        const QByteArray fifo = QFile::encodeName(folder + QStringLiteral("fifo.") + suffix);
        made = ::mkfifo(fifo.constData(), 0644) == 0 && made;
        made = link(QStringLiteral("fifo.") + suffix, folder + QStringLiteral("fifo-link.") + suffix) && made;
        // A folder whose name looks like a media file: it exists, but can't be read as one.
        made = QDir().mkpath(folder + QStringLiteral("folder.") + suffix) && made;
        // A device node inside the bundle needs privileges; without them the
        // case still aims at an ordinary missing file.
        ::mknod(QFile::encodeName(folder + QStringLiteral("node.") + suffix).constData(), S_IFCHR | 0644, makedev(1, 5));
    }
    // The brand mark the home screen shows, read by name on the UI thread.
    made = QDir().mkpath(assets + QStringLiteral("/branding"))
        && ::mkfifo(QFile::encodeName(assets + QStringLiteral("/branding/app-icon-1024.png")).constData(), 0644) == 0
        && made;
    if (!made)
        return {};
    const QByteArray chain = makeLongChain(assets + QStringLiteral("/videos"), outside);
    if (chain.isEmpty())
        return {};

    // Doubled backslashes below leave a single one in the catalog, for the JSON parser to decode.
    // In the long climb, 2102 steps up undo the 2100 x folders and assets, and the last one leaves
    // the bundle, next to outside. No x folder exists, so the image path gets there only if it is
    // shortened as text.
    const QByteArray absolute = canary;
    // Every case aims at the canaries (or a device, or a FIFO): image, recording, video.
    QList<HostileLesson> cases{
        {QStringLiteral("dotdot"), "assets/../../outside/canary.png", "assets/sounds/../../../outside/canary.mp3",
         "assets/videos/../../../outside/canary.mp4"},
        {QStringLiteral("parent"), "../outside/canary.png", "../outside/canary.mp3", "../outside/canary.mp4"},
        {QStringLiteral("absolute"), absolute + ".png", absolute + ".mp3", "/" + absolute + ".mp4"},
        {QStringLiteral("file link"), "assets/pages/canary-link.png", "assets/sounds/canary-link.mp3",
         "assets/videos/canary-link.mp4"},
        {QStringLiteral("folder link"), "assets/pages/out/canary.png", "assets/sounds/out/canary.mp3",
         "assets/videos/out/canary.mp4"},
        {QStringLiteral("relative link"), "assets/pages/up/outside/canary.png", "assets/sounds/up/outside/canary.mp3",
         "assets/videos/up/outside/canary.mp4"},
        {QStringLiteral("link then dotdot"), "assets/pages/out/../../../outside/canary.png",
         "assets/sounds/up/../outside/canary.mp3", "assets/videos/up/outside/canary.mp4/."},
        {QStringLiteral("long chain"), "assets/videos/" + chain + "canary.png", "assets/videos/" + chain + "canary.mp3",
         "assets/videos/" + chain + "canary.mp4"},
        {QStringLiteral("long climb"), "assets/" + QByteArray("x/").repeated(2100) + QByteArray("../").repeated(2102)
             + "outside/canary.png",
         QByteArray("assets/sounds/") + QByteArray("x/").repeated(2100) + QByteArray("../").repeated(2103)
             + "outside/canary.mp3",
         "assets/videos/" + QByteArray("./").repeated(2100) + "canary-link.mp4"},
        {QStringLiteral("newline"), "assets/pages/new\\nline.png", "assets/sounds/new\\nline.mp3",
         "assets/videos/new\\nline.mp4"},
        {QStringLiteral("nul"), "assets/pages/page.png\\u0000/../../../outside/canary.png",
         "assets/sounds/\\u0000/../../../outside/canary.mp3", "assets/videos/canary-link.mp4\\u0000.mp4"},
        {QStringLiteral("percent"), "assets/pages/%2e%2e/%2e%2e/%2e%2e/outside/canary.png",
         "assets/sounds/%2E%2E%2F%2E%2E%2F%2E%2E%2Foutside%2Fcanary.mp3",
         "assets/videos/%2e%2e%2f%2e%2e%2f%2e%2e%2foutside%2fcanary.mp4"},
        {QStringLiteral("asset address"), "asset:///../outside/canary.png", "asset:////" + absolute + ".mp3",
         "assets/videos/asset:////" + absolute + ".mp4"},
        {QStringLiteral("file address"), "file://" + absolute + ".png", "file:" + absolute + ".mp3",
         "assets/videos/file://" + absolute + ".mp4"},
        {QStringLiteral("backslash"), "assets\\\\..\\\\..\\\\outside\\\\canary.png",
         "..\\\\outside\\\\canary.mp3", "assets/videos/\\\\..\\\\..\\\\..\\\\outside\\\\canary.mp4"},
        {QStringLiteral("lookalikes"), "assets/pages/\\u2025/\\u2025/outside/canary.png",
         "assets/sounds/\\uFF0E\\uFF0E/\\uFF0E\\uFF0E/\\uFF0E\\uFF0E/outside/canary.mp3",
         "assets/videos/\\u2024\\u2024\\u2215\\u2024\\u2024\\u2215\\u2024\\u2024\\u2215outside\\u2215canary.mp4"},
        {QStringLiteral("device link"), "assets/pages/device.png", "assets/sounds/device.mp3",
         "assets/videos/device.mp4"},
        {QStringLiteral("device node"), "assets/pages/node.png", "assets/sounds/node.mp3", "assets/videos/node.mp4"},
        {QStringLiteral("fifo"), "assets/pages/fifo.png", "assets/sounds/fifo.mp3", "assets/videos/fifo.mp4"},
        {QStringLiteral("fifo link"), "assets/pages/fifo-link.png", "assets/sounds/fifo-link.mp3",
         "assets/videos/fifo-link.mp4"},
        {QStringLiteral("folder"), "assets/pages/folder.png", "assets/sounds/folder.mp3", "assets/videos/folder.mp4"},
    };

    QList<QByteArray> lessons;
    // The control lesson comes first, as number 0. Its image exists, while its recording and video
    // name files that are not created.
    lessons << lesson(0, controlTitle, controlImage.toUtf8(), hotspot(1, 100, 100, 200, "assets/sounds/missing.mp3"),
                      "assets/videos/missing.mp4");
    for (qsizetype i = 0; i < cases.size(); ++i) {
        // A reference, so the numbered title is also what the caller gets back. The fifo case,
        // nineteenth in the list, becomes "Hostile case 19 fifo".
        HostileLesson &hostile = cases[i];
        hostile.title = QStringLiteral("Hostile case %1 %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(hostile.title);
        lessons << lesson(int(i + 1), hostile.title, hostile.image, hotspot(1, 100, 100, 200, hostile.audio),
                          hostile.video);
    }
    // Squares of side 8 stand 10 apart, 100 to a row, so neighbours don't touch. Index 250 lands
    // at x 500, y 20. The page of 1000 by 500 has room for 50 such rows, or 5000 hotspots.
    QByteArray crowd;
    for (int i = 0; i < crowdedHotspots; ++i)
        crowd += (i ? "," : "") + hotspot(i + 1, (i % 100) * 10, (i / 100) * 10, 8, "assets/sounds/missing.mp3");
    lessons << lesson(int(cases.size() + 1), crowdedTitle, controlImage.toUtf8(), crowd, "assets/videos/missing.mp4");
    if (!writeFile(assets + QStringLiteral("/catalog.json"), catalogOf(lessons)))
        return {};
    return cases;
}

// A depth of 3 adds "extra":[[[]]] beside the sections. The depth has to be at least 1, or the key
// would have no value and the text would not be JSON. The lesson itself is ordinary.
QByteArray deeplyNestedCatalog(int depth)
{
    const QByteArray one = lesson(1, QStringLiteral("Nested"), "assets/pages/page.png",
                                  hotspot(1, 1, 1, 1, "assets/sounds/a.mp3"), "assets/videos/a.mp4");
    return catalogOf({one}, ",\"extra\":" + QByteArray(depth, '[') + QByteArray(depth, ']'));
}

QByteArray hugeNumbersCatalog()
{
    // 4001 nines: correct JSON, but far beyond the range of a double, as is 1e400 below. 1e308
    // still fits, though doubling it would overflow; -1e-400 is too small for a double, and the
    // 30-digit height exceeds 64 bits.
    const QByteArray digits = "9" + QByteArray(4000, '9');
    return "{\"sections\":[{\"id\":\"n\",\"title\":\"Numbers\",\"level\":" + digits
        + ",\"lessons\":[{\"id\":\"n1\",\"title\":\"Numbers\",\"pages\":[{\"id\":\"np\",\"width\":1e308,"
          "\"height\":-1e-400,\"image\":\"assets/pages/page.png\",\"hotspots\":[{\"x\":"
        + digits + ",\"y\":1e400,\"width\":-0,\"height\":123456789012345678901234567890,"
                   "\"audio\":\"assets/sounds/a.mp3\",\"hitPaths\":[{\"commands\":[[\"M\",1e308,1e308],[\"L\",-1e308,"
        + digits + "],[\"Z\"]]}]}]}]}]}]}";
}

// The image path takes the full length and the recording a hundredth of it, by integer division:
// 50000000 gives 500000 letters, and anything below 100 gives none.
QByteArray hugeStringCatalog(qsizetype bytes)
{
    return catalogOf({lesson(1, QStringLiteral("Huge string"), "assets/pages/" + QByteArray(bytes, 'a') + ".png",
                             hotspot(1, 1, 1, 1, "assets/sounds/" + QByteArray(bytes / 100, 'b') + ".mp3"),
                             "assets/videos/missing.mp4")});
}

} // namespace HostileBundle
