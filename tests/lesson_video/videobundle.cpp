/*
 * Builds a temporary folder of test videos by running ffmpeg, then cuts and overwrites copies of
 * one good encode to get the broken ones. make() works step by step and returns the text of the
 * first problem it meets. The bundle object is created last, so bundle() stays null until the
 * files are on disk.
 */
#include "videobundle.h"

#include "catalog/assetbundle.h"
#include "media/mediaengine.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

QString VideoBundle::makeVideo(const QString &path, const QString &size, const QString &seconds)
{
    QProcess ffmpeg;
    // Both lavfi sources run without end, so -t alone decides the length.
    ffmpeg.start(u"ffmpeg"_s, {u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s,
                               u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=%1:rate=25"_s.arg(size),
                               u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440"_s, u"-t"_s, seconds,
                               u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-pix_fmt"_s, u"yuv420p"_s,
                               u"-c:a"_s, u"aac"_s, u"-shortest"_s, m_dir.filePath(path)});
    // waitForFinished() is also false when ffmpeg could not be started. Its error output is empty
    // then, but the prefix keeps the returned text from reading as success.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return u"ffmpeg: "_s + QString::fromLocal8Bit(ffmpeg.readAllStandardError());
    return {};
}

QString VideoBundle::make()
{
    if (const QString problem = MediaEngine::initialize(); !problem.isEmpty())
        return u"media engine: "_s + problem;
    if (!QDir(m_dir.path()).mkpath(u"assets/videos"_s))
        return u"cannot make the bundle's folders"_s;
    for (const auto &[name, size] : {std::pair{u"square.mp4"_s, u"640x480"_s}, std::pair{u"wide.mp4"_s, u"640x360"_s}}) {
        if (const QString problem = makeVideo(u"assets/videos/"_s + name, size, u"12"_s); !problem.isEmpty())
            return problem;
    }
    // As short as the demo's slide videos.
    if (const QString problem = makeVideo(u"assets/videos/short.mp4"_s, u"320x180"_s, u"4.5"_s); !problem.isEmpty())
        return problem;
    QFile good(path(u"assets/videos/square.mp4"_s));
    if (!good.open(QIODevice::ReadOnly))
        return u"cannot read back the video"_s;
    const QByteArray bytes = good.readAll();
    const auto write = [this](const QString &name, const QByteArray &content) {
        QFile file(path(u"assets/videos/"_s + name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    // Overwriting keeps the file's length, since the tail resumes at offset 4096. The cut is by
    // bytes, not time: 100,000 bytes would leave 40,000.
    if (!write(u"corrupt.mp4"_s, QByteArray(4096, '\x5a') + bytes.mid(4096))
        || !write(u"truncated.mp4"_s, bytes.left(bytes.size() * 2 / 5)) || !write(u"text.mp4"_s, "this is not a video"))
        return u"cannot write the broken videos"_s;
    m_bundle = std::make_shared<AssetBundle>(m_dir.path());
    return {};
}
