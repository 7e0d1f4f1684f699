#pragma once

// Bundles whose catalog paths try every way out of the bundle. Everything
// they aim at lies in one "outside" folder beside the bundle (the canaries),
// or is a device or a FIFO.

#include <QByteArray>
#include <QList>
#include <QString>

struct HostileLesson
{
    QString title;
    // JSON string contents, escapes included, as written in the catalog.
    QByteArray image;
    QByteArray audio;
    QByteArray video;
};

namespace HostileBundle {

// The lesson whose page, recording and video are ordinary bundle files.
inline const QString controlTitle = QStringLiteral("Control lesson");
inline const QString controlImage = QStringLiteral("assets/pages/page.png");
// The lesson whose one page holds crowdedHotspots hotspots.
inline const QString crowdedTitle = QStringLiteral("Crowded page");
inline constexpr int crowdedHotspots = 5000;

// Writes <dir>/outside (the canaries) and <dir>/bundle, whose catalog holds
// the control lesson, one lesson per hostile case, and the crowded page.
// Returns the hostile lessons; empty when the files could not be made.
QList<HostileLesson> writePathBundle(const QString &dir);

// A bundle beside the canaries whose catalog is the given text.
bool writeBundle(const QString &bundleRoot, const QByteArray &catalog);

// Catalog texts that stress the reader rather than the paths.
QByteArray deeplyNestedCatalog(int depth);
QByteArray hugeNumbersCatalog();
// A page whose image path is one string of about `bytes` bytes.
QByteArray hugeStringCatalog(qsizetype bytes);

} // namespace HostileBundle
