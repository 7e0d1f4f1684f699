#pragma once

#include "strings/inlinetext.h"

// The shared widgets' own texts, outside the interface string table. The
// brand and the language names read the same in every interface language.
namespace WidgetTexts {

inline constexpr InlineText table[] = {
    {u"brandName", u"Tarvela • تارفيلا", u"Tarvela • تارفيلا", u"Tarvela • تارفيلا"},
    // Each language by its own name.
    {u"arabic", u"العربية", u"العربية", u"العربية"},
    {u"french", u"Français", u"Français", u"Français"},
    {u"english", u"English", u"English", u"English"},
};

inline QString text(QStringView language, QStringView key)
{
    return InlineText::lookup(table, language, key);
}

} // namespace WidgetTexts
