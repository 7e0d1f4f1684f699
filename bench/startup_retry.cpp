// Peak memory and time of quick retries on a large catalog that fails at its
// very end, next to a single retry: a retry supersedes the attempt that
// runs, whose parse stops and frees its memory before the next begins.
//
// Each case runs in a child process of its own, so that each peak is its own.

#include "catalog/assetbundle.h"
#include "benchsupport.h"
#include "catalog/catalog.h"
#include "progress/learningprogress.h"
#include "app/startup/tarvelaappstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

using Bench::Clock;

namespace {

// About 80 MB: lessons with outlined pages; the last command is not one.
std::string failingCatalog()
{
    std::string out;
    // Reserved once so the text doesn't regrow and copy itself: 20 x 20 x 8 x 20 = 64,000 hotspots
    // of about 1.3 KB each come to some 85 million bytes, under the 88 million reserved here.
    out.reserve(84u << 20);
    out += "{\"sections\":[";
    constexpr int sections = 20, lessons = 20, pages = 8, hotspots = 20, commands = 40;
    for (int s = 0; s < sections; ++s) {
        out += s ? ",{" : "{";
        out += "\"id\":\"s" + std::to_string(s) + "\",\"title\":{\"ar\":\"قسم\",\"en\":\"Section\"},\"lessons\":[";
        for (int l = 0; l < lessons; ++l) {
            out += l ? ",{" : "{";
            // Lesson numbers run on across sections (section 1 starts at l20), while page and
            // hotspot ids repeat.
            out += "\"id\":\"l" + std::to_string(s * lessons + l) + "\",\"title\":\"درس\",\"pages\":[";
            for (int p = 0; p < pages; ++p) {
                out += p ? ",{" : "{";
                out += "\"id\":\"p\",\"width\":800,\"height\":1100,\"image\":\"assets/pages/p.png\",\"hotspots\":[";
                for (int h = 0; h < hotspots; ++h) {
                    out += h ? ",{" : "{";
                    out += "\"id\":\"h\",\"x\":10.5,\"y\":20.25,\"width\":40,\"height\":30,\"audio\":\"assets/sounds/a.ogg\","
                           "\"hitPaths\":[{\"fillRule\":\"nonZero\",\"commands\":[[\"M\",12.5,40.125]";
                    for (int c = 1; c < commands; ++c)
                        out += ",[\"Q\",20.75,30.5,28.25,41.875]";
                    // True for a single hotspot, at s = 19, l = 19, p = 7, h = 19. Its path ends
                    // in a "C" with two numbers instead of "Z"; the brackets still balance, so the
                    // text stays well-formed JSON and the failure has to come from reading the
                    // command.
                    const bool last = s == sections - 1 && l == lessons - 1 && p == pages - 1 && h == hotspots - 1;
                    out += last ? ",[\"C\",1,2]]}]}" : ",[\"Z\"]]}]}";
                }
                out += "]}";
            }
            out += "]}";
        }
        out += "]}";
    }
    out += "]}";
    return out;
}

int runAttempts(const QString &bundleRoot, int retries)
{
    auto bundle = std::make_shared<AssetBundle>(bundleRoot);
    QTemporaryDir config;
    // The loader shares ownership of the bundle but holds config by reference, so config is
    // declared before state and outlives it. The stop token is handed on to the parse, which is
    // how a superseded attempt can end early.
    TarvelaAppState::setDefaultLoaders(
        [bundle](std::stop_token stop) { return std::make_shared<const Catalog>(Catalog::load(*bundle, stop)); },
        [&config] { return LearningProgress::load(config.filePath(QStringLiteral("Tarvela.ini"))); });
    TarvelaAppState state;
    // Has no time limit of its own: if the catalog ever loaded, this would spin until the parent's
    // ten-minute wait ran out.
    const auto waitForFailure = [&] {
        while (state.status() != TarvelaAppState::Status::Failed)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    state.componentComplete();
    waitForFailure();
    // The first failure is left out of the time, but not out of the peak, which covers the whole
    // life of the process.
    const Clock::time_point start = Clock::now();
    // No events are processed between these calls. The wait below relies on retry() leaving Failed
    // before it returns; otherwise it would end at once and time nothing.
    for (int i = 0; i < retries; ++i)
        state.retry();
    waitForFailure();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so 204800 prints as 200.0. The parent splits this line
    // at the space, so nothing else may go to stdout.
    std::printf("%.1f %.1f\n", double(usage.ru_maxrss) / 1024.0, ms);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"--child")
        return runAttempts(args[2], args[3].toInt());

    QTemporaryDir dir;
    if (!dir.isValid() || !QDir().mkpath(dir.filePath(QStringLiteral("assets"))))
        return 1;
    {
        // The block closes the file, flushing it, and frees the text before a child starts.
        std::fputs("generating the catalog...\n", stderr);
        const std::string json = failingCatalog();
        QFile file(dir.filePath(QStringLiteral("assets/catalog.json")));
        if (!file.open(QIODevice::WriteOnly) || file.write(json.data(), qint64(json.size())) != qint64(json.size()))
            return 1;
        std::fprintf(stderr, "catalog: %.1f MB\n", double(json.size()) / 1e6);
    }
    double peak[2] = {}, time[2] = {};
    const int retries[2] = {1, 6};
    for (int i = 0; i < 2; ++i) {
        QProcess child;
        // Progress and errors pass through to the terminal; stdout stays piped for the two
        // figures.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), dir.path(), QString::number(retries[i])});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            return 1;
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 2)
            return 1;
        peak[i] = figures[0].toDouble();
        time[i] = figures[1].toDouble();
        std::fprintf(stderr, "%d retries: peak %.1f MB, %.0f ms\n", retries[i], peak[i], time[i]);
    }
    std::printf("RESULT peak_rss_mb_one_retry %.1f MB\n", peak[0]);
    std::printf("RESULT peak_rss_mb_six_retries %.1f MB\n", peak[1]);
    // Near 1 when superseded attempts free their memory in time: 210 MB over 200 MB gives 1.05.
    // Attempts that pile up push it higher.
    std::printf("RESULT peak_ratio %.2f x\n", peak[1] / peak[0]);
    std::printf("RESULT retry_ms_one %.0f ms\n", time[0]);
    std::printf("RESULT retry_ms_six %.0f ms\n", time[1]);
    return 0;
}
