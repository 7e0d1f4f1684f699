/*
 * Returns two site addresses compiled in from macros and cuts an address down to its host.
 */
#include "strings/websites.h"

#include <QUrl>

namespace Websites {

QString arabicSite() { return QStringLiteral(TARVELA_ARABIC_SITE); }
QString englishSite() { return QStringLiteral(TARVELA_ENGLISH_SITE); }

QString hostOf(const QString &address)
{
    // Text without a scheme parses as a path, so its host is empty and it comes back unchanged.
    const QString host = QUrl(address).host();
    return host.isEmpty() ? address : host;
}

} // namespace Websites
