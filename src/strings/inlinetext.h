#pragma once

#include "strings/appstrings.h"

#include <QString>
#include <QStringView>

#include <span>
#include <string_view>

// A text written with the feature that shows it rather than in the
// interface string table. Each feature keeps its own in one table, which
// its C++ reads by name and its QML by key.
struct InlineText
{
    std::u16string_view key;
    std::u16string_view ar;
    std::u16string_view en;
    std::u16string_view fr;

    QString in(QStringView language) const { return AppStrings::tr(language, ar, en, fr); }

    // The entry with this key, found while compiling: a misspelt key does
    // not build.
    static consteval InlineText of(std::span<const InlineText> table, std::u16string_view key)
    {
        for (const InlineText &text : table) {
            if (text.key == key)
                return text;
        }
        throw "no inline text with this key";
    }

    // For keys named at run time (QML): the key itself when no entry has it.
    static QString lookup(std::span<const InlineText> table, QStringView language, QStringView key)
    {
        for (const InlineText &text : table) {
            if (QStringView(text.key) == key)
                return text.in(language);
        }
        return key.toString();
    }
};
