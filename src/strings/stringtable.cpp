/*
 * Passes text lookups to an AppStrings built for the given language on each call, and site
 * questions to Websites, so nothing is cached between calls.
 */
#include "stringtable.h"
#include "appstrings.h"
#include "websites.h"

QString StringTable::call(const QString &language, const QString &key) const
{
    return AppStrings(language).call(key);
}

QString StringTable::number(const QString &language, const QString &key, qint64 n) const
{
    return AppStrings(language).number(key, n);
}

QString StringTable::arabicSite() const { return Websites::arabicSite(); }
QString StringTable::englishSite() const { return Websites::englishSite(); }
QString StringTable::hostOf(const QString &address) const { return Websites::hostOf(address); }
