#pragma once

#include <QString>

#include <algorithm>
#include <optional>

// The rules of the lesson video view that need no player.
namespace VideoRules {

// The media a bundled video opens as: "asset:///" + its path, for a path
// under "assets/videos/", ending in ".mp4", with no ".." anywhere (all
// case-sensitive). Anything else is refused before the player hears of it.
inline std::optional<QString> mediaUri(const QString &assetPath)
{
    if (!assetPath.startsWith(u"assets/videos/") || assetPath.contains(u"..") || !assetPath.endsWith(u".mp4"))
        return std::nullopt;
    return QStringLiteral("asset:///") + assetPath;
}

// The frame's height for its width: the video's proportions, at most 0.72
// of the window's height.
inline double frameHeight(double width, double aspectRatio, double windowHeight)
{
    return std::min(width / aspectRatio, 0.72 * windowHeight);
}

inline constexpr double defaultAspectRatio = 16.0 / 9.0;

} // namespace VideoRules
