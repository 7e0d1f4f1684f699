/*
 * Loads the font files of a bundle once per process and makes them the application's font. The
 * family name read from the Arabic file is tied to the fixed alias "TarvelaArabic" by a
 * substitution, so other code can use the alias without knowing the real name.
 */
#include "app/appfonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace AppFonts {

void install(const QString &bundleRoot)
{
    // Later calls do nothing, even with another bundleRoot.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const QDir fonts(bundleRoot + QStringLiteral("/fonts"));
    QString arabicFamily;
    // Sorting by name fixes the outcome when several files contain "Arabic": the last one that
    // loads wins.
    const QStringList files = fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.woff2")},
                                              QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (file.contains(QStringLiteral("Arabic")) && !families.isEmpty())
            arabicFamily = families.first();
    }
    // Without the bundled files the system's Noto font serves, if any.
    QFont::insertSubstitutions(QStringLiteral("TarvelaArabic"),
                               {arabicFamily.isEmpty() ? QStringLiteral("Noto Sans Arabic") : arabicFamily,
                                QStringLiteral("Roboto")});
    // Starting from the current font keeps its size and other settings.
    QFont font = QGuiApplication::font();
    font.setFamilies({QStringLiteral("TarvelaArabic"), QStringLiteral("Roboto")});
    QGuiApplication::setFont(font);
}

} // namespace AppFonts
