#pragma once

#include <QString>

#include <algorithm>
#include <limits>
#include <optional>

// The rules of the lesson video view that need no player.
namespace VideoRules {

// A catalog path the video player may open: under "assets/videos/",
// ending in ".mp4", with no ".." anywhere (all case-sensitive). Anything
// else is refused before the player hears of it.
inline bool isBundledVideo(const QString &assetPath)
{
    return assetPath.startsWith(u"assets/videos/") && !assetPath.contains(u"..") && assetPath.endsWith(u".mp4");
}

// The frame's height for its width: the video's proportions, at most 0.72
// of the height the view is seen in, and no more than the room left below
// the frame's top there (so that the frame and its controls show whole),
// though never squeezed under minFrameHeight by that room.
inline constexpr double minFrameHeight = 180;
inline double frameHeight(double width, double aspectRatio, double visibleHeight,
                          double room = std::numeric_limits<double>::infinity())
{
    const double natural = std::min(width / aspectRatio, 0.72 * visibleHeight);
    return std::min(natural, std::max(room, std::min(natural, minFrameHeight)));
}

inline constexpr double defaultAspectRatio = 16.0 / 9.0;

} // namespace VideoRules
