// Time from AudioPlayer::play() to the completion that says the recording
// has started, over plays that alternate between two generated recordings
// on one warm player. Needs ffmpeg on PATH.

#include "catalog/assetbundle.h"
#include "media/audioplayer.h"
#include "benchsupport.h"
#include "media/mediaengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using Bench::Clock;
using Bench::median;
using Bench::makeTone;

namespace {

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (const QString problem = MediaEngine::initialize(); !problem.isEmpty()) {
        std::fprintf(stderr, "media engine: %s\n", qPrintable(problem));
        return 1;
    }
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir().mkpath(dir.filePath("assets/sounds"))
        || !makeTone(dir.filePath("assets/sounds/a.ogg"), 440) || !makeTone(dir.filePath("assets/sounds/b.ogg"), 660)) {
        std::fprintf(stderr, "could not generate the recordings (is ffmpeg installed?)\n");
        return 1;
    }

    AudioPlayer player(std::make_shared<const AssetBundle>(dir.path()));
    if (!player.isValid()) {
        std::fprintf(stderr, "mpv could not be set up\n");
        return 1;
    }
    constexpr int plays = 30;
    std::vector<double> startMs;
    for (int i = 0; i < plays + 1; ++i) {
        bool done = false;
        bool started = false;
        // A plain event loop that the completion quits: a polling wait
        // would add its sleeps to every figure.
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        const Clock::time_point begin = Clock::now();
        player.play(i % 2 ? QStringLiteral("sounds/b.ogg") : QStringLiteral("sounds/a.ogg"),
                    [&](AudioPlayer::Outcome outcome) {
                        started = outcome == AudioPlayer::Outcome::Started;
                        done = true;
                        loop.quit();
                    });
        if (!done)
            loop.exec();
        if (!done || !started) {
            std::fprintf(stderr, "play %d did not start\n", i);
            return 1;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        // The first play also opens the audio output: not a warm start.
        if (i > 0)
            startMs.push_back(ms);
        std::fprintf(stderr, "play %d: %.1f ms\n", i, ms);
    }
    std::printf("RESULT audio_start_ms_median %.1f ms\n", median(startMs));
    return 0;
}
