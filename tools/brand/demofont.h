#pragma once

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <cstdio>

// The demo media are drawn with one fixed font so that regenerating them
// gives the same pictures on every machine that has Debian's fonts-noto-core.
inline constexpr const char *kDemoArabicFont = "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf";

// Registers the Arabic font and returns its family, or an empty text after
// printing why it could not be loaded.
inline QString loadDemoArabicFamily()
{
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kDemoArabicFont));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "cannot load the font %s\n", kDemoArabicFont);
        return {};
    }
    return families.first();
}
