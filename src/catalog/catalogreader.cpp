// Reads "assets/catalog.json" into the course model in one pass of
// simdjson's On-Demand parser.
//
// Each object is iterated once and every member is dispatched by key as it
// comes. The outcome of each member is kept until the object ends, and the
// first failure in the order of the member table is raised then: the member
// order of the file never decides which error wins. A member given twice
// counts with its last occurrence (as most JSON decoders keep it).
//
// Every value is consumed with validation (ignored members are walked, not
// skipped), so a catalog that loads is valid JSON. When a member fails, the
// whole text is walked once more: a text that is not JSON reports its first
// syntax error instead, as a decoder that reads everything first would.

#include "catalog/catalog.h"

#include "catalog/assetbundle.h"
#include "json/jsonreader.h"

#include <QHash>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// A member of an object kind; requiredType names the expected JSON type of
// a required member, nullptr for one that may be missing.
struct MemberRule
{
    std::string_view key;
    const char *requiredType = nullptr;
};

// Each object kind names its members in table order; Unknown is any other.
enum class CatalogMember { Unknown = -1, Sections };
// The order must match sectionMembers, because memberOf casts a table index straight to the enum:
// Kind is 3 since "kind" stands at index 3. The same holds for each enum here and its table, so a
// new member goes to the same place in both.
enum class SectionMember { Unknown = -1, Id, Title, Description, Kind, Level, Lessons };
enum class LessonMember { Unknown = -1, Id, Title, Summary, SourceUrl, Videos, Pages };
enum class VideoMember { Unknown = -1, Id, Title, Asset };
enum class PageMember { Unknown = -1, Id, Title, Width, Height, Image, Hotspots, NavigationHotspots };
enum class SoundHotspotMember { Unknown = -1, Id, X, Y, Width, Height, Audio, Label, HitPaths };
enum class NavigationHotspotMember { Unknown = -1, Id, X, Y, Width, Height, TargetPageId, HitPaths };
enum class HitPathMember { Unknown = -1, FillRule, Commands };

constexpr std::array<MemberRule, 1> catalogMembers{{{"sections"}}};
constexpr std::array<MemberRule, 6> sectionMembers{{
    {"id", "a string"}, {"title"}, {"description"}, {"kind"}, {"level"}, {"lessons"}}};
constexpr std::array<MemberRule, 6> lessonMembers{{
    {"id", "a string"}, {"title"}, {"summary"}, {"sourceUrl"}, {"videos"}, {"pages"}}};
constexpr std::array<MemberRule, 3> videoMembers{{{"id", "a string"}, {"title"}, {"asset", "a string"}}};
constexpr std::array<MemberRule, 7> pageMembers{{
    {"id", "a string"}, {"title"}, {"width", "a number"}, {"height", "a number"},
    {"image", "a string"}, {"hotspots"}, {"navigationHotspots"}}};
// A rule without a type only says that the member may be missing. Its value can still fail when it
// is there: "hitPaths" given as a string raises a type error from readObjectList.
constexpr std::array<MemberRule, 8> soundHotspotMembers{{
    {"id"}, {"x", "a number"}, {"y", "a number"}, {"width", "a number"}, {"height", "a number"},
    {"audio", "a string"}, {"label"}, {"hitPaths"}}};
constexpr std::array<MemberRule, 7> navigationHotspotMembers{{
    {"id"}, {"x", "a number"}, {"y", "a number"}, {"width", "a number"}, {"height", "a number"},
    {"targetPageId", "a string"}, {"hitPaths"}}};
constexpr std::array<MemberRule, 2> hitPathMembers{{{"fillRule"}, {"commands", "an array"}}};

// Finds a key by comparing it with each rule in turn and returns the index as the enum value. A
// key in no rule gives Unknown, which has no slot in MemberOutcomes and must go to walk instead.
template <typename Member, std::size_t N>
Member memberOf(const std::array<MemberRule, N> &members, std::string_view key)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (members[i].key == key)
            return Member(i);
    }
    return Member::Unknown;
}

// The outcome of each member of one object, in table order.
template <std::size_t N>
class MemberOutcomes
{
public:
    // Runs the reader of one member and keeps a JsonError it throws, so that the rest of the
    // object is still read. Failures climb level by level this way: one raised for a lesson is
    // caught here as the outcome of the section's "lessons", and competes there with the section's
    // other members.
    template <typename Member, typename Read>
    void read(Member member, Read &&read)
    {
        // Unknown is -1 and would become a huge index after this cast, so only a member with a
        // place in the table may be passed.
        const auto index = std::size_t(member);
        m_seen[index] = true;
        // Clears what an earlier occurrence left. With {"id": 5, "id": "a"} the first read stores
        // a type error and the second removes it; in the opposite order the error is stored last
        // and stays.
        m_failures[index].reset();
        try {
            read();
        } catch (JsonError &failure) {
            m_failures[index].emplace(std::move(failure));
        }
    }
    bool seen(std::size_t member) const { return m_seen[member]; }
    const std::optional<JsonError> &failure(std::size_t member) const { return m_failures[member]; }

private:
    // The braces start every flag at false. Without them the flags of a local object would be
    // indeterminate, and a missing required member could pass as seen.
    std::array<bool, N> m_seen{};
    std::array<std::optional<JsonError>, N> m_failures;
};

// Builds the model from the top down: readCatalog reads sections, and each object reader hands the
// reader of the next level to readObjectList. A reader fills a local value while it walks the
// members, then calls raiseFirstFailure, and returns the value only if that does not throw. A
// half-read object therefore never leaves its reader.
class CatalogReader : public JsonReader
{
public:
    using JsonReader::JsonReader;

    Catalog read();

private:
    Catalog readCatalog();
    CourseSection readSection(od::object object);
    Lesson readLesson(od::object object);
    LessonVideo readVideo(od::object object);
    LessonPage readPage(od::object object);
    SoundHotspot readSoundHotspot(od::object object);
    NavigationHotspot readNavigationHotspot(od::object object);
    HitPath readHitPath(od::object object);
    void readCommand(od::value &value);

    template <typename T, typename Read>
    QList<T> readObjectList(od::value &value, std::string_view member, Read read, bool nullAllowed = true);
    template <std::size_t N>
    void raiseFirstFailure(const std::array<MemberRule, N> &members, const MemberOutcomes<N> &outcomes);

    QString requiredString(od::value &value, std::string_view member);
    QString defaultedString(od::value &value, std::string_view member, QString fallback);
    double requiredNumber(od::value &value, std::string_view member);
    LocalizedText localized(od::value &value);

    // Letters and operands of the outline being read, reused from outline to
    // outline; each outline gets copies of the exact size.
    std::string m_letters;
    std::vector<double> m_operands;
};

// Settles an object after its last member has been walked; called earlier, it would report members
// as missing that are still to come. It follows the table, so a page with a bad "image" (index 4)
// and no "width" (index 2) reports "width", whatever comes first in the text.
template <std::size_t N>
void CatalogReader::raiseFirstFailure(const std::array<MemberRule, N> &members, const MemberOutcomes<N> &outcomes)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (const auto &failure = outcomes.failure(i))
            throw *failure;
        // A member of the wrong type counts as seen and has its own failure, raised just above, so
        // this test only meets members that never came.
        if (members[i].requiredType && !outcomes.seen(i))
            typeError(members[i].key, members[i].requiredType, members[i].key);
    }
}

// Reads an array of objects, calling the given member function for each element. The first element
// that fails ends the list with its exception, and the caller's MemberOutcomes keeps that as the
// failure of the whole member.
template <typename T, typename Read>
QList<T> CatalogReader::readObjectList(od::value &value, std::string_view member, Read read, bool nullAllowed)
{
    QList<T> list;
    const od::json_type type = typeOf(value);
    // A null counts as an empty list where the caller allows it. As the result is assigned over
    // the model's list, a null given after a filled array for the same member empties it again.
    if (type == od::json_type::null && nullAllowed) {
        nullOf(value);
        return list;
    }
    if (type != od::json_type::array)
        typeError(member, "an array");
    forEachElement(check(value.get_array()), [&](qsizetype index, od::value &element) {
        // The element's position goes into the name given to typeError, so that the message can
        // point at one entry such as "pages[2]" and not just at the list.
        if (typeOf(element) != od::json_type::object)
            typeError(std::string(member) + '[' + std::to_string(index) + ']', "an object");
        list.emplaceBack((this->*read)(check(element.get_object())));
    });
    // Growth leaves room for more, up to twice the size: a catalog never grows.
    list.squeeze();
    return list;
}

QString CatalogReader::requiredString(od::value &value, std::string_view member)
{
    if (typeOf(value) != od::json_type::string)
        typeError(member, "a string");
    return fromUtf8(stringOf(value));
}

// The fallback stands in for an explicit null only. A missing member never gets here and leaves
// the field as the model type initialised it.
QString CatalogReader::defaultedString(od::value &value, std::string_view member, QString fallback)
{
    switch (typeOf(value)) {
    case od::json_type::string:
        return fromUtf8(stringOf(value));
    case od::json_type::null:
        nullOf(value);
        return fallback;
    default:
        typeError(member, "a string");
    }
}

double CatalogReader::requiredNumber(od::value &value, std::string_view member)
{
    if (typeOf(value) != od::json_type::number)
        typeError(member, "a number");
    return numberOf(value).second;
}

// Accepts three shapes: a plain string, an object of texts by language, and anything else, which
// counts as no text. A title given as a number is thus not a type error.
LocalizedText CatalogReader::localized(od::value &value)
{
    switch (typeOf(value)) {
    case od::json_type::string:
        // A plain string becomes a single entry under "ar", the same result as an object with only
        // that language.
        return LocalizedText(QList<LocalizedText::Entry>{{QStringLiteral("ar"), fromUtf8(stringOf(value))}});
    case od::json_type::object: {
        // A repeated language keeps its first place and its last text. A
        // few entries are compared directly; many go through a hash, or a
        // text with tens of thousands of entries would take minutes.
        constexpr qsizetype directLookups = 8;
        QList<LocalizedText::Entry> entries;
        QHash<QString, qsizetype> indexOf;
        forEachMember(check(value.get_object()), [&](std::string_view key, od::value &text) {
            QString language = fromUtf8(key);
            QString content = textForm(text);
            qsizetype found = -1;
            // Checked against the entries stored so far. With 8 stored, the next key is still
            // compared directly; with 9 stored, the lookup moves to the hash.
            if (entries.size() <= directLookups) {
                for (qsizetype i = 0; i < entries.size() && found < 0; ++i) {
                    if (entries[i].first == language)
                        found = i;
                }
            } else {
                // The hash is filled once, at the first lookup past the limit, and has to take in
                // the 9 entries stored before it was in use. A key missing from it would be
                // appended a second time.
                if (indexOf.isEmpty()) {
                    for (qsizetype i = 0; i < entries.size(); ++i)
                        indexOf.insert(entries[i].first, i);
                }
                found = indexOf.value(language, -1);
            }
            if (found >= 0) {
                entries[found].second = std::move(content);
                return;
            }
            // The current size is the index the new entry is about to get. This has to come before
            // the append, which changes the size and moves the language away. While the hash is
            // still empty nothing is added, as its first use fills it from the list.
            if (!indexOf.isEmpty())
                indexOf.insert(language, entries.size());
            entries.emplaceBack(std::move(language), std::move(content));
        });
        return LocalizedText(std::move(entries));
    }
    default:
        // The value has to be consumed even though it is not used, so that its content is
        // validated like the rest.
        walk(value);
        return {};
    }
}

// Entry point of the reader. A JsonSyntaxFailure is not a member's outcome: it is converted here,
// in one place, with the path cleared before reading starts.
Catalog CatalogReader::read()
{
    try {
        m_path.clear();
        return readCatalog();
    } catch (const JsonSyntaxFailure &failure) {
        throw syntaxError(failure);
    }
}

Catalog CatalogReader::readCatalog()
{
    // Checked before any member is read; there is no member table for the top level itself, so the
    // error is thrown directly and not through MemberOutcomes.
    if (startDocument() != od::json_type::object)
        throw JsonError(JsonError::Kind::Type, "The top level must be an object");

    QList<CourseSection> sections;
    MemberOutcomes<catalogMembers.size()> outcomes;
    forEachMember(check(m_document.get_object()), [&](std::string_view key, od::value &value) {
        switch (memberOf<CatalogMember>(catalogMembers, key)) {
        case CatalogMember::Sections:
            outcomes.read(CatalogMember::Sections, [&] { sections = readObjectList<CourseSection>(value, key, &CatalogReader::readSection); });
            break;
        default:
            walk(value);
        }
    });
    // Runs before the member outcomes are raised, so a failure about what follows the top-level
    // object comes before a failure inside "sections".
    requireEnd();
    raiseFirstFailure(catalogMembers, outcomes);
    return Catalog(std::move(sections));
}

CourseSection CatalogReader::readSection(od::object object)
{
    CourseSection section;
    MemberOutcomes<sectionMembers.size()> outcomes;
    forEachMember(object, [&](std::string_view key, od::value &value) {
        const auto member = memberOf<SectionMember>(sectionMembers, key);
        switch (member) {
        case SectionMember::Id:
            // The lambda assigns only after requiredString has returned, so a failing value leaves
            // the field untouched and the failure is all that is recorded.
            outcomes.read(member, [&] { section.id = requiredString(value, key); });
            break;
        case SectionMember::Title:
            outcomes.read(member, [&] { section.title = localized(value); });
            break;
        case SectionMember::Description:
            outcomes.read(member, [&] { section.description = localized(value); });
            break;
        case SectionMember::Kind:
            // A null kind reads as "course"; a number or an object is a type error.
            outcomes.read(member, [&] { section.kind = defaultedString(value, key, QStringLiteral("course")); });
            break;
        case SectionMember::Lessons:
            outcomes.read(member, [&] { section.lessons = readObjectList<Lesson>(value, key, &CatalogReader::readLesson); });
            break;
        case SectionMember::Unknown:
        default:
            walk(value);
        }
    });
    raiseFirstFailure(sectionMembers, outcomes);
    return section;
}

Lesson CatalogReader::readLesson(od::object object)
{
    Lesson lesson;
    MemberOutcomes<lessonMembers.size()> outcomes;
    forEachMember(object, [&](std::string_view key, od::value &value) {
        const auto member = memberOf<LessonMember>(lessonMembers, key);
        switch (member) {
        case LessonMember::Id:
            outcomes.read(member, [&] { lesson.id = requiredString(value, key); });
            break;
        case LessonMember::Title:
            outcomes.read(member, [&] { lesson.title = localized(value); });
            break;
        case LessonMember::Summary:
            outcomes.read(member, [&] { lesson.summary = localized(value); });
            break;
        case LessonMember::SourceUrl:
            // A null address becomes an empty string, so the model does not tell the two apart.
            outcomes.read(member, [&] { lesson.sourceUrl = defaultedString(value, key, QString()); });
            break;
        case LessonMember::Videos:
            outcomes.read(member, [&] { lesson.videos = readObjectList<LessonVideo>(value, key, &CatalogReader::readVideo); });
            break;
        case LessonMember::Pages:
            outcomes.read(member, [&] { lesson.pages = readObjectList<LessonPage>(value, key, &CatalogReader::readPage); });
            break;
        case LessonMember::Unknown:
        default:
            walk(value);
        }
    });
    raiseFirstFailure(lessonMembers, outcomes);
    // Reached only when no member failed. A default-constructed Lesson does not get this mark,
    // which is how CourseCatalog::lessonById can signal an unknown id.
    lesson.markValid();
    return lesson;
}

LessonVideo CatalogReader::readVideo(od::object object)
{
    LessonVideo video;
    MemberOutcomes<videoMembers.size()> outcomes;
    forEachMember(object, [&](std::string_view key, od::value &value) {
        const auto member = memberOf<VideoMember>(videoMembers, key);
        switch (member) {
        case VideoMember::Id:
            outcomes.read(member, [&] { video.id = requiredString(value, key); });
            break;
        case VideoMember::Title:
            outcomes.read(member, [&] { video.title = localized(value); });
            break;
        case VideoMember::Asset:
            outcomes.read(member, [&] { video.asset = requiredString(value, key); });
            break;
        case VideoMember::Unknown:
        default:
            walk(value);
        }
    });
    raiseFirstFailure(videoMembers, outcomes);
    return video;
}

LessonPage CatalogReader::readPage(od::object object)
{
    LessonPage page;
    MemberOutcomes<pageMembers.size()> outcomes;
    forEachMember(object, [&](std::string_view key, od::value &value) {
        const auto member = memberOf<PageMember>(pageMembers, key);
        switch (member) {
        case PageMember::Id:
            outcomes.read(member, [&] { page.id = requiredString(value, key); });
            break;
        case PageMember::Title:
            outcomes.read(member, [&] { page.title = localized(value); });
            break;
        case PageMember::Width:
            outcomes.read(member, [&] { page.width = requiredNumber(value, key); });
            break;
        case PageMember::Height:
            outcomes.read(member, [&] { page.height = requiredNumber(value, key); });
            break;
        case PageMember::Image:
            outcomes.read(member, [&] { page.image = requiredString(value, key); });
            break;
        case PageMember::Hotspots:
            outcomes.read(member, [&] {
                // The JSON key is "hotspots" while the model field is soundHotspots; the writer
                // uses the same pair of names.
                page.soundHotspots = readObjectList<SoundHotspot>(value, key, &CatalogReader::readSoundHotspot);
            });
            break;
        case PageMember::NavigationHotspots:
            outcomes.read(member, [&] {
                page.navigationHotspots =
                    readObjectList<NavigationHotspot>(value, key, &CatalogReader::readNavigationHotspot);
            });
            break;
        case PageMember::Unknown:
        default:
            walk(value);
        }
    });
    raiseFirstFailure(pageMembers, outcomes);
    return page;
}

SoundHotspot CatalogReader::readSoundHotspot(od::object object)
{
    SoundHotspot hotspot;
    // Set before the members are walked: "id" is optional here, and a hotspot without one keeps
    // the text "null" as its id.
    hotspot.id = QStringLiteral("null");
    MemberOutcomes<soundHotspotMembers.size()> outcomes;
    forEachMember(object, [&](std::string_view key, od::value &value) {
        const auto member = memberOf<SoundHotspotMember>(soundHotspotMembers, key);
        switch (member) {
        case SoundHotspotMember::Id:
            outcomes.read(member, [&] { hotspot.id = textForm(value); });
            break;
        case SoundHotspotMember::X:
            outcomes.read(member, [&] { hotspot.x = requiredNumber(value, key); });
            break;
        case SoundHotspotMember::Y:
            outcomes.read(member, [&] { hotspot.y = requiredNumber(value, key); });
            break;
        case SoundHotspotMember::Width:
            outcomes.read(member, [&] { hotspot.width = requiredNumber(value, key); });
            break;
        case SoundHotspotMember::Height:
            outcomes.read(member, [&] { hotspot.height = requiredNumber(value, key); });
            break;
        case SoundHotspotMember::Audio:
            outcomes.read(member, [&] { hotspot.audio = requiredString(value, key); });
            break;
        case SoundHotspotMember::Label:
            outcomes.read(member, [&] {
                if (typeOf(value) == od::json_type::null) {
                    nullOf(value);
                    // Needed for repeated members: after {"label": "a", "label": null} the last
                    // one counts, so the text stored by the first has to be dropped.
                    hotspot.label.reset();
                } else {
                    hotspot.label = textForm(value);
                }
            });
            break;
        case SoundHotspotMember::HitPaths:
            outcomes.read(member, [&] {
                hotspot.hitPaths = readObjectList<HitPath>(value, key, &CatalogReader::readHitPath, false);
            });
            break;
        case SoundHotspotMember::Unknown:
        default:
            walk(value);
        }
    });
    raiseFirstFailure(soundHotspotMembers, outcomes);
    return hotspot;
}

NavigationHotspot CatalogReader::readNavigationHotspot(od::object object)
{
    NavigationHotspot hotspot;
    MemberOutcomes<navigationHotspotMembers.size()> outcomes;
    forEachMember(object, [&](std::string_view key, od::value &value) {
        const auto member = memberOf<NavigationHotspotMember>(navigationHotspotMembers, key);
        switch (member) {
        case NavigationHotspotMember::X:
            outcomes.read(member, [&] { hotspot.x = requiredNumber(value, key); });
            break;
        case NavigationHotspotMember::Y:
            outcomes.read(member, [&] { hotspot.y = requiredNumber(value, key); });
            break;
        case NavigationHotspotMember::Width:
            outcomes.read(member, [&] { hotspot.width = requiredNumber(value, key); });
            break;
        case NavigationHotspotMember::Height:
            outcomes.read(member, [&] { hotspot.height = requiredNumber(value, key); });
            break;
        case NavigationHotspotMember::TargetPageId:
            outcomes.read(member, [&] { hotspot.targetPageId = requiredString(value, key); });
            break;
        case NavigationHotspotMember::HitPaths:
            outcomes.read(member, [&] {
                hotspot.hitPaths = readObjectList<HitPath>(value, key, &CatalogReader::readHitPath, false);
            });
            break;
        case NavigationHotspotMember::Unknown:
        default:
            walk(value);
        }
    });
    raiseFirstFailure(navigationHotspotMembers, outcomes);
    return hotspot;
}

// Reads the fill rule and the commands into locals and builds the HitPath at the end, since its
// constructor takes all three parts at once. Without a "fillRule" the path stays even-odd.
HitPath CatalogReader::readHitPath(od::object object)
{
    HitPath::FillRule fillRule = HitPath::FillRule::EvenOdd;
    QByteArray letters;
    QList<double> operands;
    MemberOutcomes<hitPathMembers.size()> outcomes;
    forEachMember(object, [&](std::string_view key, od::value &value) {
        const auto member = memberOf<HitPathMember>(hitPathMembers, key);
        switch (member) {
        case HitPathMember::FillRule:
            outcomes.read(member, [&] {
                switch (typeOf(value)) {
                case od::json_type::string: {
                    const std::string_view name = stringOf(value);
                    if (name == "evenOdd")
                        fillRule = HitPath::FillRule::EvenOdd;
                    else if (name == "nonZero")
                        fillRule = HitPath::FillRule::NonZero;
                    else
                        formatError("Unsupported hit-path fill rule");
                    break;
                }
                case od::json_type::null:
                    nullOf(value);
                    // Set again and not left as it is, because an earlier "fillRule" in the same
                    // object may have chosen nonZero.
                    fillRule = HitPath::FillRule::EvenOdd;
                    break;
                default:
                    typeError(key, "a string");
                }
            });
            break;
        case HitPathMember::Commands:
            outcomes.read(member, [&] {
                if (typeOf(value) != od::json_type::array)
                    typeError(key, "an array");
                // The buffers still hold the previous outline, or an earlier "commands" of this
                // one, so both must be emptied before the first readCommand.
                m_letters.clear();
                m_operands.clear();
                forEachElement(check(value.get_array()), [&](qsizetype, od::value &command) {
                    readCommand(command);
                });
                // Copied only after all commands were read. If one of them throws, the locals keep
                // their former content, but the recorded failure is raised below before they are
                // used.
                letters = QByteArray(m_letters.data(), qsizetype(m_letters.size()));
                operands = QList<double>(m_operands.begin(), m_operands.end());
            });
            break;
        case HitPathMember::Unknown:
        default:
            walk(value);
        }
    });
    raiseFirstFailure(hitPathMembers, outcomes);
    // Comes after raiseFirstFailure, so a missing or faulty "commands" has already been reported.
    // The empty test catches "commands": [] and also has to come first, as front() needs at least
    // one letter.
    if (letters.isEmpty() || letters.front() != 'M')
        formatError("A hit path must start with a move command", "commands");
    return HitPath(fillRule, std::move(letters), std::move(operands));
}

// Appends one command to the outline being read, or throws and appends
// nothing.
void CatalogReader::readCommand(od::value &value)
{
    if (typeOf(value) != od::json_type::array)
        formatError("Invalid hit-path command");
    char letter = 0;
    std::array<double, 4> operands{};
    // Stays -1 until a known command name has been read, which lets the checks below tell "no name
    // yet" from a command that takes no operands.
    int operandCount = -1;
    int count = 0;
    // Errors name the command, not its item: no path segment per item.
    qsizetype index = -1;
    for (auto result : check(value.get_array())) {
        od::value item = check(std::move(result));
        if (++index == 0) {
            if (typeOf(item) == od::json_type::string) {
                const std::string_view name = stringOf(item);
                // Only a name of exactly one character is looked up. An empty name, a longer one
                // or an item that is not a string leaves operandCount at -1 and fails just below.
                if (name.size() == 1) {
                    operandCount = HitPath::operandCountOf(name.front());
                    letter = name.front();
                }
            }
            if (operandCount < 0)
                formatError("Unsupported hit-path command");
            continue;
        }
        // The count is tested before the item is stored, which keeps count below operandCount and
        // the write inside the array of four, as long as no command takes more than four operands.
        // With operandCount 2, a third number fails here.
        if (count == operandCount || typeOf(item) != od::json_type::number)
            formatError("Invalid hit-path coordinates");
        const double operand = numberOf(item).second;
        if (!std::isfinite(operand))
            formatError("Invalid hit-path coordinates");
        operands[std::size_t(count++)] = operand;
    }
    // Only an empty array gets here with no count, since any first item either sets it or throws
    // in the loop.
    if (operandCount < 0)
        formatError("Invalid hit-path command");
    // Catches too few operands: with operandCount 2, one number ends the loop at count 1. Too many
    // were already refused inside the loop.
    if (count != operandCount)
        formatError("Invalid hit-path coordinates");
    // Letters and operands grow together. The operands lie in one flat list without separators, so
    // the number belonging to each letter is what keeps the two in step.
    m_letters += letter;
    m_operands.insert(m_operands.end(), operands.begin(), operands.begin() + count);
}

} // namespace

namespace {

// Carries message and path over unchanged and reduces the kinds to two: whatever is not a type
// error becomes a format error.
CatalogError catalogErrorOf(const JsonError &error)
{
    const auto kind = error.kind() == JsonError::Kind::Type ? CatalogError::Kind::Type : CatalogError::Kind::Format;
    return CatalogError(kind, error.what(), error.path());
}

} // namespace

// Reads the text and, only on failure, walks it a second time to choose the error to report. Both
// passes use the same reader and the padded text, which has to outlive the reader's view of it.
Catalog Catalog::fromJsonText(const QByteArray &utf8, std::stop_token stop)
{
    const JsonReader::PaddedText text(utf8);
    CatalogReader reader(text.view(), {.stop = std::move(stop)});
    try {
        return reader.read();
    } catch (const JsonError &failure) {
        try {
            // If this throws, its error replaces the first one. If it returns, the text is valid
            // JSON and the failure from reading is thrown below.
            reader.validate();
        } catch (const JsonError &syntax) {
            throw catalogErrorOf(syntax);
        }
        throw catalogErrorOf(failure);
    }
}

Catalog Catalog::load(AssetBundle &bundle, std::stop_token stop)
{
    // The lambda refers to the local stop token, so it may only be called while this function
    // runs. Each call passes a copy on to fromJsonText.
    return bundle.loadCatalog([&stop](const QByteArray &text) { return fromJsonText(text, stop); });
}

// Searches the lessons in order and returns the first match, so of two lessons with the same id
// the later one is not found. No id and an unknown id both give nullptr.
const Lesson *Catalog::lessonById(const std::optional<QString> &id) const
{
    if (!id)
        return nullptr;
    for (const Lesson &lesson : lessons()) {
        if (lesson.id == *id)
            return &lesson;
    }
    return nullptr;
}
