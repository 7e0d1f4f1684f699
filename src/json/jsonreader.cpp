/*
 * Reads JSON through simdjson's on-demand parser and adds what that refuses: lone surrogate
 * escapes, numbers beyond the double range and, without a depth limit, very deep nesting.
 * startDocument() indexes the text, then values are consumed once and in text order, so a scalar
 * has to be read for its errors to show. The typed readers throw JsonSyntaxFailure internally, and
 * validate() turns it into a JsonError with line and column. While walking, m_path follows the
 * current member or element. walkFrom() keeps its own stack of frames instead of recursing, so
 * nesting does not use up the call stack.
 */
#include "json/jsonreader.h"

#include "json/jsonnumber.h"
#include "json/jsonwriter.h"

#include <algorithm>
#include <charconv>

namespace {

void appendUtf8(std::string &out, char32_t c)
{
    // Each further byte carries six bits under the marker 0x80: U+20AC becomes e2 82 ac.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// The four hex digits after a "\\u"; -1 when they are not.
int hexQuad(const char *p)
{
    int value = 0;
    // Stops at the first character that is no hex digit. A closing quote that comes too early thus
    // ends the loop before anything behind it is read.
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Two such units, high then low, stand for one character above U+FFFF.
bool isHighSurrogate(int unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool isLowSurrogate(int unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

// Decodes the JSON string that opens at quote, turning lone surrogate
// escapes into U+FFFD. False when the string is not valid JSON. The text is
// padded and its quotes are balanced, so the scan stays inside it.
bool decodeString(const char *quote, std::string &out)
{
    const char *p = quote + 1;
    for (;;) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"')
            return true;
        // JSON wants control characters escaped. The test also stops the scan at a zero byte.
        if (c < 0x20)
            return false;
        if (c != '\\') {
            out += char(c);
            ++p;
            continue;
        }
        const char escape = p[1];
        p += 2;
        switch (escape) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            const int unit = hexQuad(p);
            if (unit < 0)
                return false;
            p += 4;
            // A pair is joined into one character: d83d and de00 give 0x10000 + (0x3d << 10) +
            // 0x200 = 0x1f600.
            if (isHighSurrogate(unit) && p[0] == '\\' && p[1] == 'u') {
                const int low = hexQuad(p + 2);
                if (low < 0)
                    return false;
                // When the second escape is no low surrogate, p stays in front of it and the next
                // round decodes it on its own: d83d followed by 0041 gives U+FFFD and then A.
                if (isLowSurrogate(low)) {
                    appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xd800) << 10) + (char32_t(low) - 0xdc00));
                    p += 6;
                    break;
                }
            }
            appendUtf8(out, isHighSurrogate(unit) || isLowSurrogate(unit) ? U'\ufffd' : char32_t(unit));
            break;
        }
        default:
            return false;
        }
    }
}

// One past the closing quote of the string literal that opens at `quote`,
// or null when it does not close before `end`.
const char *afterStringLiteral(const char *quote, const char *end)
{
    for (const char *at = quote + 1; at < end; ++at) {
        // Skips the escaped character, so an escaped quote does not end the string.
        if (*at == '\\')
            ++at;
        else if (*at == '"')
            return at + 1;
    }
    return nullptr;
}

std::string_view trimmedToken(std::string_view token)
{
    // simdjson's raw token runs up to the next token and so can end in whitespace, which the
    // number grammar would reject.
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
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype size = qsizetype(text.size());
    switch (code) {
    case simdjson::EMPTY:
        return size;
    case simdjson::UTF8_ERROR:
        // Walks the text one character at a time and returns the first byte of the first invalid
        // sequence.
        for (qsizetype i = 0; i < size;) {
            const unsigned char c = bytes[i];
            int length = 0;
            unsigned minimum = 0;
            unsigned codePoint = 0;
            if (c < 0x80) {
                ++i;
                continue;
            } else if ((c & 0xe0) == 0xc0) {
                length = 2, minimum = 0x80, codePoint = c & 0x1f;
            } else if ((c & 0xf0) == 0xe0) {
                length = 3, minimum = 0x800, codePoint = c & 0x0f;
            } else if ((c & 0xf8) == 0xf0) {
                length = 4, minimum = 0x10000, codePoint = c & 0x07;
            } else {
                // A continuation byte without a lead, or a lead byte of 0xf8 and above.
                return i;
            }
            // The sequence is cut off by the end of the text; checking here keeps the loop below
            // inside it.
            if (i + length > size)
                return i;
            for (int k = 1; k < length; ++k) {
                if ((bytes[i + k] & 0xc0) != 0x80)
                    return i;
                codePoint = (codePoint << 6) | (bytes[i + k] & 0x3f);
            }
            // Refuses characters written longer than needed, values past the Unicode range and
            // encoded surrogates: c0 80 decodes to 0, below the minimum 0x80, and ed a0 80 decodes
            // to 0xd800.
            if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
                return i;
            i += length;
        }
        return -1;
    case simdjson::UNESCAPED_CHARS:
    case simdjson::UNCLOSED_STRING: {
        // Holds the position of the quote of the string being scanned, or -1 between strings.
        qsizetype opening = -1;
        for (qsizetype i = 0; i < size; ++i) {
            if (opening < 0) {
                if (bytes[i] == '"')
                    opening = i;
            } else if (bytes[i] == '\\') {
                // The escaped byte is skipped, so an escaped quote does not close the string.
                ++i;
            } else if (bytes[i] == '"') {
                opening = -1;
            } else if (bytes[i] < 0x20 && code == simdjson::UNESCAPED_CHARS) {
                // Control characters matter only inside a string; between tokens, line breaks and
                // tabs are ordinary whitespace.
                return i;
            }
        }
        // Still set when the last string never closed: its opening quote is then the place to
        // report. Otherwise this is -1.
        return opening;
    }
    default:
        return -1;
    }
}

} // namespace

JsonReader::JsonReader(simdjson::padded_string_view json) : JsonReader(json, Options()) {}

JsonReader::JsonReader(simdjson::padded_string_view json, Options options)
    : m_json(json)
    , m_stop(std::move(options.stop))
    , m_path(options.maxDepth)
{
    // Without a limit of ours the parser must still know how deep the text
    // can go (its checks assume a bound): each level takes two bytes. A
    // failed allocation surfaces when the text is iterated.
    if (options.maxDepth == 0) {
        // A text of 10,000 bytes gets room for 5,002 levels; short texts keep the parser's
        // default.
        const std::size_t depth = std::max<std::size_t>(simdjson::DEFAULT_MAX_DEPTH, json.size() / 2 + 2);
        [[maybe_unused]] const auto error = m_parser.allocate(json.size(), depth);
    }
}

JsonReader::PaddedText::PaddedText(const QByteArray &utf8)
{
    // The parser reads a little past the end of the text. Texts from the
    // asset bundle carry that room; others are copied.
    if (utf8.capacity() - utf8.size() >= qsizetype(simdjson::SIMDJSON_PADDING)) {
        // This view points into the caller's bytes, which must stay alive and unchanged for as
        // long as it is used.
        m_view = simdjson::padded_string_view(utf8.constData(), size_t(utf8.size()), size_t(utf8.capacity()));
    } else {
        // The copy lives in this object, and the view points into the copy.
        m_copy.emplace(utf8.constData(), size_t(utf8.size()));
        m_view = *m_copy;
    }
}

std::string JsonReader::pathText(std::string_view lastKey) const
{
    std::string text;
    const auto appendKey = [&text](std::string_view key) {
        if (!text.empty())
            text += '.';
        text += key;
    };
    // Keys are joined with dots and indexes are attached directly: key a, index 2 and last key b
    // give a[2].b. An empty last key adds nothing.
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

void JsonReader::typeError(std::string_view member, const char *expected, std::string_view pathKey)
{
    // The message names the member, while pathKey separately extends the path, so a caller can
    // report a member that m_path does not hold yet.
    std::string message = '"' + std::string(member) + "\" must be " + expected;
    throw JsonError(JsonError::Kind::Type, message, pathText(pathKey));
}

void JsonReader::formatError(const char *message, std::string_view pathKey)
{
    throw JsonError(JsonError::Kind::Format, message, pathText(pathKey));
}

JsonError JsonReader::syntaxError(const JsonSyntaxFailure &failure)
{
    qsizetype offset = -1;
    // The place comes from the first source that has one: the end of the text for an unclosed
    // container, the failure's own pointer, then the parser's current position.
    if (failure.code == simdjson::INCOMPLETE_ARRAY_OR_OBJECT) {
        offset = qsizetype(m_json.size()); // found before iterating: the text ends too early
    } else if (failure.at) {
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
    return JsonError(JsonError::Kind::Format, message, pathText());
}

od::json_type JsonReader::typeOf(od::value &value)
{
    // The parser tells the type from the start of the value, so a misspelt literal or number gets
    // through here and fails in its typed reader.
    od::json_type type;
    if (const auto error = value.type().get(type))
        throw JsonSyntaxFailure{error, value.raw_json_token().data()};
    return type;
}

std::string_view JsonReader::decodeLenient(const char *openingQuote)
{
    std::string decoded;
    if (!decodeString(openingQuote, decoded))
        throw JsonSyntaxFailure{simdjson::STRING_ERROR, openingQuote};
    // The returned view points into the string stored in m_decoded and is valid as long as that
    // entry stays in place.
    return m_decoded.emplace_back(std::move(decoded));
}

std::string_view JsonReader::stringOf(od::value &value)
{
    std::string_view text;
    if (const auto error = value.get_string().get(text)) {
        const char *token = value.raw_json_token().data();
        // A string error on a value that does open with a quote may come from a lone surrogate, so
        // it gets a second, lenient decoding. That one throws if the string is truly malformed.
        if (error == simdjson::STRING_ERROR && *token == '"')
            return decodeLenient(token);
        throw JsonSyntaxFailure{simdjson::STRING_ERROR, token};
    }
    return text;
}

std::string_view JsonReader::keyOf(od::field &field)
{
    // Taken first: unescaping consumes the key.
    const char *openingQuote = field.key().raw() - 1;
    std::string_view key;
    if (const auto error = field.unescaped_key().get(key)) {
        if (error == simdjson::STRING_ERROR)
            return decodeLenient(openingQuote);
        // Carries no position, so syntaxError() asks the parser where it stands.
        throw JsonSyntaxFailure{error};
    }
    return key;
}

bool JsonReader::boolOf(od::value &value)
{
    bool flag = false;
    // A nonzero error code means failure. The first letter then decides whether the message speaks
    // of true or of false.
    if (value.get_bool().get(flag)) {
        const char *token = value.raw_json_token().data();
        throw JsonSyntaxFailure{*token == 't' ? simdjson::T_ATOM_ERROR : simdjson::F_ATOM_ERROR, token};
    }
    return flag;
}

void JsonReader::nullOf(od::value &value)
{
    bool isNull = false;
    // Both outcomes count as a failure: an error from the parser, and a value that starts like
    // null but is not.
    if (value.is_null().get(isNull) || !isNull)
        throw JsonSyntaxFailure{simdjson::N_ATOM_ERROR, value.raw_json_token().data()};
}

std::pair<std::string_view, double> JsonReader::numberOf(od::value &value)
{
    const std::string_view token = trimmedToken(value.raw_json_token());
    // simdjson is exact up to 19 digits; longer numbers and numbers out of
    // double range, which it refuses, go through the standard library.
    double number = 0;
    if (token.size() <= 19 && value.get_double().get(number) == simdjson::SUCCESS)
        return {token, number};
    // jsonNumberValue() takes the grammar for granted, so malformed tokens have to be stopped
    // here.
    if (!isJsonNumber(token))
        throw JsonSyntaxFailure{simdjson::NUMBER_ERROR, token.data()};
    return {token, jsonNumberValue(token)};
}

std::optional<std::int64_t> JsonReader::integerOf(od::value &value)
{
    const std::string_view token = numberOf(value).first;
    // Decides by spelling, not by value: 1.0 and 1e3 give no integer. A malformed number has
    // already thrown in numberOf().
    if (token.find_first_of(".eE") != std::string_view::npos)
        return std::nullopt;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
    // Numbers outside the 64-bit range, such as 9223372036854775808, give no integer instead of a
    // clipped one.
    if (error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return number;
}

QString JsonReader::textForm(od::value &value)
{
    // Strings come back without quotes at the top level, but with quotes and escapes inside an
    // array or object.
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
        // Called for its check alone: it throws when the token only starts like null.
        nullOf(value);
        return QStringLiteral("null");
    case od::json_type::array:
    case od::json_type::object:
        break;
    }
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
            // exchange() returns the old value while clearing the flag, so every member but the
            // first gets a comma in front.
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
        const std::string_view token = numberOf(value).first;
        // The token is copied as it stands, so 1.50 remains 1.50 and long numbers lose no digits.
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

// An array or object that walkFrom() has open, with the position reached in it. isObject tells
// which of the two iterator pairs is in use; index counts array elements for the path.
struct JsonReader::Frame
{
    bool isObject = false;
    od::object_iterator member, membersEnd;
    od::array_iterator element, elementsEnd;
    qsizetype index = 0;
    // The current child was entered: leave it before taking the next.
    bool inChild = false;

    static Frame of(JsonReader &reader, od::object object)
    {
        Frame frame;
        frame.isObject = true;
        frame.member = reader.check(object.begin());
        frame.membersEnd = reader.check(object.end());
        return frame;
    }
    static Frame of(JsonReader &reader, od::array array)
    {
        Frame frame;
        frame.element = reader.check(array.begin());
        frame.elementsEnd = reader.check(array.end());
        return frame;
    }
    static Frame of(JsonReader &reader, od::value &value, od::json_type type)
    {
        // The type must be object or array: anything that is not an object is opened as an array.
        return type == od::json_type::object ? of(reader, reader.check(value.get_object()))
                                             : of(reader, reader.check(value.get_array()));
    }
    bool atEnd() const { return isObject ? !(member != membersEnd) : !(element != elementsEnd); }
};

void JsonReader::walk(od::value &value)
{
    // Containers go to the frame stack; a scalar is read on the spot, without a path entry.
    const od::json_type type = typeOf(value);
    if (type == od::json_type::object || type == od::json_type::array)
        walkFrom(Frame::of(*this, value, type));
    else
        walkScalar(value, type);
}

void JsonReader::walkFrom(Frame first)
{
    // The path is put back as it was, also when a failure leaves mid-walk.
    struct PathRestore
    {
        Path &path;
        std::size_t depth;
        ~PathRestore()
        {
            // Pops only what this walk pushed, down to the depth noted at its start, so a walk
            // begun inside a larger read leaves the outer path intact.
            while (std::size_t(path.end() - path.begin()) > depth)
                path.pop();
        }
    } restore{m_path, std::size_t(m_path.end() - m_path.begin())};

    // Holds the containers open at the moment, outermost first. For [[5]] the walk passes the
    // paths [0] and [0][0], and each path entry is removed when its container takes its next turn.
    std::vector<Frame> stack;
    stack.push_back(std::move(first));
    while (!stack.empty()) {
        Frame &top = stack.back();
        // The step to the next child waits until this one is finished, because the parser's
        // iterators can only move on from a value that has been consumed. For a nested container
        // that is when its own frame is gone.
        if (top.inChild) {
            top.inChild = false;
            m_path.pop();
            if (top.isObject) {
                ++top.member;
            } else {
                ++top.element;
                ++top.index;
            }
        }
        if (top.atEnd()) {
            // The parent frame still has inChild set, so its next turn removes this container from
            // the path and moves on.
            stack.pop_back();
            continue;
        }
        od::value child;
        if (top.isObject) {
            od::field field = check(*top.member);
            // The key comes before the value, as in the text: the parser reads forward only.
            m_path.push({keyOf(field)});
            child = field.value();
        } else {
            child = check(*top.element);
            m_path.push({{}, top.index});
        }
        // Set before the child is opened, because a push onto the stack can move the frames and
        // leave top dangling.
        top.inChild = true;
        countValue();
        const od::json_type type = typeOf(child);
        if (type == od::json_type::object || type == od::json_type::array)
            stack.push_back(Frame::of(*this, child, type)); // top is not used past here
        else
            walkScalar(child, type);
    }
}

void JsonReader::walkScalar(od::value &value, od::json_type type)
{
    // The results are dropped: reading a scalar is what checks it, and its reader throws if it is
    // malformed.
    switch (type) {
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
    case od::json_type::object:
    case od::json_type::array:
        // The callers here sort containers out beforehand; this branch sends any other back to
        // walk().
        walk(value);
        break;
    }
}

void JsonReader::requireEnd()
{
    const char *location = nullptr;
    // The parser still has a position only while tokens remain, so success means that something
    // follows the root value. This holds only after the root has been walked to its end.
    if (m_document.current_location().get(location) == simdjson::SUCCESS)
        throw JsonSyntaxFailure{simdjson::TRAILING_CONTENT, location};
}

void JsonReader::validate()
{
    try {
        // Clears what an earlier read may have left, so that paths start at the root.
        m_path.clear();
        walkDocument();
    } catch (const JsonSyntaxFailure &failure) {
        throw syntaxError(failure);
    }
}

od::json_type JsonReader::startDocument()
{
    // Encoding errors and unclosed strings already show up here, before any value is read. A
    // failure without a place of its own is reported at the end of the text.
    if (const auto error = m_parser.iterate(m_json).get(m_document)) {
        const qsizetype offset = locateStageOneFailure(error, {m_json.data(), m_json.size()});
        throw JsonSyntaxFailure{error, offset >= 0 ? m_json.data() + offset : m_json.data() + m_json.size()};
    }
    od::json_type type;
    if (const auto error = m_document.type().get(type))
        throw JsonSyntaxFailure{error};
    return type;
}

void JsonReader::walkDocument()
{
    // Objects and arrays are walked first and then checked for leftovers; scalars have their own
    // end checks below.
    const od::json_type type = startDocument();
    switch (type) {
    case od::json_type::object:
        walkFrom(Frame::of(*this, check(m_document.get_object())));
        requireEnd();
        return;
    case od::json_type::array:
        walkFrom(Frame::of(*this, check(m_document.get_array())));
        requireEnd();
        return;
    default:
        break;
    }
    // A lone scalar: the parser checks its root scalars up to the end of the
    // text, except numbers out of double range, which are checked here.
    const std::string_view token = check(m_document.raw_json_token());
    // The raw token was taken before the value is read, since it is needed afterwards for the
    // second decoding, the end check and the error position.
    simdjson::error_code error = simdjson::SUCCESS;
    switch (type) {
    case od::json_type::string: {
        error = m_document.get_string().error();
        // As in stringOf(), a lone surrogate is forgiven: decodeLenient() either throws or clears
        // the error.
        if (error == simdjson::STRING_ERROR && *token.data() == '"') {
            decodeLenient(token.data());
            error = simdjson::SUCCESS;
        }
        // The parser stops at the closing quote: what follows it must be
        // only whitespace (`""x` is not JSON).
        if (!error) {
            const char *end = m_json.data() + m_json.size();
            if (const char *rest = afterStringLiteral(token.data(), end)) {
                while (rest < end && (*rest == ' ' || *rest == '\t' || *rest == '\n' || *rest == '\r'))
                    ++rest;
                if (rest < end)
                    throw JsonSyntaxFailure{simdjson::TRAILING_CONTENT, rest};
            }
        }
        break;
    }
    case od::json_type::boolean:
        error = m_document.get_bool().error();
        break;
    case od::json_type::null: {
        bool isNull = false;
        error = m_document.is_null().get(isNull);
        // A token that starts like null without being it may come back as plain false, so that is
        // made an error too.
        if (!error && !isNull)
            error = simdjson::N_ATOM_ERROR;
        break;
    }
    default:
        // The grammar check takes the trimmed token, the end check the whole one with its
        // whitespace. In 1 2 the first token ends before the 2, short of the end of the text,
        // which makes the rest trailing content.
        if (!isJsonNumber(trimmedToken(token)))
            error = simdjson::NUMBER_ERROR;
        else if (token.data() + token.size() != m_json.data() + m_json.size())
            error = simdjson::TRAILING_CONTENT;
        break;
    }
    if (error)
        throw JsonSyntaxFailure{error, token.data()};
}
