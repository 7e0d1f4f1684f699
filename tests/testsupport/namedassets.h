#pragma once

#include "catalog/catalog.h"

#include <QStringList>

// Every file a lesson names: its videos, its page images and recordings.
inline QStringList namedAssets(const Lesson &lesson)
{
    QStringList named;
    for (const LessonVideo &video : lesson.videos)
        named << video.asset;
    for (const LessonPage &page : lesson.pages) {
        named << page.image;
        for (const SoundHotspot &hotspot : page.soundHotspots)
            named << hotspot.audio;
    }
    return named;
}
