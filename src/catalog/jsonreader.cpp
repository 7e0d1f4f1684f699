/*
 * Reads JSON through simdjson On-Demand, which checks a value only when it is consumed, and
 * reports failures as CatalogError. startDocument() has to come first; forEachMember() and
 * forEachElement() then visit the contents and keep m_path at the current value, and requireEnd()
 * rejects anything left over. The readers of single values expect typeOf() to have picked them,
 * and throw JsonSyntaxFailure on malformed input. validate() runs such a walk over the whole text
 * and lets syntaxError() turn the failure into a message with line, column and byte.
 */
#include "jsonreader.h"

#include "jsonnumber.h"
#include "jsonwriter.h"

#include <algorithm>

namespace {

// A raw token from simdjson runs on to the next token, so "1.5 \n" has to be cut to "1.5" before
// its length or grammar is judged. A token of nothing but whitespace becomes empty.
std::string_view trimmedToken(std::string_view token)
{
    while (!token.empty()) {
        const char c = token.back();
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            break;
        token.remove_suffix(1);
    }
    return token;
}

// Where a failure of the parser's first stage (which reads the whole text
// before anything is iterated) lies; -1 when it is not about one place.
qsizetype locateStageOneFailure(simdjson::error_code code, std::string_view text)
{
    // Plain char may be signed, which would make bytes from 0x80 up negative and spoil the
    // comparisons below.
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype size = qsizetype(text.size());
    switch (code) {
    case simdjson::EMPTY:
        return size;
    case simdjson::UTF8_ERROR:
        for (qsizetype i = 0; i < size;) {
            const unsigned char c = bytes[i];
            int length = 0;
            unsigned minimum = 0;
            unsigned codePoint = 0;
            if (c < 0x80) {
                ++i;
                continue;
            } else if ((c & 0xe0) == 0xc0) {
                // The lead byte gives the sequence length, the smallest code point that needs this
                // length, and the top bits of the code point. For C3 A9 the start is 3, and the
                // next byte makes it (3 << 6) | 0x29 = 0xE9.
                length = 2, minimum = 0x80, codePoint = c & 0x1f;
            } else if ((c & 0xf0) == 0xe0) {
                length = 3, minimum = 0x800, codePoint = c & 0x0f;
            } else if ((c & 0xf8) == 0xf0) {
                length = 4, minimum = 0x10000, codePoint = c & 0x07;
            } else {
                // A continuation byte with no lead byte before it, or a byte from 0xF8 up, cannot
                // start a character.
                return i;
            }
            if (i + length > size)
                return i;
            for (int k = 1; k < length; ++k) {
                if ((bytes[i + k] & 0xc0) != 0x80)
                    return i;
                codePoint = (codePoint << 6) | (bytes[i + k] & 0x3f);
            }
            // Well-formed bits can still be invalid: C0 80 decodes to 0, below the minimum 0x80
            // for two bytes, and ED A0 80 decodes to the surrogate 0xD800.
            if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
                return i;
            i += length;
        }
        return -1;
    case simdjson::UNESCAPED_CHARS:
    case simdjson::UNCLOSED_STRING: {
        // The offset of the quote that opened the current string, or -1 between strings.
        qsizetype opening = -1;
        for (qsizetype i = 0; i < size; ++i) {
            if (opening < 0) {
                if (bytes[i] == '"')
                    opening = i;
            } else if (bytes[i] == '\\') {
                // Steps over the escaped character, so that \" does not count as the end of the
                // string.
                ++i;
            } else if (bytes[i] == '"') {
                opening = -1;
            } else if (bytes[i] < 0x20 && code == simdjson::UNESCAPED_CHARS) {
                return i;
            }
        }
        // Still set only if the text ran out inside a string; the failure is then placed at that
        // string's opening quote.
        return opening;
    }
    default:
        return -1;
    }
}

} // namespace

std::string JsonReader::pathText(std::string_view lastKey) const
{
    std::string text;
    const auto appendKey = [&text](std::string_view key) {
        if (!text.empty())
            text += '.';
        text += key;
    };
    // The keys and indexes "lessons", 2, "title" become "lessons[2].title"; an index follows
    // without a dot.
    for (const Segment &segment : m_path) {
        if (segment.index >= 0)
            text += '[' + std::to_string(segment.index) + ']';
        else
            appendKey(segment.key);
    }
    if (!lastKey.empty())
        appendKey(lastKey);
    return text;
}

// The member is named in the message, while the path ends with pathKey only if the caller passes
// one.
void JsonReader::typeError(std::string_view member, const char *expected, std::string_view pathKey)
{
    std::string message = '"' + std::string(member) + "\" must be " + expected;
    throw CatalogError(CatalogError::Kind::Type, message, pathText(pathKey));
}

void JsonReader::formatError(const char *message, std::string_view pathKey)
{
    throw CatalogError(CatalogError::Kind::Format, message, pathText(pathKey));
}

CatalogError JsonReader::syntaxError(const JsonSyntaxFailure &failure)
{
    qsizetype offset = -1;
    if (failure.code == simdjson::INCOMPLETE_ARRAY_OR_OBJECT) {
        offset = qsizetype(m_json.size()); // found before iterating: the text ends too early
    } else if (failure.at) {
        // The pointer must lie within m_json's own text, or the subtraction has no meaning.
        offset = failure.at - m_json.data();
    } else {
        const char *location = nullptr;
        if (m_document.current_location().get(location) == simdjson::SUCCESS)
            offset = location - m_json.data();
        else
            offset = qsizetype(m_json.size()); // the text ended too early
    }
    std::string message = simdjson::error_message(failure.code);
    if (offset >= 0) {
        const std::string_view before(m_json.data(), size_t(offset));
        const auto line = std::count(before.begin(), before.end(), '\n') + 1;
        const auto lineStart = before.rfind('\n');
        const auto column = offset - (lineStart == std::string_view::npos ? 0 : qsizetype(lineStart) + 1) + 1;
        message += " (line " + std::to_string(line) + ", column " + std::to_string(column) + ", byte "
                   + std::to_string(offset) + ')';
    }
    return CatalogError(CatalogError::Kind::Format, message, pathText());
}

// simdjson judges the type by the first character alone, so a value reported as boolean may still
// prove malformed when boolOf() reads it.
od::json_type JsonReader::typeOf(od::value &value)
{
    od::json_type type;
    if (const auto error = value.type().get(type))
        throw JsonSyntaxFailure{error, value.raw_json_token().data()};
    return type;
}

// The unescaped text lives in the parser's buffer: copy it if it must outlast the next
// startDocument().
std::string_view JsonReader::stringOf(od::value &value)
{
    std::string_view text;
    if (value.get_string().get(text))
        throw JsonSyntaxFailure{simdjson::STRING_ERROR, value.raw_json_token().data()};
    return text;
}

bool JsonReader::boolOf(od::value &value)
{
    bool flag = false;
    if (value.get_bool().get(flag)) {
        const char *token = value.raw_json_token().data();
        // The first letter decides which literal was meant: "trux" is reported as a bad true, and
        // whatever does not start with t as a bad false.
        throw JsonSyntaxFailure{*token == 't' ? simdjson::T_ATOM_ERROR : simdjson::F_ATOM_ERROR, token};
    }
    return flag;
}

void JsonReader::nullOf(od::value &value)
{
    bool isNull = false;
    // The caller has already seen a value that starts like null, so a plain "no" is as much a
    // syntax error as a failed read.
    if (value.is_null().get(isNull) || !isNull)
        throw JsonSyntaxFailure{simdjson::N_ATOM_ERROR, value.raw_json_token().data()};
}

std::pair<std::string_view, double> JsonReader::numberOf(od::value &value)
{
    const std::string_view token = trimmedToken(value.raw_json_token());
    // simdjson is exact up to 19 digits; longer numbers and numbers out of
    // double range, which it refuses, go through the standard library.
    double number = 0;
    // The size counts sign, point and exponent too, so 19 characters can never hold more than 19
    // digits.
    if (token.size() <= 19 && value.get_double().get(number) == simdjson::SUCCESS)
        return {token, number};
    // simdjson has not accepted the token at this point, so its grammar must be checked before
    // conversion: "1e999" may pass on, "01" may not.
    if (!isJsonNumber(token))
        throw JsonSyntaxFailure{simdjson::NUMBER_ERROR, token.data()};
    return {token, jsonNumberValue(token)};
}

QString JsonReader::textForm(od::value &value)
{
    switch (typeOf(value)) {
    case od::json_type::string:
        return fromUtf8(stringOf(value));
    case od::json_type::number: {
        const auto [token, number] = numberOf(value);
        return jsonNumberText(token, number);
    }
    case od::json_type::boolean:
        return boolOf(value) ? QStringLiteral("true") : QStringLiteral("false");
    case od::json_type::null:
        nullOf(value);
        return QStringLiteral("null");
    case od::json_type::array:
    case od::json_type::object:
        break;
    }
    // Only arrays and objects get here; the scalar cases have returned.
    QByteArray json;
    appendCompactJson(json, value);
    return QString::fromUtf8(json);
}

// Arrays and objects taken as text: compact JSON, strings escaped anew and
// numbers as the file writes them.
void JsonReader::appendCompactJson(QByteArray &out, od::value &value)
{
    switch (typeOf(value)) {
    case od::json_type::object: {
        out.append('{');
        bool first = true;
        forEachMember(check(value.get_object()), [&](std::string_view key, od::value &member) {
            // exchange() yields true just once, so the first member gets no comma and every later
            // one does.
            if (!std::exchange(first, false))
                out.append(',');
            appendJsonUtf8String(out, key);
            out.append(':');
            appendCompactJson(out, member);
        });
        out.append('}');
        break;
    }
    case od::json_type::array: {
        out.append('[');
        forEachElement(check(value.get_array()), [&](qsizetype index, od::value &element) {
            if (index > 0)
                out.append(',');
            appendCompactJson(out, element);
        });
        out.append(']');
        break;
    }
    case od::json_type::string:
        appendJsonUtf8String(out, stringOf(value));
        break;
    case od::json_type::number: {
        // numberOf() is called for its check and its trimmed token; the double is dropped, so
        // "1.50" stays "1.50".
        const std::string_view token = numberOf(value).first;
        out.append(token.data(), qsizetype(token.size()));
        break;
    }
    case od::json_type::boolean:
        out.append(boolOf(value) ? "true" : "false");
        break;
    case od::json_type::null:
        nullOf(value);
        out.append("null");
        break;
    }
}

// Reads a value only to validate it.
void JsonReader::walk(od::value &value)
{
    // The results are dropped on purpose: calling the reader is what makes simdjson check the
    // value, as values merely skipped are not fully validated.
    switch (typeOf(value)) {
    case od::json_type::object:
        // Each level puts a key or index on m_path, which refuses to grow past its limit, so
        // deeply nested input ends in a depth error rather than a stack overflow.
        forEachMember(check(value.get_object()), [this](std::string_view, od::value &member) { walk(member); });
        break;
    case od::json_type::array:
        forEachElement(check(value.get_array()), [this](qsizetype, od::value &element) { walk(element); });
        break;
    case od::json_type::string:
        stringOf(value);
        break;
    case od::json_type::number:
        numberOf(value);
        break;
    case od::json_type::boolean:
        boolOf(value);
        break;
    case od::json_type::null:
        nullOf(value);
        break;
    }
}

void JsonReader::requireEnd()
{
    const char *location = nullptr;
    // A location can be had only while tokens remain, so success here is the failure: in "{} x" it
    // points at the x. The top-level container must have been read to its end first.
    if (m_document.current_location().get(location) == simdjson::SUCCESS)
        throw JsonSyntaxFailure{simdjson::TRAILING_CONTENT, location};
}

void JsonReader::validate()
{
    try {
        // Parsing starts over with the same parser, so values and strings obtained from an earlier
        // walk must not be used afterwards.
        m_path.clear();
        walkDocument();
    } catch (const JsonSyntaxFailure &failure) {
        throw syntaxError(failure);
    }
}

od::json_type JsonReader::startDocument()
{
    if (const auto error = m_parser.iterate(m_json).get(m_document)) {
        const qsizetype offset = locateStageOneFailure(error, {m_json.data(), m_json.size()});
        // A place is always given, the end of the text if need be, because no document has started
        // that syntaxError() could ask for its position.
        throw JsonSyntaxFailure{error, offset >= 0 ? m_json.data() + offset : m_json.data() + m_json.size()};
    }
    od::json_type type;
    if (const auto error = m_document.type().get(type))
        throw JsonSyntaxFailure{error};
    return type;
}

void JsonReader::walkDocument()
{
    const od::json_type type = startDocument();
    switch (type) {
    case od::json_type::object:
        // The top level is a document and not an od::value, so it is opened here and walk() takes
        // over one level down.
        forEachMember(check(m_document.get_object()), [this](std::string_view, od::value &member) { walk(member); });
        requireEnd();
        return;
    case od::json_type::array:
        forEachElement(check(m_document.get_array()), [this](qsizetype, od::value &element) { walk(element); });
        requireEnd();
        return;
    default:
        break;
    }
    // A lone scalar: the parser checks its root scalars up to the end of the
    // text, except numbers out of double range, which are checked here.
    const std::string_view token = check(m_document.raw_json_token());
    // The token was fetched before the read below consumes the value, so a failure can still point
    // at its start.
    simdjson::error_code error = simdjson::SUCCESS;
    switch (type) {
    case od::json_type::string:
        error = m_document.get_string().error();
        break;
    case od::json_type::boolean:
        error = m_document.get_bool().error();
        break;
    case od::json_type::null: {
        bool isNull = false;
        error = m_document.is_null().get(isNull);
        if (!error && !isNull)
            error = simdjson::N_ATOM_ERROR;
        break;
    }
    default:
        // The token extends to the next one or to the end of the text. In "1 2" it is "1 ", which
        // stops one byte short and so reveals trailing content.
        if (!isJsonNumber(trimmedToken(token)))
            error = simdjson::NUMBER_ERROR;
        else if (token.data() + token.size() != m_json.data() + m_json.size())
            error = simdjson::TRAILING_CONTENT;
        break;
    }
    if (error)
        throw JsonSyntaxFailure{error, token.data()};
}
