#pragma once

// An asset bundle of small videos made here by ffmpeg: 12 s of test
// pattern and tone at 640x480 (square.mp4) and 640x360 (wide.mp4), 4.5 s
// at 320x180 (short.mp4), and the
// broken ones: corrupt.mp4 (its first 4 KiB overwritten), truncated.mp4
// (two fifths of it) and text.mp4 (not a video at all).

#include <QString>
#include <QTemporaryDir>

#include <memory>

class AssetBundle;

class VideoBundle
{
public:
    // An empty text when all went well; also starts the media engine.
    QString make();
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    std::shared_ptr<const AssetBundle> bundle() const { return m_bundle; }

private:
    QString makeVideo(const QString &path, const QString &size, const QString &seconds);

    QTemporaryDir m_dir;
    std::shared_ptr<const AssetBundle> m_bundle;
};
