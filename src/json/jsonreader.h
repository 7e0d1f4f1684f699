#pragma once

// The JSON reading layer shared by every JSON text the application reads:
// walking simdjson On-Demand values with validation, the path of the value
// being read, and the errors that name it. Every text that is valid JSON
// reads: numbers beyond the double range become infinities or zeros, and
// escaped lone surrogates become U+FFFD, where the parser alone refuses them.

#include "json/jsonerror.h"

#include <simdjson.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace od = simdjson::ondemand;

// Text that is not JSON. No member reader catches it, so it wins over any
// type or format error.
struct JsonSyntaxFailure
{
    simdjson::error_code code;
    const char *at = nullptr; // nullptr: where the parser stands
};

class JsonReader
{
public:
    struct Options
    {
        // Deepest path that reads; 0 for no limit. Deeper text is a format
        // error. Only a limit keeps the recursive readers off the stack's end.
        std::size_t maxDepth = simdjson::DEFAULT_MAX_DEPTH - 2;
        // Checked every few hundred values; a requested stop throws
        // JsonReadStopped.
        std::stop_token stop;
    };

    explicit JsonReader(simdjson::padded_string_view json);
    JsonReader(simdjson::padded_string_view json, Options options);

    // Walks the whole text anew; throws its first syntax error as a
    // JsonError, if there is one.
    void validate();

    // A copy of the text with the room the parser reads past its end.
    // Texts that already have the room are viewed, not copied.
    class PaddedText
    {
    public:
        explicit PaddedText(const QByteArray &utf8);
        simdjson::padded_string_view view() const { return m_view; }

    private:
        std::optional<simdjson::padded_string> m_copy;
        simdjson::padded_string_view m_view;
    };

protected:
    struct Segment
    {
        std::string_view key;
        qsizetype index = -1;
    };
    // The path to the value being read.
    class Path
    {
    public:
        explicit Path(std::size_t maxDepth) : m_maxDepth(maxDepth) {}
        void push(Segment segment)
        {
            if (m_maxDepth != 0 && m_segments.size() == m_maxDepth)
                throw JsonSyntaxFailure{simdjson::DEPTH_ERROR};
            m_segments.push_back(segment);
        }
        void pop() { m_segments.pop_back(); }
        void clear() { m_segments.clear(); }
        auto begin() const { return m_segments.begin(); }
        auto end() const { return m_segments.end(); }

    private:
        std::vector<Segment> m_segments;
        std::size_t m_maxDepth;
    };
    class Scope
    {
    public:
        Scope(Path &path, Segment segment) : m_path(path) { m_path.push(segment); }
        ~Scope() { m_path.pop(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        Path &m_path;
    };

    // Starts the document; the type of its top-level value.
    od::json_type startDocument();
    // Throws unless the top-level value was the last thing in the text.
    void requireEnd();

    template <typename T>
    T check(simdjson::simdjson_result<T> &&result)
    {
        T value;
        if (const auto error = std::move(result).get(value))
            throw JsonSyntaxFailure{error};
        return value;
    }

    // Calls handle(key, value) for each member, with the key on the path.
    template <typename Handle>
    void forEachMember(od::object object, Handle &&handle)
    {
        for (auto result : object) {
            od::field field = check(std::move(result));
            const std::string_view key = keyOf(field);
            Scope scope(m_path, {key});
            countValue();
            handle(key, field.value());
        }
    }
    // Calls handle(index, value) for each element, with the index on the path.
    template <typename Handle>
    void forEachElement(od::array array, Handle &&handle)
    {
        qsizetype index = 0;
        for (auto result : array) {
            od::value element = check(std::move(result));
            Scope scope(m_path, {{}, index});
            countValue();
            handle(index, element);
            ++index;
        }
    }

    // Readers of one value each; they throw JsonSyntaxFailure for bad JSON.
    od::json_type typeOf(od::value &value);
    std::string_view stringOf(od::value &value);
    std::string_view keyOf(od::field &field);
    bool boolOf(od::value &value);
    void nullOf(od::value &value);
    // The token as written and its value.
    std::pair<std::string_view, double> numberOf(od::value &value);
    // A number written without fraction or exponent that fits 64 bits;
    // nullopt for any other number.
    std::optional<std::int64_t> integerOf(od::value &value);
    // Any value as text: strings unchanged, numbers by their text form,
    // true, false, null, and arrays and objects as compact JSON.
    QString textForm(od::value &value);
    // Reads a value only to validate it, without recursion: a text may nest
    // deeper than the stack allows.
    void walk(od::value &value);

    static QString fromUtf8(std::string_view text)
    {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    std::string pathText(std::string_view lastKey = {}) const;
    // `"member" must be <expected>`, at the current path (plus pathKey).
    [[noreturn]] void typeError(std::string_view member, const char *expected, std::string_view pathKey = {});
    [[noreturn]] void formatError(const char *message, std::string_view pathKey = {});
    JsonError syntaxError(const JsonSyntaxFailure &failure);

private:
    struct Frame;
    void walkFrom(Frame frame);
    void walkScalar(od::value &value, od::json_type type);
    void appendCompactJson(QByteArray &out, od::value &value);
    void walkDocument();
    void countValue()
    {
        if ((++m_valuesRead & 0x3ff) == 0 && m_stop.stop_requested())
            throw JsonReadStopped();
    }
    // A string with escaped lone surrogates, which the parser refuses.
    std::string_view decodeLenient(const char *openingQuote);

    simdjson::padded_string_view m_json;
    od::parser m_parser;
    std::stop_token m_stop;
    std::uint64_t m_valuesRead = 0;
    // Strings decoded here; a deque keeps earlier views valid.
    std::deque<std::string> m_decoded;

protected:
    // Declared after the parser, which it refers to.
    od::document m_document;
    Path m_path;
};
