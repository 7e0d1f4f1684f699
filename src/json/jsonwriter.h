#pragma once

// JSON writing shared by every file the application and its tools write
// (the progress record, the catalog dump, generated pages): the helpers
// that write one value, and a writer that puts them together.

#include <QByteArray>
#include <QList>
#include <QStringView>

#include <string_view>

// Appends s as a JSON string: quoted, with '"', '\' and control characters
// escaped (RFC 8259); everything else is written as UTF-8.
void appendJsonString(QByteArray &out, QStringView s);
// The same for text that is already UTF-8.
void appendJsonUtf8String(QByteArray &out, std::string_view utf8);

// The shortest decimal that reads back as the same double ("800", "12.5",
// "1e+21"); non-finite values, which JSON cannot express, are written null.
void appendJsonNumber(QByteArray &out, double value);
void appendJsonInteger(QByteArray &out, qint64 value);

// Writes one JSON text from begin/end, key and value calls, putting the
// commas and colons in itself. Each object or array is laid out on one line
// or with one member per line, indented by its depth; the separators are
// bare (compact) or followed by a space (spaced). Calls out of order (a
// value where a key is due, an end that closes nothing) are the caller's
// fault and are not checked beyond an assertion.
class JsonWriter
{
public:
    enum class Spacing { Compact, Spaced };
    enum class Layout { OneLine, Lines };

    explicit JsonWriter(Spacing spacing = Spacing::Compact, int indentWidth = 2);

    JsonWriter &beginObject(Layout layout = Layout::OneLine);
    JsonWriter &endObject();
    JsonWriter &beginArray(Layout layout = Layout::OneLine);
    JsonWriter &endArray();

    // A member's name; its value comes next.
    JsonWriter &key(std::string_view utf8);
    JsonWriter &key(QStringView name);

    JsonWriter &string(QStringView s);
    JsonWriter &string(std::string_view utf8);
    JsonWriter &number(double value);
    JsonWriter &integer(qint64 value);
    JsonWriter &null();

    // In a one-line object or array, starts the next member on a new line,
    // just inside the bracket, for a member too long to share the line.
    JsonWriter &wrap();

    // The text written so far; the writer is empty after.
    QByteArray take();

private:
    struct Level
    {
        Layout layout;
        char close;
        bool empty = true;
        qsizetype column = 0; // of the bracket, for wrap()
    };

    // Writes what goes before the next key or value: the comma and the line
    // break or space, or nothing after a key or at the start.
    void separate();
    void beforeValue();
    JsonWriter &begin(char open, char close, Layout layout);
    JsonWriter &end(char close);
    void newLine(qsizetype indent);

    QByteArray m_out;
    QList<Level> m_levels;
    Spacing m_spacing;
    int m_indentWidth;
    bool m_afterKey = false;
    bool m_wrapNext = false;
};
