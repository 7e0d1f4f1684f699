/*
 * Turns a Catalog into JSON text by walking the model from the top down. catalogToJson owns the
 * single JsonWriter, and each function appends one complete value to it, so a call must follow a
 * key or stand inside an array. writeList joins the levels: it is given the function that writes
 * one item. The keys are those in the member tables of CatalogReader, and a key renamed on one
 * side only would be ignored or reported missing on reading.
 */
#include "catalog/catalogwriter.h"

#include "catalog/catalog.h"
#include "json/jsonwriter.h"

namespace {

// Writes an object even for a text that was read from a plain string: "Hello" comes out as
// {"ar":"Hello"}. A text without entries gives {}, which the reader turns into an empty text
// again.
void writeLocalized(JsonWriter &json, const LocalizedText &text)
{
    json.beginObject();
    for (const auto &[language, content] : text.texts())
        json.key(language).string(content);
    json.endObject();
}

// An empty list is written as [], so its key is still there in the output.
template <typename T, typename Write>
void writeList(JsonWriter &json, const QList<T> &items, Write write)
{
    json.beginArray();
    for (const T &item : items)
        write(json, item);
    json.endArray();
}

void writeHitPaths(JsonWriter &json, const std::optional<QList<HitPath>> &hitPaths)
{
    if (!hitPaths) {
        json.null();
        return;
    }
    writeList(json, *hitPaths, [](JsonWriter &json, const HitPath &path) {
        json.beginObject();
        // The names must match the spelling readHitPath compares with, which refuses any other.
        json.key("fillRule").string(path.fillRule() == HitPath::FillRule::NonZero ? "nonZero" : "evenOdd");
        json.key("commands").beginArray();
        for (const HitPath::Command command : path) {
            // The letter is a single char without a terminating zero, so the view is given its
            // length of 1. A command becomes one flat array, such as ["M",10,20].
            json.beginArray().string(std::string_view(&command.letter, 1));
            for (const double operand : command.operands)
                json.number(operand);
            json.endArray();
        }
        json.endArray();
        json.endObject();
    });
}

void writeRectangle(JsonWriter &json, double x, double y, double width, double height)
{
    json.key("x").number(x);
    json.key("y").number(y);
    json.key("width").number(width);
    json.key("height").number(height);
}

void writeSoundHotspot(JsonWriter &json, const SoundHotspot &hotspot)
{
    json.beginObject();
    json.key("id").string(hotspot.id);
    writeRectangle(json, hotspot.x, hotspot.y, hotspot.width, hotspot.height);
    json.key("audio").string(hotspot.audio);
    json.key("label");
    // Null keeps a missing label apart from an empty one; the reader resets the label on null and
    // stores a text otherwise.
    if (hotspot.label)
        json.string(*hotspot.label);
    else
        json.null();
    json.key("hitPaths");
    writeHitPaths(json, hotspot.hitPaths);
    json.endObject();
}

void writeNavigationHotspot(JsonWriter &json, const NavigationHotspot &hotspot)
{
    json.beginObject();
    writeRectangle(json, hotspot.x, hotspot.y, hotspot.width, hotspot.height);
    json.key("targetPageId").string(hotspot.targetPageId);
    json.key("hitPaths");
    writeHitPaths(json, hotspot.hitPaths);
    json.endObject();
}

void writePage(JsonWriter &json, const LessonPage &page)
{
    json.beginObject();
    json.key("id").string(page.id);
    json.key("title");
    writeLocalized(json, page.title);
    json.key("width").number(page.width);
    json.key("height").number(page.height);
    json.key("image").string(page.image);
    json.key("hotspots");
    writeList(json, page.soundHotspots, writeSoundHotspot);
    json.key("navigationHotspots");
    writeList(json, page.navigationHotspots, writeNavigationHotspot);
    json.endObject();
}

void writeVideo(JsonWriter &json, const LessonVideo &video)
{
    json.beginObject();
    json.key("id").string(video.id);
    json.key("title");
    writeLocalized(json, video.title);
    json.key("asset").string(video.asset);
    json.endObject();
}

void writeLesson(JsonWriter &json, const Lesson &lesson)
{
    json.beginObject();
    json.key("id").string(lesson.id);
    json.key("title");
    writeLocalized(json, lesson.title);
    json.key("summary");
    writeLocalized(json, lesson.summary);
    json.key("sourceUrl").string(lesson.sourceUrl);
    json.key("videos");
    writeList(json, lesson.videos, writeVideo);
    json.key("pages");
    writeList(json, lesson.pages, writePage);
    json.endObject();
}

void writeSection(JsonWriter &json, const CourseSection &section)
{
    json.beginObject();
    json.key("id").string(section.id);
    json.key("title");
    writeLocalized(json, section.title);
    json.key("description");
    writeLocalized(json, section.description);
    json.key("kind").string(section.kind);
    json.key("lessons");
    writeList(json, section.lessons, writeLesson);
    json.endObject();
}

} // namespace

QByteArray catalogToJson(const Catalog &catalog)
{
    JsonWriter json;
    json.beginObject();
    json.key("sections");
    writeList(json, catalog.sections(), writeSection);
    json.endObject();
    // Taken only after the outermost object is closed, when the text is complete.
    return json.take();
}
