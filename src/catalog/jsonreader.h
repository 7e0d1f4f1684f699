#pragma once

// The JSON side of the catalog reader: walking simdjson On-Demand values
// with validation, the path of the value being read, and the errors that
// name it. Private to the catalog library.

#include "catalog.h"

#include <simdjson.h>

#include <QByteArray>
#include <QString>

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
    explicit JsonReader(simdjson::padded_string_view json) : m_json(json) {}

    // Walks the whole text anew; throws its first syntax error as a
    // CatalogError, if there is one.
    void validate();

protected:
    struct Segment
    {
        std::string_view key;
        qsizetype index = -1;
    };
    // The path to the value being read. A value at path length n has parser
    // depth n + 1 and the parser can open containers only below its maximum
    // depth, so deeper paths are refused here; this also bounds the
    // recursion of the readers.
    class Path
    {
    public:
        Path() : m_segments(simdjson::DEFAULT_MAX_DEPTH - 2) {}
        void push(Segment segment)
        {
            if (m_depth == m_segments.size())
                throw JsonSyntaxFailure{simdjson::DEPTH_ERROR};
            m_segments[m_depth++] = segment;
        }
        void pop() { --m_depth; }
        void clear() { m_depth = 0; }
        const Segment *begin() const { return m_segments.data(); }
        const Segment *end() const { return m_segments.data() + m_depth; }

    private:
        std::vector<Segment> m_segments;
        std::size_t m_depth = 0;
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
            const std::string_view key = check(field.unescaped_key());
            Scope scope(m_path, {key});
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
            handle(index, element);
            ++index;
        }
    }

    // Readers of one value each; they throw JsonSyntaxFailure for bad JSON.
    od::json_type typeOf(od::value &value);
    std::string_view stringOf(od::value &value);
    bool boolOf(od::value &value);
    void nullOf(od::value &value);
    // The token as written and its value.
    std::pair<std::string_view, double> numberOf(od::value &value);
    // Any value as text: strings unchanged, numbers by their text form,
    // true, false, null, and arrays and objects as compact JSON.
    QString textForm(od::value &value);
    // Reads a value only to validate it.
    void walk(od::value &value);

    static QString fromUtf8(std::string_view text)
    {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    std::string pathText(std::string_view lastKey = {}) const;
    // `"member" must be <expected>`, at the current path (plus pathKey).
    [[noreturn]] void typeError(std::string_view member, const char *expected, std::string_view pathKey = {});
    [[noreturn]] void formatError(const char *message, std::string_view pathKey = {});
    CatalogError syntaxError(const JsonSyntaxFailure &failure);

private:
    void appendCompactJson(QByteArray &out, od::value &value);
    void walkDocument();

    simdjson::padded_string_view m_json;
    od::parser m_parser;

protected:
    // Declared after the parser, which it refers to.
    od::document m_document;
    Path m_path;
};
