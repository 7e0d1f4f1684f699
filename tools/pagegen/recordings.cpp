/*
 * Produces sound files by running external programs or by copying. Speech goes through two steps,
 * text to WAV and WAV to Opus, and each must succeed before the next. Failures surface as a
 * PageGenError that begins with the given place.
 */
#include "pagegen/recordings.h"

#include "pagegen/pagegenerror.h"

#include <QFile>
#include <QProcess>

namespace {

// Waits for the program and accepts only a normal exit with code 0. A run of more than 120000 ms,
// two minutes, counts as failed. Arguments are passed as a list, without a shell, so they need no
// quoting.
void run(const QString &program, const QStringList &arguments, const QString &place)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw PageGenError(place + QStringLiteral(": cannot start %1; is it installed?").arg(program));
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        const QString detail = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        throw PageGenError(place + QStringLiteral(": %1 failed%2").arg(program, detail.isEmpty() ? QString() : ": " + detail));
    }
}

} // namespace

void makeSpokenRecording(const QString &text, const QString &workDir, const QString &out, const QString &place)
{
    const QString wav = workDir + QStringLiteral("/speech.wav");
    // After "--", text that begins with a dash is not taken for an option.
    run(QStringLiteral("espeak-ng"), {"-v", "ar", "-s", "120", "-w", wav, "--", text}, place);
    // A short lead-in and tail, so the first sound is not clipped by the
    // player's start. Bit-exact flags keep the file the same on every run.
    run(QStringLiteral("ffmpeg"),
        {"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", wav, "-af", "adelay=120,apad=pad_dur=0.15",
         "-ac", "1", "-c:a", "libopus", "-b:a", "32k", "-application", "voip", "-map_metadata", "-1", "-fflags",
         "+bitexact", "-flags:a", "+bitexact", "-f", "ogg", out},
        place);
    QFile::remove(wav);
}

void copyRecording(const QString &source, const QString &out, const QString &place)
{
    // QFile::copy refuses to overwrite, so an earlier file has to go first.
    QFile::remove(out);
    if (!QFile::copy(source, out))
        throw PageGenError(place + QStringLiteral(": cannot copy the recording %1").arg(source));
}
