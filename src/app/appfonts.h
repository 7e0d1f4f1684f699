#pragma once

#include <QString>

// Registers the fonts of the bundle and makes "TarvelaArabic", with Roboto
// after it, the application's font.
namespace AppFonts {
void install(const QString &bundleRoot);
} // namespace AppFonts
