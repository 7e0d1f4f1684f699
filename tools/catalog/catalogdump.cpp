/*
 * Writes a catalog as JSON text by appending to a single byte array, going from sections to
 * lessons and on to their videos, pages and hotspots. No document tree is built: each helper adds
 * its own piece, and the caller puts the commas between pieces, except after a rectangle. Keys
 * come out in the order the code writes them and lists in catalog order, so a change of order here
 * changes the output. A missing optional value is written as null and its key stays.
 */
#include "catalog/catalogdump.h"

#include "catalog/catalog.h"
#include "json/jsonwriter.h"

namespace {

// The key goes in unescaped, so it has to be a plain literal such as "id", which gives "id": with
// the colon included. Text from the catalog goes through appendJsonString instead.
void appendKey(QByteArray &out, const char *key)
{
    out.append('"').append(key).append("\":");
}

// Writes an object with one entry per language, or {} when there are no texts. The languages are
// data, so they are escaped like the contents.
void appendLocalized(QByteArray &out, const LocalizedText &text)
{
    out.append('{');
    bool first = true;
    for (const auto &[language, content] : text.texts()) {
        // std::exchange hands back the old flag and stores false, so the first entry gets no comma
        // and each later one gets it in front.
        if (!std::exchange(first, false))
            out.append(',');
        appendJsonString(out, language);
        out.append(':');
        appendJsonString(out, content);
    }
    out.append('}');
}

// The writer is called with the output and one item and must add exactly one JSON value. Commas go
// in front of items from the second on, so an empty list gives [] and no comma is left at the end.
template <typename T, typename Write>
void appendList(QByteArray &out, const QList<T> &items, Write write)
{
    out.append('[');
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.append(',');
        write(out, items[i]);
    }
    out.append(']');
}

// Keeps two cases apart: no hit paths at all gives null, while a list that is present but empty
// gives [].
void appendHitPaths(QByteArray &out, const std::optional<QList<HitPath>> &hitPaths)
{
    if (!hitPaths) {
        out.append("null");
        return;
    }
    appendList(out, *hitPaths, [](QByteArray &out, const HitPath &path) {
        out.append('{');
        appendKey(out, "fillRule");
        // A rule other than NonZero is written as evenOdd, so a new rule in the enum would need
        // its own case here.
        out.append(path.fillRule() == HitPath::FillRule::NonZero ? "\"nonZero\"" : "\"evenOdd\"");
        out.append(',');
        appendKey(out, "commands");
        out.append('[');
        bool first = true;
        // The path is walked by iterator without an index, so a flag tracks the first command.
        for (const HitPath::Command command : path) {
            if (!std::exchange(first, false))
                out.append(',');
            // A command becomes a flat array, the letter first: M with 10 and 20 gives
            // ["M",10,20]. The letter is always there, so each operand can take a comma in front
            // without a check.
            out.append("[\"").append(command.letter).append('"');
            for (const double operand : command.operands) {
                out.append(',');
                appendJsonNumber(out, operand);
            }
            out.append(']');
        }
        out.append("]}");
    });
}

// Adds four members to an object the caller has already opened, and ends with a comma. The caller
// must write another key right after it, or the JSON becomes invalid.
void appendRectangle(QByteArray &out, double x, double y, double width, double height)
{
    appendKey(out, "x");
    appendJsonNumber(out, x);
    out.append(',');
    appendKey(out, "y");
    appendJsonNumber(out, y);
    out.append(',');
    appendKey(out, "width");
    appendJsonNumber(out, width);
    out.append(',');
    appendKey(out, "height");
    appendJsonNumber(out, height);
    out.append(',');
}

// Has the signature appendList expects of a writer, so it can be passed by name for a lesson's
// pages.
void appendPage(QByteArray &out, const LessonPage &page)
{
    out.append('{');
    appendKey(out, "id");
    appendJsonString(out, page.id);
    out.append(',');
    appendKey(out, "title");
    appendLocalized(out, page.title);
    out.append(',');
    appendKey(out, "width");
    appendJsonNumber(out, page.width);
    out.append(',');
    appendKey(out, "height");
    appendJsonNumber(out, page.height);
    out.append(',');
    appendKey(out, "image");
    appendJsonString(out, page.image);
    out.append(',');
    // The sound hotspots appear under the shorter key "hotspots"; readers of the JSON depend on
    // that name, not on the field's.
    appendKey(out, "hotspots");
    appendList(out, page.soundHotspots, [](QByteArray &out, const SoundHotspot &hotspot) {
        out.append('{');
        appendKey(out, "id");
        appendJsonString(out, hotspot.id);
        out.append(',');
        appendRectangle(out, hotspot.x, hotspot.y, hotspot.width, hotspot.height);
        appendKey(out, "audio");
        appendJsonString(out, hotspot.audio);
        out.append(',');
        appendKey(out, "label");
        // An absent label gives null, which stays distinct from a label that is present but empty.
        if (hotspot.label)
            appendJsonString(out, *hotspot.label);
        else
            out.append("null");
        out.append(',');
        appendKey(out, "hitPaths");
        appendHitPaths(out, hotspot.hitPaths);
        out.append('}');
    });
    out.append(',');
    appendKey(out, "navigationHotspots");
    appendList(out, page.navigationHotspots, [](QByteArray &out, const NavigationHotspot &hotspot) {
        out.append('{');
        // These hotspots are written without an id or label, so the rectangle opens the object and
        // its closing comma leads on to the target page.
        appendRectangle(out, hotspot.x, hotspot.y, hotspot.width, hotspot.height);
        appendKey(out, "targetPageId");
        appendJsonString(out, hotspot.targetPageId);
        out.append(',');
        appendKey(out, "hitPaths");
        appendHitPaths(out, hotspot.hitPaths);
        out.append('}');
    });
    out.append('}');
}

// Videos and pages are nested in full inside the lesson, so the output needs no cross-references
// to find them.
void appendLesson(QByteArray &out, const Lesson &lesson)
{
    out.append('{');
    appendKey(out, "id");
    appendJsonString(out, lesson.id);
    out.append(',');
    appendKey(out, "title");
    appendLocalized(out, lesson.title);
    out.append(',');
    appendKey(out, "summary");
    appendLocalized(out, lesson.summary);
    out.append(',');
    appendKey(out, "sourceUrl");
    appendJsonString(out, lesson.sourceUrl);
    out.append(',');
    appendKey(out, "videos");
    appendList(out, lesson.videos, [](QByteArray &out, const LessonVideo &video) {
        out.append('{');
        appendKey(out, "id");
        appendJsonString(out, video.id);
        out.append(',');
        appendKey(out, "title");
        appendLocalized(out, video.title);
        out.append(',');
        appendKey(out, "asset");
        appendJsonString(out, video.asset);
        out.append('}');
    });
    out.append(',');
    appendKey(out, "pages");
    appendList(out, lesson.pages, appendPage);
    out.append('}');
}

} // namespace

// The only function here visible outside the file. A catalog without sections gives
// {"sections":[]}, and no line break is added at the end.
QByteArray catalogToJson(const Catalog &catalog)
{
    QByteArray out;
    out.append('{');
    appendKey(out, "sections");
    appendList(out, catalog.sections(), [](QByteArray &out, const CourseSection &section) {
        out.append('{');
        appendKey(out, "id");
        appendJsonString(out, section.id);
        out.append(',');
        appendKey(out, "title");
        appendLocalized(out, section.title);
        out.append(',');
        appendKey(out, "description");
        appendLocalized(out, section.description);
        out.append(',');
        appendKey(out, "kind");
        appendJsonString(out, section.kind);
        out.append(',');
        appendKey(out, "lessons");
        appendList(out, section.lessons, appendLesson);
        out.append('}');
    });
    out.append('}');
    return out;
}
