#pragma once

#include "strings/inlinetext.h"

// The home screens' own texts, outside the interface string table; both
// show Arabic script whatever the interface language.
namespace HomeTexts {

inline constexpr InlineText table[] = {
    // The welcome card's decoration: a letter with its vowel.
    {u"welcomeLetter", u"بِ", u"بِ", u"بِ"},
    // Never shown: a line of both scripts, whose fonts differ in height,
    // measured so that an empty line keeps its place.
    {u"lineProbe", u"Ab \u0628", u"Ab \u0628", u"Ab \u0628"},
};

inline QString text(QStringView language, QStringView key)
{
    return InlineText::lookup(table, language, key);
}

} // namespace HomeTexts
