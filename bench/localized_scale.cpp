// Loading time against the number of entries of one localized text: with
// repeated keys found through a hash, doubling the entries should at most
// double the time (it took 20 s for 80,000 entries when they were scanned).

#include "benchsupport.h"
#include "catalog/catalog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using Bench::Clock;

namespace {

QByteArray catalogWithEntries(int entries)
{
    QByteArray json = R"({"sections":[{"id":"s","title":{)";
    for (int i = 0; i < entries; ++i)
        json += (i ? ",\"" : "\"") + QByteArray::number(i) + "\":\"text " + QByteArray::number(i) + '"';
    json += "}}]}";
    return json;
}

double medianLoadMs(int entries)
{
    const QByteArray json = catalogWithEntries(entries);
    std::vector<double> times;
    for (int round = 0; round < 7; ++round) {
        const Clock::time_point start = Clock::now();
        const Catalog catalog = Catalog::fromJsonText(json);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (catalog.sections().first().title.texts().size() != entries)
            std::fputs("wrong entry count\n", stderr);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    const double small = medianLoadMs(20000);
    const double large = medianLoadMs(40000);
    const double huge = medianLoadMs(80000);
    std::printf("RESULT load_ms_20000 %.2f ms\n", small);
    std::printf("RESULT load_ms_40000 %.2f ms\n", large);
    std::printf("RESULT load_ms_80000 %.2f ms\n", huge);
    std::printf("RESULT doubling_ratio %.2f x\n", large / small);
    return 0;
}
