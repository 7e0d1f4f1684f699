#pragma once

#include <QString>

// The curriculum's two websites, set at build time.
namespace Websites {
QString arabicSite();
QString englishSite();
// Host of an address, or the address itself when it has none.
QString hostOf(const QString &address);
} // namespace Websites
