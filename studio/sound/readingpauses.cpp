/*
 * Finds where a recording can be cut by running ffmpeg's silence detection and reading its text
 * report. findPauses runs the process and rejects failures, pausesInReport turns the report into
 * pauses and a length, and cutsBetween reduces those to cut points. The two parsing steps start no
 * process, so they work on any report text.
 */
#include "sound/readingpauses.h"

#include <QProcess>
#include <QRegularExpression>

std::vector<Pause> pausesInReport(const QString &report, double *duration)
{
    // The length decoded (the summary's "time="), else the container's
    // "Duration:", which for MP3 counts the encoder's padding too.
    static const QRegularExpression length(QStringLiteral("(?:Duration: |time=)(\\d+):(\\d\\d):(\\d\\d(?:\\.\\d+)?)"));
    static const QRegularExpression marks(QStringLiteral("silence_(start|end): (-?\\d+(?:\\.\\d+)?(?:e-?\\d+)?)"));
    double total = 0;
    // Each match overwrites the last, so the summary's "time=", printed at the end, wins over the
    // earlier "Duration:". "00:01:02.50" gives 0 + 60 + 2.5 = 62.5 seconds.
    for (auto it = length.globalMatch(report); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        total = found.captured(1).toDouble() * 3600 + found.captured(2).toDouble() * 60 + found.captured(3).toDouble();
    }
    if (duration)
        *duration = total;
    std::vector<Pause> pauses;
    bool open = false;
    for (auto it = marks.globalMatch(report); it.hasNext();) {
        const QRegularExpressionMatch mark = it.next();
        // A silence at the very beginning can be reported with a slightly negative start, so it is
        // clamped to 0.
        const double at = std::max(0.0, mark.captured(2).toDouble());
        if (mark.captured(1) == QLatin1String("start")) {
            pauses.push_back({at, at});
            open = true;
        } else if (open) {
            // Start and end arrive as separate marks; an end with no open start is ignored, which
            // keeps back() from being called on an empty list.
            pauses.back().end = at;
            open = false;
        }
    }
    if (open)
        pauses.back().end = std::max(pauses.back().start, total);
    return pauses;
}

std::vector<double> cutsBetween(const std::vector<Pause> &pauses, double duration)
{
    // Within this of either end, a pause is the quiet around the reading.
    constexpr double edge = 0.02;
    std::vector<double> cuts;
    for (const Pause &pause : pauses) {
        // With a duration of 10, pauses 0 to 0.4, 2 to 2.6 and 9.5 to 10 leave one cut, at 2.3. A
        // duration of 0 means unknown and switches off the test at the end.
        if (pause.start <= edge || (duration > 0 && pause.end >= duration - edge))
            continue;
        cuts.push_back((pause.start + pause.end) / 2);
    }
    return cuts;
}

ReadingPauses findPauses(const QString &file, double minPauseSeconds, double thresholdDb)
{
    ReadingPauses out;
    QProcess ffmpeg;
    // The report comes on standard error; merging the channels lets readAll() below return it.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // "-i" then the file as one argument: no shell, and a name starting
    // with '-' is still a file.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-nostats"),
                  QStringLiteral("-i"), QStringLiteral("file:") + file, QStringLiteral("-vn"), QStringLiteral("-af"),
                  QStringLiteral("silencedetect=noise=%1dB:d=%2").arg(thresholdDb).arg(minPauseSeconds),
                  QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    if (!ffmpeg.waitForStarted(10000)) {
        out.problem = QStringLiteral("ffmpeg could not be started: %1").arg(ffmpeg.errorString());
        return out;
    }
    ffmpeg.waitForFinished(120000);
    const QString report = QString::fromLocal8Bit(ffmpeg.readAll());
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        // ffmpeg's last line says why (no such file, not a media file).
        const QStringList lines = report.trimmed().split(u'\n');
        out.problem = QStringLiteral("not a recording: %1").arg(lines.isEmpty() ? QString() : lines.last().trimmed());
        return out;
    }
    if (!report.contains(QRegularExpression(QStringLiteral("Stream #\\d+:\\d+.*: Audio")))) {
        out.problem = QStringLiteral("not a recording: the file has no sound");
        return out;
    }
    // This call fills out.duration, which cutsBetween needs next.
    const std::vector<Pause> pauses = pausesInReport(report, &out.duration);
    out.cuts = cutsBetween(pauses, out.duration);
    return out;
}
