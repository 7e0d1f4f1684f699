/*
 * Keeps the learner's record in memory and turns it into JSON and back. Loading takes two passes:
 * RecordReader decodes the text into a StoredRecord, noting which members were absent or of the
 * wrong type, and applyJson then carries that into the live fields in a fixed order. IdSet and
 * QuizResults each pair a list, which gives the order, with a hash, which gives quick lookup, so
 * both halves must change together. toJson writes from the lists, so that order reaches the stored
 * text.
 */
#include "progress/progressrecord.h"

#include "json/jsonreader.h"
#include "json/jsonwriter.h"

#include <utility>

bool IdSet::insert(const QString &id)
{
    if (m_members.contains(id))
        return false;
    m_members.insert(id);
    m_items.append(id);
    return true;
}

// The hash answers first, so an unknown id costs no search of the list. removeOne takes out the
// first match, which is the only one because insert refuses duplicates.
bool IdSet::remove(const QString &id)
{
    if (!m_members.remove(id))
        return false;
    m_items.removeOne(id);
    return true;
}

void QuizResults::set(const QString &pageId, qint64 correct, qint64 total)
{
    if (const auto it = m_indexOf.constFind(pageId); it != m_indexOf.cend()) {
        QuizResult &result = m_items[*it];
        result.correct = correct;
        result.total = total;
        return;
    }
    // The size before the append is the new entry's position: with two entries stored, the third
    // gets index 2. Positions stay valid because entries are never removed or reordered.
    m_indexOf.insert(pageId, m_items.size());
    m_items.append({pageId, correct, total});
}

namespace {

void writeStringArray(JsonWriter &json, const QStringList &items)
{
    json.beginArray();
    for (const QString &item : items)
        json.string(item);
    json.endArray();
}

// What a member of the stored record held. Absent stands for a missing
// member and for null alike.
enum class Shape { Absent, Value, WrongType };

// The shape tells an empty array from a missing member and from a wrong type; in all three cases
// strings is empty.
struct StoredIds
{
    Shape shape = Shape::Absent;
    QStringList strings; // the string elements, in order
};

// Either number is nullopt when it is missing or its last occurrence is not an integer; applyJson
// then passes over the whole score.
struct StoredScore
{
    std::optional<qint64> correct;
    std::optional<qint64> total;
};

// The stored quiz results as a map: a repeated page keeps its first place
// and its last value, which may not be a score.
struct StoredScores
{
    Shape shape = Shape::Absent;
    QList<std::pair<QString, std::optional<StoredScore>>> entries;
    // Page id to position in entries. For "p1", "p2", "p1" the third member overwrites entry 0 and
    // adds none.
    QHash<QString, qsizetype> indexOf;
};

// The record's members as the text holds them; a repeated member counts with
// its last occurrence, as in a decoded map.
struct StoredRecord
{
    std::optional<QString> language; // when a string
    Shape lastLessonShape = Shape::Absent;
    // Meaningful only while the shape is Value: "a" followed by a repeated null member leaves "a"
    // here with the shape Absent.
    QString lastLessonId;
    StoredIds completed;
    StoredIds favorites;
    StoredScores quizResults;
};

// Reads the record through the application's one JSON layer, so that every
// text that is JSON decodes, however deep it nests or whatever numbers and
// escapes it holds in members this version does not know.
class RecordReader : public JsonReader
{
public:
    explicit RecordReader(simdjson::padded_string_view json) : JsonReader(json, {.maxDepth = 0}) {}

    // nullopt when the text is not JSON or not an object.
    std::optional<StoredRecord> read()
    {
        try {
            validate();
            // A text such as [] or "x" is JSON but no record, so it ends like a syntax error and
            // applyJson changes nothing.
            if (startDocument() != od::json_type::object)
                return std::nullopt;
            StoredRecord record;
            forEachMember(check(m_document.get_object()), [&](std::string_view key, od::value &value) {
                readMember(record, key, value);
            });
            return record;
        } catch (const JsonError &) {
            return std::nullopt;
        } catch (const JsonSyntaxFailure &) {
            return std::nullopt;
        }
    }

private:
    // Consumes the value only when it is null; otherwise the caller can still read it.
    bool takeNull(od::value &value)
    {
        if (typeOf(value) != od::json_type::null)
            return false;
        nullOf(value);
        return true;
    }

    void readMember(StoredRecord &record, std::string_view key, od::value &value)
    {
        if (key == "language") {
            // Clears what an earlier occurrence left: "fr" followed by 5 must end as no language,
            // not as "fr".
            record.language.reset();
            if (typeOf(value) == od::json_type::string)
                record.language = fromUtf8(stringOf(value));
            else
                walk(value);
        } else if (key == "lastLessonId") {
            record.lastLessonShape = Shape::Absent;
            if (takeNull(value))
                return;
            if (typeOf(value) == od::json_type::string) {
                record.lastLessonShape = Shape::Value;
                record.lastLessonId = fromUtf8(stringOf(value));
            } else {
                record.lastLessonShape = Shape::WrongType;
                walk(value);
            }
        } else if (key == "completed") {
            // Assigns a fresh result, so a repeated member replaces the earlier one: ["a"] and
            // then ["b"] leaves only "b".
            record.completed = readIds(value);
        } else if (key == "favorites") {
            record.favorites = readIds(value);
        } else if (key == "quizResults") {
            record.quizResults = readScores(value);
        } else {
            walk(value);
        }
    }

    StoredIds readIds(od::value &value)
    {
        StoredIds ids;
        if (takeNull(value))
            return ids;
        if (typeOf(value) != od::json_type::array) {
            ids.shape = Shape::WrongType;
            walk(value);
            return ids;
        }
        ids.shape = Shape::Value;
        // Elements that are not strings are passed over without spoiling the array: ["a", 5, "b"]
        // yields "a" and "b" with the shape Value. Duplicates stay here and are dropped by
        // IdSet::insert.
        forEachElement(check(value.get_array()), [&](qsizetype, od::value &element) {
            if (typeOf(element) == od::json_type::string)
                ids.strings.append(fromUtf8(stringOf(element)));
            else
                walk(element);
        });
        return ids;
    }

    StoredScores readScores(od::value &value)
    {
        StoredScores scores;
        if (takeNull(value))
            return scores;
        if (typeOf(value) != od::json_type::object) {
            scores.shape = Shape::WrongType;
            walk(value);
            return scores;
        }
        scores.shape = Shape::Value;
        forEachMember(check(value.get_object()), [&](std::string_view key, od::value &score) {
            QString pageId = fromUtf8(key);
            std::optional<StoredScore> stored = readScore(score);
            if (const auto it = scores.indexOf.constFind(pageId); it != scores.indexOf.cend()) {
                scores.entries[*it].second = stored;
            } else {
                // The index entry must be made first: it needs the size before the append, and the
                // next line moves pageId away.
                scores.indexOf.insert(pageId, scores.entries.size());
                scores.entries.append({std::move(pageId), stored});
            }
        });
        return scores;
    }

    // A score object; its members are JSON integers or nullopt.
    std::optional<StoredScore> readScore(od::value &value)
    {
        if (typeOf(value) != od::json_type::object) {
            walk(value);
            return std::nullopt;
        }
        // An empty object comes back as a score with two nullopt members, unlike a value that is
        // no object, which comes back as nullopt.
        StoredScore score;
        forEachMember(check(value.get_object()), [&](std::string_view key, od::value &member) {
            std::optional<qint64> *target = key == "correct" ? &score.correct
                : key == "total"                             ? &score.total
                                                             : nullptr;
            if (target && typeOf(member) == od::json_type::number) {
                *target = integerOf(member);
                return;
            }
            // The last occurrence counts even when it is unusable: "correct": 3 followed by
            // "correct": "x" leaves nullopt.
            if (target)
                target->reset();
            walk(member);
        });
        return score;
    }
};

} // namespace

// The match is exact, so "FR", "fr-CA" and an empty code are refused.
bool ProgressRecord::isLanguage(QStringView code)
{
    return code == u"ar" || code == u"fr" || code == u"en";
}

QByteArray ProgressRecord::toJson() const
{
    JsonWriter json;
    json.beginObject();
    json.key("language").string(language);
    json.key("lastLessonId");
    // Null and a missing member load alike, so "no last lesson" survives a save and a load.
    if (lastLessonId)
        json.string(*lastLessonId);
    else
        json.null();
    json.key("completed");
    writeStringArray(json, completed.items());
    json.key("favorites");
    writeStringArray(json, favorites.items());
    json.key("quizResults").beginObject();
    for (const QuizResult &result : quizResults.items()) {
        json.key(result.pageId).beginObject();
        json.key("correct").integer(result.correct);
        json.key("total").integer(result.total);
        json.endObject();
    }
    json.endObject();
    json.endObject();
    return json.take();
}

// Merges into the current fields rather than replacing them: ids and scores already present stay
// unless the text overwrites them. For {"completed": ["a"], "favorites": 7}, lastLessonId is
// cleared, "a" is added, and the call returns false before the quiz results are reached.
bool ProgressRecord::applyJson(const QByteArray &utf8)
{
    // The whole text is decoded before anything is applied, so a syntax error
    // anywhere leaves every field alone.
    const JsonReader::PaddedText text(utf8);
    const std::optional<StoredRecord> stored = RecordReader(text.view()).read();
    if (!stored)
        return false;

    // An absent or unsupported language keeps the current one and does not count as a failure.
    if (stored->language && isLanguage(*stored->language))
        language = *stored->language;

    switch (stored->lastLessonShape) {
    case Shape::Absent:
        lastLessonId.reset();
        break;
    case Shape::Value:
        lastLessonId = stored->lastLessonId;
        break;
    case Shape::WrongType:
        return false;
    }

    // Completed ids go in before favorites are checked, so a wrong type in favorites does not undo
    // them.
    for (const auto &[ids, set] : {std::pair{&stored->completed, &completed}, std::pair{&stored->favorites, &favorites}}) {
        if (ids->shape == Shape::WrongType)
            return false;
        for (const QString &id : ids->strings)
            set->insert(id);
    }

    if (stored->quizResults.shape == Shape::WrongType)
        return false;
    for (const auto &[pageId, score] : stored->quizResults.entries) {
        // Incomplete scores are passed over one by one, and the result is still true.
        if (score && score->correct && score->total)
            quizResults.set(pageId, *score->correct, *score->total);
    }
    return true;
}
