/*
 * Forwards each QML request to AppStrings or Websites and keeps no state of its own; text lookups
 * build a temporary AppStrings for the language passed with that call.
 */
#include "strings/qmlstrings.h"
#include "strings/appstrings.h"
#include "strings/websites.h"

QString QmlStrings::call(const QString &language, const QString &key) const
{
    return AppStrings(language).call(key);
}

QString QmlStrings::number(const QString &language, const QString &key, qint64 n) const
{
    return AppStrings(language).number(key, n);
}

QString QmlStrings::arabicSite() const { return Websites::arabicSite(); }
QString QmlStrings::englishSite() const { return Websites::englishSite(); }
QString QmlStrings::hostOf(const QString &address) const { return Websites::hostOf(address); }
