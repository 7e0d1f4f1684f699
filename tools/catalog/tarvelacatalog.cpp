// tarvela-catalog: checks or dumps the catalog of an asset bundle, read
// exactly as the application reads it.

#include "catalog/assetbundle.h"
#include "catalog/catalog.h"
#include "catalog/catalogwriter.h"

#include <QString>

#include <cstdio>
#include <exception>

namespace {

// Hit paths are counted over sound and navigation hotspots alike into one total. A hotspot whose
// optional hitPaths is unset adds 0, so pages without traced outlines still count normally.
void printCounts(const Catalog &catalog)
{
    qsizetype lessons = 0, videos = 0, pages = 0, hotspots = 0, navigationHotspots = 0, hitPaths = 0;
    for (const Lesson &lesson : catalog.lessons()) {
        ++lessons;
        videos += lesson.videos.size();
        pages += lesson.pages.size();
        for (const LessonPage &page : lesson.pages) {
            hotspots += page.soundHotspots.size();
            navigationHotspots += page.navigationHotspots.size();
            for (const SoundHotspot &hotspot : page.soundHotspots)
                hitPaths += hotspot.hitPaths ? hotspot.hitPaths->size() : 0;
            for (const NavigationHotspot &hotspot : page.navigationHotspots)
                hitPaths += hotspot.hitPaths ? hotspot.hitPaths->size() : 0;
        }
    }
    std::printf("sections=%lld lessons=%lld videos=%lld pages=%lld hotspots=%lld navigationHotspots=%lld "
                "hitPaths=%lld\n",
                qlonglong(catalog.sections().size()), qlonglong(lessons), qlonglong(videos), qlonglong(pages),
                qlonglong(hotspots), qlonglong(navigationHotspots), qlonglong(hitPaths));
}

} // namespace

int main(int argc, char **argv)
{
    // Any argument count other than two leaves the command empty, which matches neither word
    // below, so the usage text is printed with status 2 before argv[2] is ever read.
    const QString command = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command != u"check" && command != u"dump") {
        std::fputs("usage: tarvela-catalog check|dump DIR\n", stderr);
        return 2;
    }
    AssetBundle bundle(QString::fromLocal8Bit(argv[2]));
    // An exception derived from std::exception, whether from loading or from writing the JSON,
    // ends up as one line on stderr and status 1.
    try {
        const Catalog catalog = Catalog::load(bundle);
        if (command == u"check") {
            printCounts(catalog);
        } else {
            const QByteArray json = catalogToJson(catalog);
            std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
            std::fputc('\n', stdout);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
    // Output is buffered, so a full disk or closed pipe may only show at the flush; its failure
    // gives status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
