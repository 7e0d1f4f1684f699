#pragma once

#include "strings/inlinetext.h"

// The window's own texts, outside the interface string table.
namespace AppTexts {

inline constexpr InlineText table[] = {
    // The brand in both scripts, whatever the interface language.
    {u"windowTitle", u"Tarvela | تارفيلا", u"Tarvela | تارفيلا", u"Tarvela | تارفيلا"},
};

inline QString text(QStringView language, QStringView key)
{
    return InlineText::lookup(table, language, key);
}

} // namespace AppTexts
