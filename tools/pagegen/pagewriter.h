#pragma once

// The generator's output: the page object for a lesson's "pages" list, and
// the page's assets written into the bundle all at once.

#include <QByteArray>
#include <QString>

struct PageDescription;
struct PageItem;
struct PageLayout;

// Bundle-relative paths of the page image and of an item's recording.
QString pageImageAssetPath(const PageDescription &description);
QString recordingAssetPath(const PageDescription &description, const PageItem &item);

// The page object as catalog JSON, ending in a newline.
QByteArray pageObjectJson(const PageDescription &description, const PageLayout &layout);

// Paints the image and makes or copies the recordings in a temporary folder
// inside bundleDir (made if missing), then moves them under
// bundleDir/assets. On failure nothing is left in bundleDir; it is removed
// again if this call made it. Throws PageGenError.
void writePageAssets(const PageDescription &description, const PageLayout &layout, const QString &bundleDir);
