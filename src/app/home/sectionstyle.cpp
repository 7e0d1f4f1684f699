/*
 * Chooses the look of a section card with stateless functions: position decides the accent and
 * number, and words found in the kind decide the icon.
 */
#include "app/home/sectionstyle.h"

#include "theme/theme.h"

namespace SectionStyle {

QColor accentFor(int index)
{
    static const QRgb palette[] = {Theme::brandPrimary(), 0xFFBD793E, 0xFF5D76A1, 0xFF9A6794};
    // Keeps the index within the palette even when negative: 5 gives 1, and -1 gives (-1 + 4) % 4
    // = 3.
    return QColor::fromRgba(palette[((index % 4) + 4) % 4]);
}

IconChoice iconFor(const QString &kind)
{
    // Case-sensitive on purpose: the catalog's kinds are lower-case words.
    if (kind.contains(u"assess") || kind.contains(u"test"))
        return {QStringLiteral("fact_check"), true};
    // The first match wins, so order matters: "pretest" has already matched "test" above and never
    // reaches "pre".
    if (kind.contains(u"quran") || kind.contains(u"tajweed"))
        return {QStringLiteral("auto_stories"), true};
    if (kind.contains(u"pre"))
        return {QStringLiteral("wb_sunny"), true};
    return {QStringLiteral("menu_book"), false};
}

QString numberLabel(int index)
{
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

} // namespace SectionStyle
