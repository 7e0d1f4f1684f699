/*
 * Splits a recording into consecutive Opus files by running ffmpeg once per piece, one after
 * another. Each piece is checked before its name joins the result, so on a failure that list is
 * exactly what has to be deleted again.
 */
#include "sound/readingpieces.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>

#include <algorithm>

namespace {

// Fixed notation with three decimals: 2.3 becomes "2.300", and a small value never turns into an
// exponent.
QString seconds(double value)
{
    return QString::number(value, 'f', 3);
}

} // namespace

ReadingPieces cutReading(const QString &reading, const std::vector<double> &cuts, const QString &outDir,
                         const QString &stem)
{
    ReadingPieces out;
    if (!std::is_sorted(cuts.begin(), cuts.end()) || std::any_of(cuts.begin(), cuts.end(), [](double at) { return at <= 0; })) {
        out.problem = QStringLiteral("the cut points must rise and lie inside the reading");
        return out;
    }
    const QDir dir(outDir);
    // Cuts at 2.3 and 5 give three pieces: start to 2.3, 2.3 to 5, and 5 to the end. The first has
    // no -ss and the last no -to, so no cuts at all gives one piece with the whole reading.
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const QString piece = dir.filePath(QStringLiteral("%1-%2.ogg").arg(stem).arg(i + 1));
        QStringList arguments{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                              QStringLiteral("error"),    QStringLiteral("-y"),           QStringLiteral("-i"),
                              QStringLiteral("file:") + reading};
        // Output options: exact to the sample, as the cuts were heard.
        if (i > 0)
            arguments << QStringLiteral("-ss") << seconds(cuts[i - 1]);
        if (i < cuts.size())
            arguments << QStringLiteral("-to") << seconds(cuts[i]);
        arguments << QStringLiteral("-vn") << QStringLiteral("-ac") << QStringLiteral("1") << QStringLiteral("-c:a")
                  << QStringLiteral("libopus") << QStringLiteral("-b:a") << QStringLiteral("24k")
                  << QStringLiteral("file:") + piece;
        QProcess ffmpeg;
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
        // A process that never started also fails here, as waitForFinished() returns false; it has
        // printed nothing, so the message falls back to errorString().
        const bool made = ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit
                          && ffmpeg.exitCode() == 0 && QFileInfo(piece).size() > 0;
        if (!made) {
            const QString said = QString::fromLocal8Bit(ffmpeg.readAll()).trimmed().section(u'\n', -1);
            out.problem = QStringLiteral("piece %1 could not be made: %2")
                              .arg(i + 1)
                              .arg(said.isEmpty() ? ffmpeg.errorString() : said);
            // The failed piece may be half written and is not in out.files yet, so it is removed
            // separately.
            QFile::remove(piece);
            for (const QString &file : std::as_const(out.files))
                QFile::remove(file);
            out.files.clear();
            return out;
        }
        out.files << piece;
    }
    return out;
}
