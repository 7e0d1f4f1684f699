#include "progressrecord.h"

#include "jsonwriter.h"

#include <simdjson.h>

#include <QHash>

#include <limits>
#include <string_view>
#include <vector>

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

void appendStringArray(QByteArray &out, const QStringList &items)
{
    out += '[';
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ',';
        appendJsonString(out, items[i]);
    }
    out += ']';
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A decoded object behaves like a map: a repeated member name holds its last
// value.
std::optional<element> member(simdjson::dom::object object, std::string_view name)
{
    std::optional<element> found;
    for (const auto field : object) {
        if (field.key == name)
            found = field.value;
    }
    return found;
}

bool isAbsent(const std::optional<element> &value)
{
    return !value || value->is_null();
}

// A JSON integer (no fraction or exponent) that fits the score's type.
std::optional<int> scoreValue(const std::optional<element> &value)
{
    if (!value || value->type() != element_type::INT64)
        return std::nullopt;
    const int64_t number = value->get_int64().value_unsafe();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

// Adds the array's string elements that are not yet in the set. Returns false
// on a type error.
bool addStrings(QStringList &set, const std::optional<element> &value)
{
    if (isAbsent(value))
        return true;
    simdjson::dom::array array;
    if (value->get_array().get(array))
        return false;
    for (const element item : array) {
        std::string_view text;
        if (item.get_string().get(text))
            continue;
        const QString id = toQString(text);
        if (!set.contains(id))
            set.append(id);
    }
    return true;
}

void storeScore(QList<QuizResult> &results, const QString &pageId, int correct, int total)
{
    for (QuizResult &result : results) {
        if (result.pageId == pageId) {
            result.correct = correct;
            result.total = total;
            return;
        }
    }
    results.append({pageId, correct, total});
}

bool addScores(QList<QuizResult> &results, const std::optional<element> &value)
{
    if (isAbsent(value))
        return true;
    simdjson::dom::object object;
    if (value->get_object().get(object))
        return false;

    // Decoded as a map first: a repeated page keeps its first place and its
    // last value.
    std::vector<std::pair<std::string_view, element>> entries;
    QHash<QByteArray, size_t> indexOf;
    for (const auto field : object) {
        const QByteArray key = QByteArray::fromRawData(field.key.data(), qsizetype(field.key.size()));
        if (const auto it = indexOf.constFind(key); it != indexOf.cend()) {
            entries[*it].second = field.value;
        } else {
            indexOf.insert(key, entries.size());
            entries.emplace_back(field.key, field.value);
        }
    }

    for (const auto &[pageId, score] : entries) {
        simdjson::dom::object scoreObject;
        if (score.get_object().get(scoreObject))
            continue;
        const auto correct = scoreValue(member(scoreObject, "correct"));
        const auto total = scoreValue(member(scoreObject, "total"));
        if (correct && total)
            storeScore(results, toQString(pageId), *correct, *total);
    }
    return true;
}

} // namespace

bool ProgressRecord::isLanguage(QStringView code)
{
    return code == u"ar" || code == u"fr" || code == u"en";
}

QByteArray ProgressRecord::toJson() const
{
    QByteArray out;
    out.reserve(96 + 24 * (completed.size() + favorites.size() + 2 * quizResults.size()));
    out += "{\"language\":";
    appendJsonString(out, language);
    out += ",\"lastLessonId\":";
    if (lastLessonId)
        appendJsonString(out, *lastLessonId);
    else
        out += "null";
    out += ",\"completed\":";
    appendStringArray(out, completed);
    out += ",\"favorites\":";
    appendStringArray(out, favorites);
    out += ",\"quizResults\":{";
    for (qsizetype i = 0; i < quizResults.size(); ++i) {
        const QuizResult &result = quizResults[i];
        if (i > 0)
            out += ',';
        appendJsonString(out, result.pageId);
        out += ":{\"correct\":";
        appendJsonInteger(out, result.correct);
        out += ",\"total\":";
        appendJsonInteger(out, result.total);
        out += '}';
    }
    out += "}}";
    return out;
}

void ProgressRecord::applyJson(const QByteArray &utf8)
{
    // The whole text is decoded before anything is applied, so a syntax error
    // anywhere leaves every field alone.
    simdjson::dom::parser parser;
    element root;
    if (parser.parse(utf8.constData(), size_t(utf8.size())).get(root))
        return;
    simdjson::dom::object object;
    if (root.get_object().get(object))
        return;

    std::string_view text;
    if (const auto value = member(object, "language"); value && !value->get_string().get(text)) {
        if (const QString code = toQString(text); isLanguage(code))
            language = code;
    }

    if (const auto value = member(object, "lastLessonId"); isAbsent(value)) {
        lastLessonId.reset();
    } else if (!value->get_string().get(text)) {
        lastLessonId = toQString(text);
    } else {
        return;
    }

    if (!addStrings(completed, member(object, "completed")))
        return;
    if (!addStrings(favorites, member(object, "favorites")))
        return;
    addScores(quizResults, member(object, "quizResults"));
}
