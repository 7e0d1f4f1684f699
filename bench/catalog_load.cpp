// How long loading a large catalog into the course model takes, next to the
// time simdjson needs just to walk the same text (every value read once).
//
// The catalog (about 50 MB) is generated in a temporary folder and read
// through the asset bundle once; neither figure includes reading the file,
// and both parse the same padded bytes in place, without copying, each
// with a parser of its own.

#include "assetbundle.h"
#include "catalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <simdjson.h>

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

namespace od = simdjson::ondemand;

constexpr int sectionCount = 10;
constexpr int lessonsPerSection = 20;
constexpr int pagesPerLesson = 10;
constexpr int hotspotsPerPage = 24;
constexpr int commandsPerOutline = 40;
constexpr int repetitions = 5;

class CatalogWriter
{
public:
    std::string write()
    {
        m_out.reserve(56u << 20);
        m_out += "{\"version\":1,\"sections\":[";
        for (int s = 0; s < sectionCount; ++s) {
            comma(s);
            m_out += "{\"id\":\"section-" + std::to_string(s) + "\",";
            m_out += "\"title\":" + localized("الوحدة", s) + ",\"description\":" + localized("وصف الوحدة", s);
            m_out += ",\"kind\":\"course\",\"level\":" + std::to_string(s % 3) + ",\"lessons\":[";
            for (int l = 0; l < lessonsPerSection; ++l) {
                comma(l);
                lesson(s * lessonsPerSection + l);
            }
            m_out += "]}";
        }
        m_out += "]}";
        return std::move(m_out);
    }

private:
    void comma(int index)
    {
        if (index > 0)
            m_out += ',';
    }

    static std::string localized(const char *arabic, int n)
    {
        const std::string number = std::to_string(n + 1);
        return std::string("{\"ar\":\"") + arabic + " " + number + "\",\"fr\":\"" + arabic + " (fr) " + number
               + "\",\"en\":\"" + arabic + " (en) " + number + "\"}";
    }

    void number(double value)
    {
        // Page coordinates with two decimals, as drawing tools export them.
        char buffer[32];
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
        for (int p = 0; p < pagesPerLesson; ++p) {
            comma(p);
            const std::string pageId = id + "-p" + std::to_string(p);
            m_out += "{\"id\":\"" + pageId + "\",\"title\":" + localized("الصفحة", p)
                     + ",\"width\":1240,\"height\":1754.5,\"image\":\"assets/pages/" + pageId + ".png\",\"hotspots\":[";
            for (int h = 0; h < hotspotsPerPage; ++h) {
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
            m_out += ",\"targetPageId\":\"" + id + "-p" + std::to_string((p + 1) % pagesPerLesson) + "\",\"hitPaths\":";
            outline(5);
            m_out += "}]}";
        }
        m_out += "]}";
    }

    std::string m_out;
    std::mt19937 m_random{20240601};
    std::uniform_real_distribution<double> m_coordinate{0.0, 1240.0};
};

// Reads every value of the document once, the least any reader must do.
struct Walker
{
    double numbers = 0;
    std::size_t characters = 0;

    void walk(od::value value)
    {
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

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir().mkpath(dir.filePath(QStringLiteral("assets")))) {
        std::fputs("cannot create a temporary folder\n", stderr);
        return 1;
    }
    {
        std::fputs("generating the catalog...\n", stderr);
        const std::string json = CatalogWriter().write();
        QFile file(dir.filePath(QStringLiteral("assets/catalog.json")));
        if (!file.open(QIODevice::WriteOnly) || file.write(json.data(), qint64(json.size())) != qint64(json.size())) {
            std::fputs("cannot write the catalog\n", stderr);
            return 1;
        }
        std::fprintf(stderr, "catalog: %.1f MB\n", double(json.size()) / 1e6);
    }

    AssetBundle bundle(dir.path());
    const QByteArray text = bundle.loadText(QStringLiteral("assets/catalog.json"));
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
            loads.push_back(millisecondsSince(start));
            if (round == 0)
                std::fprintf(stderr, "loaded %lld sections\n", qlonglong(catalog.sections().size()));
        }

        // A new parser, as each load has: its buffers are part of the cost.
        start = Clock::now();
        od::parser parser;
        Walker walker;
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
    std::printf("RESULT peak_rss_mb %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
