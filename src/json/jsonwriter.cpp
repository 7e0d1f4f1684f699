/*
 * Builds JSON text by appending to a byte array, either through free functions that write one
 * value or through a writer that also places the separators. The writer keeps a stack of open
 * objects and arrays; keys and values pass through separate, which reads the innermost level to
 * choose between comma, space and line break. A key sets m_afterKey so that its value follows the
 * colon directly. Levels close in the reverse order of opening, and take hands over the text and
 * resets the state.
 */
#include "json/jsonwriter.h"

#include <charconv>
#include <cmath>
#include <utility>

// Stretches without escapes are copied in one append: run marks the first byte not yet written and
// moves past each byte that is escaped. The reserve covers text without escapes; the array still
// grows when there are some.
void appendJsonUtf8String(QByteArray &out, std::string_view utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.reserve(out.size() + qsizetype(utf8.size()) + 2);
    out.append('"');
    const char *run = utf8.data();
    const char *const end = run + utf8.size();
    for (const char *p = run; p != end; ++p) {
        // Unsigned, because where char is signed the bytes of multi-byte characters would be
        // negative and count as below 0x20.
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"': out.append("\\\"", 2); break;
        case '\\': out.append("\\\\", 2); break;
        case '\b': out.append("\\b", 2); break;
        case '\f': out.append("\\f", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\t': out.append("\\t", 2); break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            out.append(escape, sizeof escape);
        }
        }
    }
    out.append(run, end - run);
    out.append('"');
}

void appendJsonString(QByteArray &out, QStringView s)
{
    const QByteArray utf8 = s.toUtf8();
    appendJsonUtf8String(out, std::string_view(utf8.constData(), size_t(utf8.size())));
}

void appendJsonNumber(QByteArray &out, double value)
{
    if (!std::isfinite(value)) {
        out.append("null", 4);
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

void appendJsonInteger(QByteArray &out, qint64 value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

JsonWriter::JsonWriter(Spacing spacing, int indentWidth) : m_spacing(spacing), m_indentWidth(indentWidth) {}

void JsonWriter::newLine(qsizetype indent)
{
    m_out.append('\n');
    m_out.append(indent, ' ');
}

void JsonWriter::separate()
{
    // The exchange uses up m_afterKey, so only the one value after a key goes without a separator.
    // A wrap requested before that value stays pending.
    if (std::exchange(m_afterKey, false) || m_levels.isEmpty())
        return;
    Level &level = m_levels.last();
    const bool first = std::exchange(level.empty, false);
    if (!first)
        m_out.append(',');
    if (level.layout == Layout::Lines)
        newLine(m_levels.size() * m_indentWidth);
    else if (std::exchange(m_wrapNext, false))
        newLine(level.column + 1);
    else if (!first && m_spacing == Spacing::Spaced)
        m_out.append(' ');
}

void JsonWriter::beforeValue()
{
    // Inside an object every value follows its key.
    Q_ASSERT(m_afterKey || m_levels.isEmpty() || m_levels.last().close == ']');
    separate();
}

JsonWriter &JsonWriter::begin(char open, char close, Layout layout)
{
    beforeValue();
    // Taken after beforeValue, so a separator just written counts. Without a line break
    // lastIndexOf gives -1 and the column is the whole length in bytes: after {"a": and a space it
    // is 6, and a wrapped member starts at 7.
    const qsizetype column = m_out.size() - (m_out.lastIndexOf('\n') + 1);
    m_out.append(open);
    m_levels.append({layout, close, true, column});
    return *this;
}

JsonWriter &JsonWriter::end(char close)
{
    Q_ASSERT(!m_levels.isEmpty() && m_levels.last().close == close && !m_afterKey);
    // Popped before the line break, so the bracket stands one step left of its members. An empty
    // level closes on the same line, as {}.
    const Level level = m_levels.takeLast();
    if (level.layout == Layout::Lines && !level.empty)
        newLine(m_levels.size() * m_indentWidth);
    m_out.append(close);
    // An unused wrap ends with its level and cannot break a line in the parent.
    m_wrapNext = false;
    return *this;
}

JsonWriter &JsonWriter::beginObject(Layout layout)
{
    return begin('{', '}', layout);
}

JsonWriter &JsonWriter::endObject()
{
    return end('}');
}

JsonWriter &JsonWriter::beginArray(Layout layout)
{
    return begin('[', ']', layout);
}

JsonWriter &JsonWriter::endArray()
{
    return end(']');
}

JsonWriter &JsonWriter::key(std::string_view utf8)
{
    Q_ASSERT(!m_levels.isEmpty() && m_levels.last().close == '}' && !m_afterKey);
    separate();
    appendJsonUtf8String(m_out, utf8);
    m_out.append(m_spacing == Spacing::Spaced ? ": " : ":");
    m_afterKey = true;
    return *this;
}

JsonWriter &JsonWriter::key(QStringView name)
{
    const QByteArray utf8 = name.toUtf8();
    return key(std::string_view(utf8.constData(), size_t(utf8.size())));
}

JsonWriter &JsonWriter::string(QStringView s)
{
    beforeValue();
    appendJsonString(m_out, s);
    return *this;
}

JsonWriter &JsonWriter::string(std::string_view utf8)
{
    beforeValue();
    appendJsonUtf8String(m_out, utf8);
    return *this;
}

JsonWriter &JsonWriter::number(double value)
{
    beforeValue();
    appendJsonNumber(m_out, value);
    return *this;
}

JsonWriter &JsonWriter::integer(qint64 value)
{
    beforeValue();
    appendJsonInteger(m_out, value);
    return *this;
}

JsonWriter &JsonWriter::null()
{
    beforeValue();
    m_out.append("null", 4);
    return *this;
}

JsonWriter &JsonWriter::wrap()
{
    m_wrapNext = true;
    return *this;
}

QByteArray JsonWriter::take()
{
    m_levels.clear();
    m_afterKey = m_wrapNext = false;
    return std::exchange(m_out, {});
}
