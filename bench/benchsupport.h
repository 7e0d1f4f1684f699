/*
 * Gives benchmark programs a steady clock, a median for their samples and a generator of test
 * recordings that runs ffmpeg and waits for it.
 */
#pragma once

// Small helpers every benchmark program shares.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <vector>

namespace Bench {

using Clock = std::chrono::steady_clock;

inline qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Sorts its own copy, so the caller's samples keep their order. The list must not be empty, as
// there is no middle to read. For 4, 1, 3, 2 the middle index is 2 and the result (2 + 3) / 2 =
// 2.5.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A one-second tone as a small Ogg Opus recording, made by ffmpeg.
inline bool makeTone(const QString &path, int frequency)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("sine=frequency=%1:duration=1").arg(frequency), "-ac", "1", "-c:a", "libopus",
                  "-b:a", "32k", path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

} // namespace Bench
