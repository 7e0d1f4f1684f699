// How long loading a large catalog into the course model takes, next to the
// time simdjson needs just to walk the same text (every value read once),
// and how much resident memory a loaded curriculum keeps.
//
// The timed catalog (about 56 MB) is generated in a temporary folder and
// read through the asset bundle once; neither time includes reading the
// file, and both parse the same padded bytes in place, without copying,
// each with a parser of its own.
//
// The memory figures come from a 300-lesson curriculum (about 43 MB, most of
// it outlines) loaded as the application loads it: through the bundle, on a
// worker thread, the bundle kept for the run. Each measurement runs in a
// child process of its own, so that nothing freed earlier is counted.

#include "catalog/assetbundle.h"
#include "benchsupport.h"
#include "catalog/catalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <simdjson.h>

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using Bench::Clock;
using Bench::median;

namespace {

namespace od = simdjson::ondemand;

// The counts multiply: timedShape gives 10 * 20 * 10 * 24 = 48,000 hotspots and curriculumShape 50
// * 6 * 10 * 12 = 36,000, each with an outline of commandsPerOutline commands.
struct Shape
{
    int sections;
    int lessonsPerSection;
    int pagesPerLesson;
    int hotspotsPerPage;
};

// About 56 MB, for the times.
constexpr Shape timedShape{10, 20, 10, 24};
// About 43 MB: 300 lessons in 50 sections, for the memory figures.
constexpr Shape curriculumShape{50, 6, 10, 12};
constexpr int commandsPerOutline = 40;
constexpr int repetitions = 5;
constexpr int residentRuns = 3;

// Builds the JSON by appending to one string. The random generator has a fixed seed, so the same
// shape gives the same text on each run with the same standard library. write() moves the string
// out, so an instance serves for one call.
class CatalogWriter
{
public:
    explicit CatalogWriter(Shape shape) : m_shape(shape) {}

    std::string write()
    {
        // Reserves 58,720,256 bytes at once, which saves copying the text again and again as it
        // grows.
        m_out.reserve(56u << 20);
        m_out += "{\"version\":1,\"sections\":[";
        for (int s = 0; s < m_shape.sections; ++s) {
            comma(s);
            m_out += "{\"id\":\"section-" + std::to_string(s) + "\",";
            m_out += "\"title\":" + localized("الوحدة", s) + ",\"description\":" + localized("وصف الوحدة", s);
            m_out += ",\"kind\":\"course\",\"level\":" + std::to_string(s % 3) + ",\"lessons\":[";
            for (int l = 0; l < m_shape.lessonsPerSection; ++l) {
                comma(l);
                // Numbers the lessons across sections, so that their ids stay unique: with 20
                // lessons per section, lesson 3 of section 2 becomes 2 * 20 + 3 = 43.
                lesson(s * m_shape.lessonsPerSection + l);
            }
            m_out += "]}";
        }
        m_out += "]}";
        // m_out is a member, so a plain return would copy the whole text.
        return std::move(m_out);
    }

private:
    void comma(int index)
    {
        // The separator goes before each element but the first, since JSON allows no comma after
        // the last one.
        if (index > 0)
            m_out += ',';
    }

    static std::string localized(const char *arabic, int n)
    {
        // n counts from 0, the shown number from 1. The text goes in without escaping, so it must
        // hold no quote or backslash.
        const std::string number = std::to_string(n + 1);
        return std::string("{\"ar\":\"") + arabic + " " + number + "\",\"fr\":\"" + arabic + " (fr) " + number
               + "\",\"en\":\"" + arabic + " (en) " + number + "\"}";
    }

    void number(double value)
    {
        // Page coordinates with two decimals, as drawing tools export them.
        char buffer[32];
        // to_chars writes the shortest text that reads back as the same double, with a point in
        // any locale: 12.3456 becomes 1234.56, is rounded to 1235 and prints as 12.35. It adds no
        // terminator, so result.ptr marks the end.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::round(value * 100) / 100);
        m_out.append(buffer, result.ptr);
    }

    void point()
    {
        number(m_coordinate(m_random));
        m_out += ',';
        number(m_coordinate(m_random));
    }

    void outline(int commands)
    {
        m_out += "[{\"fillRule\":\"evenOdd\",\"commands\":[[\"M\",";
        point();
        m_out += ']';
        // Between the opening M and the closing Z come commands - 2 steps. With 40 commands c runs
        // from 1 to 38: the 12 multiples of three are curves with two points, the other 26 are
        // lines with one.
        for (int c = 1; c < commands - 1; ++c) {
            if (c % 3 == 0) {
                m_out += ",[\"Q\",";
                point();
                m_out += ',';
                point();
            } else {
                m_out += ",[\"L\",";
                point();
            }
            m_out += ']';
        }
        m_out += ",[\"Z\"]]}]";
    }

    void rectangle()
    {
        // Writes four members without braces, so that the caller can put them among others in its
        // own object. Dividing by ten keeps width and height at 124 or less.
        m_out += "\"x\":";
        number(m_coordinate(m_random));
        m_out += ",\"y\":";
        number(m_coordinate(m_random));
        m_out += ",\"width\":";
        number(m_coordinate(m_random) / 10);
        m_out += ",\"height\":";
        number(m_coordinate(m_random) / 10);
    }

    void lesson(int n)
    {
        // The ids of videos, pages and hotspots all start with this id, which makes them unique in
        // the whole catalog as long as n is.
        const std::string id = "lesson-" + std::to_string(n);
        m_out += "{\"id\":\"" + id + "\",\"title\":" + localized("الدرس", n) + ",\"summary\":"
                 + localized("ملخص الدرس: حروف وكلمات", n) + ",\"sourceUrl\":\"https://www.tarvela.example/"
                 + id + "\",\"videos\":[";
        for (int v = 0; v < 2; ++v) {
            comma(v);
            m_out += "{\"id\":\"" + id + "-v" + std::to_string(v) + "\",\"title\":" + localized("فيديو", v)
                     + ",\"asset\":\"assets/videos/" + id + "-" + std::to_string(v) + ".mp4\"}";
        }
        m_out += "],\"pages\":[";
        for (int p = 0; p < m_shape.pagesPerLesson; ++p) {
            comma(p);
            const std::string pageId = id + "-p" + std::to_string(p);
            m_out += "{\"id\":\"" + pageId + "\",\"title\":" + localized("الصفحة", p)
                     + ",\"width\":1240,\"height\":1754.5,\"image\":\"assets/pages/" + pageId + ".png\",\"hotspots\":[";
            for (int h = 0; h < m_shape.hotspotsPerPage; ++h) {
                comma(h);
                m_out += "{\"id\":\"" + pageId + "-h" + std::to_string(h) + "\",";
                rectangle();
                m_out += ",\"audio\":\"assets/sounds/" + pageId + "-" + std::to_string(h) + ".mp3\",\"label\":\"كلمة "
                         + std::to_string(h) + "\",\"hitPaths\":";
                outline(commandsPerOutline);
                m_out += '}';
            }
            m_out += "],\"navigationHotspots\":[{";
            rectangle();
            // Leads each page to the next and the last back to the first, so that the target
            // always exists: with 10 pages, page 9 gives (9 + 1) % 10 = 0.
            m_out += ",\"targetPageId\":\"" + id + "-p" + std::to_string((p + 1) % m_shape.pagesPerLesson) + "\",\"hitPaths\":";
            outline(5);
            m_out += "}]}";
        }
        m_out += "]}";
    }

    Shape m_shape;
    std::string m_out;
    std::mt19937 m_random{20240601};
    std::uniform_real_distribution<double> m_coordinate{0.0, 1240.0};
};

// Reads every value of the document once, the least any reader must do.
struct Walker
{
    // Both totals depend on the values read and are printed later, so the reads cannot be
    // optimised away.
    double numbers = 0;
    std::size_t characters = 0;

    void walk(od::value value)
    {
        // On-demand parsing decodes a value when it is asked for, so each branch has to fetch its
        // value for the walk to count as reading. value() throws on malformed JSON, and nothing
        // here catches that. The recursion goes as deep as the document is nested.
        switch (value.type().value()) {
        case od::json_type::object:
            for (auto field : value.get_object()) {
                characters += field.unescaped_key().value().size();
                walk(field.value());
            }
            break;
        case od::json_type::array:
            for (auto element : value.get_array())
                walk(element.value());
            break;
        case od::json_type::string:
            characters += value.get_string().value().size();
            break;
        case od::json_type::number:
            numbers += value.get_double().value();
            break;
        case od::json_type::boolean:
            characters += value.get_bool().value();
            break;
        case od::json_type::null:
            characters += value.is_null().value();
            break;
        }
    }
};

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Resident set size now, in MB.
double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The first two numbers in statm are the total and the resident size, in pages: 25,600
    // resident pages of 4,096 bytes make 100 MB. If the file cannot be read, both stay 0.
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool writeCatalog(const QTemporaryDir &dir, Shape shape)
{
    if (!dir.isValid() || !QDir().mkpath(dir.filePath(QStringLiteral("assets")))) {
        std::fputs("cannot create a temporary folder\n", stderr);
        return false;
    }
    std::fputs("generating a catalog...\n", stderr);
    const std::string json = CatalogWriter(shape).write();
    QFile file(dir.filePath(QStringLiteral("assets/catalog.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(json.data(), qint64(json.size())) != qint64(json.size())) {
        std::fputs("cannot write the catalog\n", stderr);
        return false;
    }
    std::fprintf(stderr, "catalog: %.1f MB\n", double(json.size()) / 1e6);
    return true;
}

// In a child: the resident size before and after loading the catalog of
// bundleRoot as the application does.
int measureResident(const QString &bundleRoot)
{
    const auto bundle = std::make_shared<AssetBundle>(bundleRoot);
    const double before = residentMb();
    std::shared_ptr<const Catalog> catalog;
    // The thread is joined at once, so the second figure is taken after the worker has ended, with
    // the bundle and the catalog still alive.
    std::thread([&] { catalog = std::make_shared<const Catalog>(Catalog::load(*bundle)); }).join();
    // The parent splits this line at its space and expects exactly two figures, so nothing else
    // may go to standard output in this mode.
    std::printf("%.1f %.1f\n", before, residentMb());
    // An empty catalog makes the child exit with 1, which the parent takes as a failed
    // measurement.
    return catalog->sections().isEmpty() ? 1 : 0;
}

} // namespace

// With --resident and a folder the program is a child that measures memory. Otherwise it is the
// parent, which first runs those children and then times load and walk in its own process.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"--resident")
        return measureResident(args[2]);

    std::vector<double> resident, catalogResident;
    {
        // The inner scope removes the curriculum's folder once the last child has finished with
        // it.
        QTemporaryDir curriculum;
        if (!writeCatalog(curriculum, curriculumShape))
            return 1;
        for (int run = 0; run < residentRuns; ++run) {
            QProcess child;
            // The child's messages pass straight to the parent's error stream, while its standard
            // output stays in the pipe to be parsed.
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--resident"), curriculum.path()});
            if (!child.waitForFinished(600000) || child.exitCode() != 0) {
                std::fputs("the memory measurement failed\n", stderr);
                return 1;
            }
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
            if (figures.size() != 2)
                return 1;
            resident.push_back(figures[1].toDouble());
            // A child's line "30.0 150.0" gives 150 MB resident, of which 150 - 30 = 120 MB came
            // with the load.
            catalogResident.push_back(figures[1].toDouble() - figures[0].toDouble());
            std::fprintf(stderr, "resident with the curriculum loaded: %.1f MB (%.1f MB of it since the load)\n",
                         resident.back(), catalogResident.back());
        }
    }

    QTemporaryDir dir;
    if (!writeCatalog(dir, timedShape))
        return 1;

    AssetBundle bundle(dir.path());
    const QByteArray text = bundle.loadText(QStringLiteral("assets/catalog.json"));
    // A view, not a copy, so text must stay alive and unchanged while it is used. The capacity
    // tells simdjson how far it may read past the end: size 1000 with capacity 1064 leaves 64
    // bytes of padding.
    const simdjson::padded_string_view padded(text.constData(), size_t(text.size()), size_t(text.capacity()));
    if (padded.padding() < simdjson::SIMDJSON_PADDING) {
        std::fputs("the bundle gave no padding\n", stderr);
        return 1;
    }

    std::vector<double> loads, walks;
    for (int round = 0; round < repetitions; ++round) {
        Clock::time_point start = Clock::now();
        {
            const Catalog catalog = Catalog::fromJsonText(text);
            // The time is taken before the closing brace, so destroying the catalog is not
            // counted, and its memory is free again before the walk starts.
            loads.push_back(millisecondsSince(start));
            if (round == 0)
                std::fprintf(stderr, "loaded %lld sections\n", qlonglong(catalog.sections().size()));
        }

        // A new parser, as each load has: its buffers are part of the cost.
        start = Clock::now();
        od::parser parser;
        Walker walker;
        // The document points into the parser's buffers, so the parser is declared first and
        // outlives it. Both are released after the time has been taken.
        od::document document = parser.iterate(padded);
        walker.walk(document.get_value());
        walks.push_back(millisecondsSince(start));
        std::fprintf(stderr, "round %d: load %.1f ms, walk %.1f ms (checksum %.0f %zu)\n", round + 1, loads.back(),
                     walks.back(), walker.numbers, walker.characters);
    }

    // For context only: a parser whose buffers are already in memory, which
    // no single load can have.
    std::vector<double> warmWalks;
    od::parser warmParser;
    // Runs one round more than repetitions: round 0 grows the parser's buffers and is left out,
    // which leaves five samples.
    for (int round = 0; round <= repetitions; ++round) {
        const Clock::time_point start = Clock::now();
        Walker walker;
        od::document document = warmParser.iterate(padded);
        walker.walk(document.get_value());
        if (round > 0)
            warmWalks.push_back(millisecondsSince(start));
    }
    std::fprintf(stderr, "walk with a warm parser: %.1f ms (median)\n", median(warmWalks));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double load = median(loads);
    const double walk = median(walks);
    std::printf("RESULT load_ms %.1f ms\n", load);
    std::printf("RESULT walk_ms %.1f ms\n", walk);
    std::printf("RESULT load_over_walk %.2f x\n", load / walk);
    // On Linux ru_maxrss is in kilobytes. It is the peak of this process, including the generating
    // of both catalogs, but not of the children.
    std::printf("RESULT peak_rss_mb %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    std::printf("RESULT resident_mb %.1f MB\n", median(resident));
    std::printf("RESULT catalog_resident_mb %.1f MB\n", median(catalogResident));
    return 0;
}
