/*
 * Checks how JSON text becomes a catalog: which text is refused, with what kind of error, message
 * and path, and how defaults, repeated members, numbers, localized texts and outlines read. Small
 * builders nest inside one another to wrap the member under test in a minimal valid catalog, so a
 * row states little beyond what it tests. The tests parse through Catalog::fromJsonText and then
 * look at the CatalogError thrown or at the model returned. The test class holds no state, so the
 * functions do not depend on their order.
 */
#include "catalog/catalog.h"
#include "json/jsonerror.h"
#include "failonexception.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Builders that wrap a few members in the smallest catalog around them.
QByteArray pageCatalog(const QByteArray &pageMembers)
{
    // The argument is the inside of the page object, without its braces. The closers end the page,
    // pages, lesson, lessons, section, sections and the root in that order, which puts the page at
    // index 0 on every level.
    return R"({"sections":[{"id":"s","lessons":[{"id":"l","pages":[{)" + pageMembers + "}]}]}]}";
}

// The page around the hotspot is valid, so a failure can be put down to the hotspot's members.
QByteArray hotspotCatalog(const QByteArray &hotspotMembers)
{
    return pageCatalog(R"("id":"p","width":1,"height":1,"image":"i","hotspots":[{)" + hotspotMembers + "}]");
}

// The same page with a navigation hotspot instead of a sound one. onlyHotspot must not be used on
// the result, as its list of sound hotspots is empty.
QByteArray navigationCatalog(const QByteArray &hotspotMembers)
{
    return pageCatalog(R"("id":"p","width":1,"height":1,"image":"i","navigationHotspots":[{)" + hotspotMembers
                       + "}]");
}

// Takes the whole JSON value of hitPaths, brackets included, so a row can also pass null or a
// value of the wrong type.
QByteArray outlineCatalog(const QByteArray &hitPaths)
{
    return hotspotCatalog(R"("x":0,"y":0,"width":1,"height":1,"audio":"a","hitPaths":)" + hitPaths);
}

// Wraps one outline that has no fill rule. The argument [["M",1,2]] becomes
// "hitPaths":[{"commands":[["M",1,2]]}].
QByteArray commandsCatalog(const QByteArray &commands)
{
    return outlineCatalog(R"([{"commands":)" + commands + "}]");
}

// The title is a JSON value too, so a plain string has to bring its own quotes.
QByteArray sectionTitleCatalog(const QByteArray &title)
{
    return R"({"sections":[{"id":"s","title":)" + title + "}]}";
}

// These paths mirror the nesting made by the builders above; a change to either side has to be
// made in both.
const QString hotspotPath = QStringLiteral("sections[0].lessons[0].pages[0].hotspots[0]");
const QString outlinePath = hotspotPath + QStringLiteral(".hitPaths[0]");
const QString pagePath = QStringLiteral("sections[0].lessons[0].pages[0]");

// Returns a reference into the catalog, so the catalog has to outlive its use. Each level is taken
// at index 0 and must not be empty.
const SoundHotspot &onlyHotspot(const Catalog &catalog)
{
    return catalog.sections().at(0).lessons.at(0).pages.at(0).soundHotspots.at(0);
}

// The expected kind as a table column; failures() translates it to CatalogError::Kind.
enum class Outcome { Type, Format };

} // namespace

// Test columns store their values through Qt's meta-type system, which these declarations make the
// two types known to.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestCatalog : public QObject
{
    Q_OBJECT

private slots:
    void failures_data();
    void failures();
    void syntaxErrors_data();
    void syntaxErrors();
    void emptyCatalogs_data();
    void emptyCatalogs();
    void fullModel();
    void stringDefaults_data();
    void stringDefaults();
    void hotspotIdTextForm_data();
    void hotspotIdTextForm();
    void labels_data();
    void labels();
    void numbers_data();
    void numbers();
    void hitPathPresence_data();
    void hitPathPresence();
    void outlineCommands_data();
    void outlineCommands();
    void localizedReading_data();
    void localizedReading();
    void localizedResolution_data();
    void localizedResolution();
    void duplicateMembersKeepTheLast();
    void lessonsInCatalogOrder();
    void lessonById();
    void lenientStrings();
    void stopEndsTheParse();
    void manyLocalizedEntries();
};

// The message names the member that failed, or an array element such as "hitPaths[0]", while the
// path gives the full way to it from the root. A missing member is given a path as if it were
// there.
void TestCatalog::failures_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Outcome>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("path");

    // The five outline messages.
    QTest::newRow("fill rule unknown") << outlineCatalog(R"([{"fillRule":"winding","commands":[["M",1,2]]}])")
                                       << Outcome::Format << "Unsupported hit-path fill rule"
                                       << outlinePath + ".fillRule";
    // The names are matched by case: "evenOdd" and "nonZero" are the accepted spellings.
    QTest::newRow("fill rule case differs") << outlineCatalog(R"([{"fillRule":"evenodd","commands":[["M",1,2]]}])")
                                            << Outcome::Format << "Unsupported hit-path fill rule"
                                            << outlinePath + ".fillRule";
    // The index counts from 0, so commands[1] is the empty array after a good move.
    QTest::newRow("command empty") << commandsCatalog(R"([["M",1,2],[]])") << Outcome::Format
                                   << "Invalid hit-path command" << outlinePath + ".commands[1]";
    // A command that is no array at all gets the same message as an empty one.
    QTest::newRow("command not an array") << commandsCatalog(R"(["M"])") << Outcome::Format
                                          << "Invalid hit-path command" << outlinePath + ".commands[0]";
    QTest::newRow("command letter unknown") << commandsCatalog(R"([["C",1,2]])") << Outcome::Format
                                            << "Unsupported hit-path command" << outlinePath + ".commands[0]";
    QTest::newRow("command letter lower case") << commandsCatalog(R"([["m",1,2]])") << Outcome::Format
                                               << "Unsupported hit-path command" << outlinePath + ".commands[0]";
    QTest::newRow("command letter doubled") << commandsCatalog(R"([["MM",1,2]])") << Outcome::Format
                                            << "Unsupported hit-path command" << outlinePath + ".commands[0]";
    // A number in the letter's place counts as an unsupported command, not as a type error.
    QTest::newRow("command letter a number") << commandsCatalog(R"([[1,1,2]])") << Outcome::Format
                                             << "Unsupported hit-path command" << outlinePath + ".commands[0]";
    // The letter fixes the operand count: two for M and L, four for Q, none for Z. Too few and too
    // many fail alike.
    QTest::newRow("Q with three operands") << commandsCatalog(R"([["M",0,0],["Q",1,2,3]])") << Outcome::Format
                                           << "Invalid hit-path coordinates" << outlinePath + ".commands[1]";
    QTest::newRow("M with three operands") << commandsCatalog(R"([["M",1,2,3]])") << Outcome::Format
                                           << "Invalid hit-path coordinates" << outlinePath + ".commands[0]";
    QTest::newRow("Z with an operand") << commandsCatalog(R"([["M",1,2],["Z",1]])") << Outcome::Format
                                       << "Invalid hit-path coordinates" << outlinePath + ".commands[1]";
    // Numeric text is not converted, and the failure is a format error on the command rather than
    // a type error on the operand.
    QTest::newRow("operand a string") << commandsCatalog(R"([["M","1",2]])") << Outcome::Format
                                      << "Invalid hit-path coordinates" << outlinePath + ".commands[0]";
    QTest::newRow("operand null") << commandsCatalog(R"([["M",1,null]])") << Outcome::Format
                                  << "Invalid hit-path coordinates" << outlinePath + ".commands[0]";
    // An operand has to be finite. The same number as a hotspot's x is accepted and reads as
    // infinity.
    QTest::newRow("operand overflowing") << commandsCatalog(R"([["M",1e999,2]])") << Outcome::Format
                                         << "Invalid hit-path coordinates" << outlinePath + ".commands[0]";
    QTest::newRow("operand overflowing negative") << commandsCatalog(R"([["M",1,-1e400]])") << Outcome::Format
                                                  << "Invalid hit-path coordinates" << outlinePath + ".commands[0]";
    // The rule is about the list as a whole, so the path stops at commands and has no index.
    QTest::newRow("no commands") << commandsCatalog("[]") << Outcome::Format
                                 << "A hit path must start with a move command" << outlinePath + ".commands";
    QTest::newRow("starts with a line") << commandsCatalog(R"([["L",1,2],["M",1,2]])") << Outcome::Format
                                        << "A hit path must start with a move command" << outlinePath + ".commands";
    // Navigation hotspots read their outlines by the same rules. This Q has no operands, and that
    // is reported before the missing move.
    QTest::newRow("navigation outline")
        << navigationCatalog(R"("x":0,"y":0,"width":1,"height":1,"targetPageId":"p","hitPaths":[{"commands":[["Q"]]}])")
        << Outcome::Format << "Invalid hit-path coordinates"
        << pagePath + ".navigationHotspots[0].hitPaths[0].commands[0]";

    // Type errors.
    QTest::newRow("top level array") << QByteArray("[]") << Outcome::Type << "The top level must be an object" << "";
    QTest::newRow("top level string") << QByteArray(R"("catalog")") << Outcome::Type
                                      << "The top level must be an object" << "";
    QTest::newRow("sections an object") << QByteArray(R"({"sections":{}})") << Outcome::Type
                                        << R"("sections" must be an array)" << "sections";
    // The first section is good, so the error has to carry the index of the second.
    QTest::newRow("section not an object") << QByteArray(R"({"sections":[{"id":"a"},"b"]})") << Outcome::Type
                                           << R"("sections[1]" must be an object)" << "sections[1]";
    // For a required string, a missing member and a null one fail with the same message and path.
    QTest::newRow("section id missing") << QByteArray(R"({"sections":[{"title":"t"}]})") << Outcome::Type
                                        << R"("id" must be a string)" << "sections[0].id";
    QTest::newRow("section id null") << QByteArray(R"({"sections":[{"id":null}]})") << Outcome::Type
                                     << R"("id" must be a string)" << "sections[0].id";
    // An optional string may be missing or null, but a value of another type still fails.
    QTest::newRow("section kind a number") << QByteArray(R"({"sections":[{"id":"s","kind":3}]})") << Outcome::Type
                                           << R"("kind" must be a string)" << "sections[0].kind";
    QTest::newRow("lessons an object") << QByteArray(R"({"sections":[{"id":"s","lessons":{}}]})") << Outcome::Type
                                       << R"("lessons" must be an array)" << "sections[0].lessons";
    QTest::newRow("sourceUrl a number") << QByteArray(R"({"sections":[{"id":"s","lessons":[{"id":"l","sourceUrl":1}]}]})")
                                        << Outcome::Type << R"("sourceUrl" must be a string)"
                                        << "sections[0].lessons[0].sourceUrl";
    QTest::newRow("video asset missing")
        << QByteArray(R"({"sections":[{"id":"s","lessons":[{"id":"l","videos":[{"id":"v"}]}]}]})") << Outcome::Type
        << R"("asset" must be a string)" << "sections[0].lessons[0].videos[0].asset";
    // A number in quotes stays a string and is refused.
    QTest::newRow("width a string") << pageCatalog(R"("id":"p","width":"800","height":1,"image":"i")")
                                    << Outcome::Type << R"("width" must be a number)" << pagePath + ".width";
    QTest::newRow("height true") << pageCatalog(R"("id":"p","width":1,"height":true,"image":"i")") << Outcome::Type
                                 << R"("height" must be a number)" << pagePath + ".height";
    QTest::newRow("hotspot y missing") << hotspotCatalog(R"("x":0,"width":1,"height":1,"audio":"a")")
                                       << Outcome::Type << R"("y" must be a number)" << hotspotPath + ".y";
    QTest::newRow("target page missing") << navigationCatalog(R"("x":0,"y":0,"width":1,"height":1)")
                                         << Outcome::Type << R"("targetPageId" must be a string)"
                                         << pagePath + ".navigationHotspots[0].targetPageId";
    // Leaving hitPaths out is allowed, but null is not. The top-level sections member differs
    // here, as its null reads as no sections.
    QTest::newRow("hitPaths null") << outlineCatalog("null") << Outcome::Type << R"("hitPaths" must be an array)"
                                   << hotspotPath + ".hitPaths";
    QTest::newRow("outline not an object") << outlineCatalog("[[]]") << Outcome::Type
                                           << R"("hitPaths[0]" must be an object)" << outlinePath;
    // An outline has to have commands; a valid fill rule does not stand in for them.
    QTest::newRow("commands missing") << outlineCatalog(R"([{"fillRule":"nonZero"}])") << Outcome::Type
                                      << R"("commands" must be an array)" << outlinePath + ".commands";
    QTest::newRow("commands null") << outlineCatalog(R"([{"commands":null}])") << Outcome::Type
                                   << R"("commands" must be an array)" << outlinePath + ".commands";
    // A fill rule of the wrong type is a type error, whereas a string with an unknown name is a
    // format error.
    QTest::newRow("fill rule a number") << outlineCatalog(R"([{"fillRule":1,"commands":[["M",1,2]]}])")
                                        << Outcome::Type << R"("fillRule" must be a string)"
                                        << outlinePath + ".fillRule";

    // When several members fail, the first in table order wins whatever the
    // order of the file.
    QTest::newRow("id before width") << pageCatalog(R"("width":"800","height":1,"image":"i","id":5)")
                                     << Outcome::Type << R"("id" must be a string)" << pagePath + ".id";
    // A missing id is known only once the whole object has been read, so the bad width met on the
    // way must not be reported straight away.
    QTest::newRow("missing id before bad width") << pageCatalog(R"("width":"800","height":1,"image":"i")")
                                                 << Outcome::Type << R"("id" must be a string)" << pagePath + ".id";
    QTest::newRow("width before missing image") << pageCatalog(R"("id":"p","height":1,"width":null)")
                                                << Outcome::Type << R"("width" must be a number)"
                                                << pagePath + ".width";
    QTest::newRow("x before missing audio") << hotspotCatalog(R"("y":0,"width":1,"height":1,"x":"0")")
                                            << Outcome::Type << R"("x" must be a number)" << hotspotPath + ".x";
    // The outline stands first in the text and breaks the move rule, yet the missing audio is what
    // gets reported.
    QTest::newRow("missing audio before outline")
        << hotspotCatalog(R"("hitPaths":[{"commands":[]}],"x":0,"y":0,"width":1,"height":1)") << Outcome::Type
        << R"("audio" must be a string)" << hotspotPath + ".audio";
    // The section's own kind comes before its lessons, although the failing lesson is earlier in
    // the text and deeper down.
    QTest::newRow("kind before a deep failure")
        << QByteArray(R"({"sections":[{"lessons":[{"id":5}],"id":"s","kind":[]}]})") << Outcome::Type
        << R"("kind" must be a string)" << "sections[0].kind";
    // Elements of an array are judged in file order, so index 1 is reported and index 2 is not.
    QTest::newRow("first failing lesson wins")
        << QByteArray(R"({"sections":[{"id":"s","lessons":[{"id":"a"},{"id":1},{"id":2}]}]})") << Outcome::Type
        << R"("id" must be a string)" << "sections[0].lessons[1].id";
    // The bad command comes first in the text, but the fill rule is judged before the commands.
    QTest::newRow("fill rule before commands") << outlineCatalog(R"([{"commands":[["C"]],"fillRule":"x"}])")
                                               << Outcome::Format << "Unsupported hit-path fill rule"
                                               << outlinePath + ".fillRule";
    QTest::newRow("fill rule before missing commands") << outlineCatalog(R"([{"fillRule":"x"}])")
                                                       << Outcome::Format << "Unsupported hit-path fill rule"
                                                       << outlinePath + ".fillRule";
    // Both commands[1] and commands[2] are bad; the earlier one is reported.
    QTest::newRow("first bad command wins") << commandsCatalog(R"([["M",1,2],["C"],[]])") << Outcome::Format
                                            << "Unsupported hit-path command" << outlinePath + ".commands[1]";
    // The check for an opening move waits until the commands have all been read. The list starts
    // with L, which breaks that rule, but the short Q at index 1 fails first.
    QTest::newRow("command fails before move check") << commandsCatalog(R"([["L",1,2],["Q",1]])")
                                                     << Outcome::Format << "Invalid hit-path coordinates"
                                                     << outlinePath + ".commands[1]";
}

void TestCatalog::failures()
{
    QFETCH(QByteArray, json);
    QFETCH(Outcome, kind);
    QFETCH(QString, message);
    QFETCH(QString, path);
    failOnException([&] {
        try {
            // Reaching the line after this one means that the text was accepted, which is itself
            // the failure.
            Catalog::fromJsonText(json);
            QFAIL("the catalog loaded");
        } catch (const CatalogError &error) {
            QCOMPARE(QString::fromStdString(error.what()), message);
            // Just CatalogError is caught here; an exception of any other type leaves the lambda.
            QCOMPARE(error.kind(), kind == Outcome::Type ? CatalogError::Kind::Type : CatalogError::Kind::Format);
            QCOMPARE(QString::fromStdString(error.path()), path);
        }
    });
}

// Locations are compared with the end of the message. Lines and columns count from 1, bytes from
// 0, so on the first line the column is the byte plus one.
void TestCatalog::syntaxErrors_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("location");

    QTest::newRow("empty") << QByteArray() << "(line 1, column 1, byte 0)";
    // The text is 15 bytes long, so byte 15 is its end, where the next token was expected.
    QTest::newRow("unfinished") << QByteArray("{\"sections\": [1") << "(line 1, column 16, byte 15)";
    // The second line starts at byte 2, and the bad word starts at byte 9, which makes it column
    // 8. The start of the word is reported, not the place where it goes wrong.
    QTest::newRow("bad atom") << QByteArray("{\n  \"a\": tru}") << "(line 2, column 8, byte 9)";
    // Byte 7 is the closing brace, found where another member should follow the comma.
    QTest::newRow("trailing comma") << QByteArray(R"({"a":1,})") << "byte 7)";
    // Byte 15 is the 2 that follows the first value without a comma.
    QTest::newRow("missing comma") << QByteArray(R"({"sections":[1 2]})") << "byte 15)";
    QTest::newRow("leading zero") << QByteArray(R"({"x":01})") << "byte 5)";
    // A bad escape is reported at the string's opening quote, byte 5, not at the backslash in byte
    // 6.
    QTest::newRow("bad escape") << QByteArray(R"({"x":"\q"})") << "byte 5)";
    // Invalid UTF-8 is reported at the offending byte itself: the quote is byte 5, the letters are
    // 6 and 7, and the bad byte is 8.
    QTest::newRow("invalid UTF-8") << QByteArray("{\"x\":\"ab\xff\"}") << "(line 1, column 9, byte 8)";
    // Byte 7 is the raw tab; inside a JSON string it would have to be escaped.
    QTest::newRow("raw control character") << QByteArray("{\"x\":\"a\tb\"}") << "byte 7)";
    // A string without an end is reported where it starts, at byte 5.
    QTest::newRow("unclosed string") << QByteArray(R"({"x":"abc})") << "byte 5)";
    // Byte 16 is the second object. One complete value may be followed by white space, not by
    // another value.
    QTest::newRow("trailing value") << QByteArray(R"({"sections":[]} {})") << "byte 16)";
    QTest::newRow("top level unfinished array") << QByteArray("[1,") << "";
    // A lone string with something after it is not JSON, not a string.
    QTest::newRow("top level string then text") << QByteArray(R"(""x)") << "byte 2)";
    // The escaped quote in byte 3 does not end the string. It closes at byte 5, and the 1 in byte
    // 7 is what comes too late.
    QTest::newRow("top level string, escaped quote, then text") << QByteArray(R"("a\"b" 1)") << "byte 7)";
    // A decoder reads the whole text first: bad JSON beats any type error,
    // wherever it is.
    QTest::newRow("after a type error") << QByteArray(R"({"sections":[{"id":1}],"z":[true false]})") << "";
    // Both the wrong id type and the broken word sit in the same section, and the broken word in a
    // member that is otherwise ignored.
    QTest::newRow("inside a failing member")
        << QByteArray(R"({"sections":[{"id":1,"lessons":[{"id":"l","x":nul}]}]})") << "";
    // The first bracket is byte 23, so byte 1045 is the 1023rd bracket and, with the object around
    // it, the 1024th level. Nesting is limited even in a member that is otherwise ignored.
    QTest::newRow("nested too deep") << R"({"sections":[],"extra":)" + QByteArray(1100, '[') + QByteArray(1100, ']') + "}"
                                     << "too many nested objects and arrays) (line 1, column 1046, byte 1045)";
    // Ignored members have to be valid JSON too. Byte 31 is the minus sign, which has no digits
    // after it.
    QTest::newRow("in an ignored member") << QByteArray(R"({"sections":[],"extra":{"a":[1,-]}})") << "byte 31)";
}

void TestCatalog::syntaxErrors()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, location);
    failOnException([&] {
        try {
            Catalog::fromJsonText(json);
            QFAIL("the catalog loaded");
        } catch (const CatalogError &error) {
            // Broken JSON comes out as a CatalogError of the Format kind, the same kind as a bad
            // outline, so callers have one type to catch.
            QCOMPARE(error.kind(), CatalogError::Kind::Format);
            const QString message = QString::fromStdString(error.what());
            // Checked for each row apart from its own location, so a message without a byte offset
            // fails.
            QVERIFY2(message.contains(u"byte "), qPrintable(message));
            QVERIFY2(message.endsWith(location), qPrintable(message));
        }
    });
}

// None of these is an error: a catalog may lack its sections, and members it does not know are
// passed over.
void TestCatalog::emptyCatalogs_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("sections null") << QByteArray(R"({"sections":null})");
    QTest::newRow("sections empty") << QByteArray(" {\"sections\" : [ ] }\n");
    QTest::newRow("unknown members") << QByteArray(R"({"version":2,"meta":{"a":[1,2.5,"x",null,true]}})");
    // The 1000 arrays and the object around them make 1001 levels, which is still accepted; the
    // syntax table has a row that goes too deep.
    QTest::newRow("deep unknown member") << R"({"meta":)" + QByteArray(1000, '[') + QByteArray(1000, ']') + "}";
}

void TestCatalog::emptyCatalogs()
{
    QFETCH(QByteArray, json);
    failOnException([&] {
        const Catalog catalog = Catalog::fromJsonText(json);
        QVERIFY(catalog.sections().isEmpty());
        // With no sections the walk over the lessons has to end where it begins, without touching
        // a first section.
        QCOMPARE(catalog.lessons().begin(), catalog.lessons().end());
    });
}

void TestCatalog::fullModel()
{
    failOnException([&] {
        // Holds nearly every member at once, with titles both as plain strings and as objects. The
        // members "level" and "extra" are not looked at below; the rest has to read correctly
        // around them.
        const QByteArray json = R"({
          "sections": [{
            "id": "basics", "title": {"ar": "الأساس", "en": "Basics"}, "description": "وصف",
            "kind": "course video", "level": {"any": ["value"]},
            "lessons": [{
              "id": "alif", "title": "ألف", "sourceUrl": "https://example.org/alif", "extra": 1,
              "videos": [{"id": "v1", "title": {"fr": "Vidéo"}, "asset": "assets/videos/alif.mp4"}],
              "pages": [{
                "id": "p1", "title": "صفحة", "width": 800, "height": 1131.5, "image": "assets/pages/p1.png",
                "hotspots": [{
                  "id": "h1", "x": 10, "y": 20.25, "width": 30, "height": 40, "audio": "assets/sounds/a.mp3",
                  "label": "أ",
                  "hitPaths": [{"fillRule": "nonZero", "commands": [["M", 12.5, 40], ["Q", 20, 30, 28, 41], ["L", 1, 2], ["Z"]]}]
                }],
                "navigationHotspots": [{"id": 3, "x": 1, "y": 2, "width": 3, "height": 4, "targetPageId": "p2",
                                        "hitPaths": [{"commands": [["M", 0, 0]]}]}]
              }]
            }]
          }]
        })";
        const Catalog catalog = Catalog::fromJsonText(json);
        QCOMPARE(catalog.sections().size(), 1);
        const CourseSection &section = catalog.sections().first();
        QCOMPARE(section.id, u"basics");
        QCOMPARE(section.title.inLanguage(QStringLiteral("en")), u"Basics");
        // The description is a plain string, and asking for French still gives it.
        QCOMPARE(section.description.inLanguage(QStringLiteral("fr")), u"وصف");
        QCOMPARE(section.kind, u"course video");
        QCOMPARE(section.lessons.size(), 1);

        const Lesson &lesson = section.lessons.first();
        QVERIFY(lesson.isValid());
        QCOMPARE(lesson.id, u"alif");
        QCOMPARE(lesson.sourceUrl, u"https://example.org/alif");
        // The lesson has no summary in the text, which reads as an empty localized text rather
        // than as an error.
        QVERIFY(lesson.summary.isEmpty());
        QCOMPARE(lesson.videos.size(), 1);
        QCOMPARE(lesson.videos.first().id, u"v1");
        // The video's title has a French text alone, so a request for Arabic falls back to it.
        QCOMPARE(lesson.videos.first().title.inLanguage(QStringLiteral("ar")), u"Vidéo");
        QCOMPARE(lesson.videos.first().asset, u"assets/videos/alif.mp4");

        const LessonPage &page = lesson.pages.first();
        QCOMPARE(page.id, u"p1");
        QCOMPARE(page.width, 800.0);
        QCOMPARE(page.height, 1131.5);
        QCOMPARE(page.image, u"assets/pages/p1.png");

        const SoundHotspot &hotspot = page.soundHotspots.first();
        QCOMPARE(hotspot.id, u"h1");
        QCOMPARE(hotspot.x, 10.0);
        QCOMPARE(hotspot.y, 20.25);
        QCOMPARE(hotspot.width, 30.0);
        QCOMPARE(hotspot.height, 40.0);
        QCOMPARE(hotspot.audio, u"assets/sounds/a.mp3");
        // The label is optional, so it is compared as an optional and not as bare text.
        QCOMPARE(hotspot.label, std::optional<QString>(QStringLiteral("أ")));
        QVERIFY(hotspot.hitPaths);
        QCOMPARE(hotspot.hitPaths->size(), 1);
        const HitPath &outline = hotspot.hitPaths->first();
        QCOMPARE(outline.fillRule(), HitPath::FillRule::NonZero);
        // An outline keeps its letters and its operands in two flat lists. The operands have no
        // separators: M takes the first 2, Q the next 4, L the last 2 and Z none, 8 in all.
        QCOMPARE(outline.letters(), QByteArray("MQLZ"));
        QCOMPARE(outline.operands(), (QList<double>{12.5, 40, 20, 30, 28, 41, 1, 2}));

        const NavigationHotspot &navigation = page.navigationHotspots.first();
        QCOMPARE(navigation.x, 1.0);
        QCOMPARE(navigation.y, 2.0);
        QCOMPARE(navigation.width, 3.0);
        QCOMPARE(navigation.height, 4.0);
        QCOMPARE(navigation.targetPageId, u"p2");
        QVERIFY(navigation.hitPaths);
        // This outline gives no fill rule, so it gets the default, which differs from the rule of
        // the sound hotspot's outline above.
        QCOMPARE(navigation.hitPaths->first().fillRule(), HitPath::FillRule::EvenOdd);
        QCOMPARE(navigation.hitPaths->first().letters(), QByteArray("M"));
        QCOMPARE(navigation.hitPaths->first().operands(), (QList<double>{0, 0}));
    });
}

void TestCatalog::stringDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sourceUrl");
    QTest::addColumn<HitPath::FillRule>("fillRule");
    using enum HitPath::FillRule;

    // Builds one catalog with three optional strings on different levels. Each argument follows an
    // existing member and so has to bring its own leading comma.
    const auto catalog = [](const QByteArray &sectionMember, const QByteArray &lessonMember,
                            const QByteArray &outlineMember) {
        return R"({"sections":[{"id":"s")" + sectionMember + R"(,"lessons":[{"id":"l")" + lessonMember
               + R"(,"pages":[{"id":"p","width":1,"height":1,"image":"i","hotspots":[{"x":0,"y":0,"width":1,)"
               + R"("height":1,"audio":"a","hitPaths":[{"commands":[["M",0,0]])" + outlineMember + "}]}]}]}]}]}";
    };
    // The default kind is "course" and the default fill rule is even-odd.
    QTest::newRow("missing") << catalog("", "", "") << "course" << "" << EvenOdd;
    // For these optional strings null means the same as leaving the member out.
    QTest::newRow("null") << catalog(R"(,"kind":null)", R"(,"sourceUrl":null)", R"(,"fillRule":null)") << "course"
                          << "" << EvenOdd;
    QTest::newRow("given") << catalog(R"(,"kind":"drill")", R"(,"sourceUrl":"https://x.example/l")",
                                      R"(,"fillRule":"nonZero")")
                           << "drill" << "https://x.example/l" << NonZero;
    QTest::newRow("empty strings stay empty") << catalog(R"(,"kind":"")", R"(,"sourceUrl":"")", R"(,"fillRule":"evenOdd")")
                                              << "" << "" << EvenOdd;
    // The last of two repeated members counts even when it is null, so the earlier nonZero is
    // dropped and the default returns.
    QTest::newRow("null after a given rule") << catalog("", "", R"(,"fillRule":"nonZero","fillRule":null)") << "course"
                                             << "" << EvenOdd;
    QTest::newRow("escaped rule") << catalog("", "", R"(,"fillRule":"non\u005aero")") << "course" << ""
                                  << NonZero;
}

void TestCatalog::stringDefaults()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, kind);
    QFETCH(QString, sourceUrl);
    QFETCH(HitPath::FillRule, fillRule);
    failOnException([&] {
        const Catalog catalog = Catalog::fromJsonText(json);
        const CourseSection &section = catalog.sections().first();
        QCOMPARE(section.kind, kind);
        QCOMPARE(section.lessons.first().sourceUrl, sourceUrl);
        QCOMPARE(onlyHotspot(catalog).hitPaths->first().fillRule(), fillRule);
    });
}

// A hotspot id may be any JSON value and is kept as text. The rows fix that text exactly, as a
// change to it would change the ids that hotspots get.
void TestCatalog::hotspotIdTextForm_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("text");

    // A hotspot without an id gets the text "null", the same as one whose id is null; it does not
    // fail as a missing section id does.
    QTest::newRow("missing") << QByteArray() << "null";
    QTest::newRow("null") << QByteArray(R"("id":null,)") << "null";
    QTest::newRow("string") << QByteArray(R"("id":"h-1",)") << "h-1";
    QTest::newRow("escaped string") << QByteArray(R"("id":"\u0041\"\n",)") << "A\"\n";
    QTest::newRow("integer") << QByteArray(R"("id":7,)") << "7";
    // Integers keep their digits as written, including the sign of a negative zero.
    QTest::newRow("negative zero") << QByteArray(R"("id":-0,)") << "-0";
    // Going through a double or a 64-bit integer would lose digits here, so the text of the number
    // is taken over.
    QTest::newRow("integer beyond 64 bits") << QByteArray(R"("id":123456789012345678901234567890,)")
                                            << "123456789012345678901234567890";
    QTest::newRow("integral fraction") << QByteArray(R"("id":2.0,)") << "2.0";
    // A number with a fraction or an exponent is written anew from its value: 1.50 loses its last
    // zero, and 1e2 becomes 100.0 with a fraction part added.
    QTest::newRow("trailing zeros") << QByteArray(R"("id":1.50,)") << "1.5";
    QTest::newRow("fraction") << QByteArray(R"("id":0.1,)") << "0.1";
    QTest::newRow("exponent") << QByteArray(R"("id":1e2,)") << "100.0";
    QTest::newRow("upper-case exponent") << QByteArray(R"("id":5E-1,)") << "0.5";
    // Small values stay in plain notation here, while the next row, at 1.5e-7, is written with an
    // exponent.
    QTest::newRow("small plain") << QByteArray(R"("id":0.000001,)") << "0.000001";
    QTest::newRow("small exponent") << QByteArray(R"("id":1.5e-7,)") << "1.5e-7";
    // 123e18 is 1.23e20 and is still written out in full. At 1e21 the exponent form takes over,
    // with a fraction digit and a plus sign.
    QTest::newRow("large plain") << QByteArray(R"("id":123e18,)") << "123000000000000000000.0";
    QTest::newRow("large exponent") << QByteArray(R"("id":1e21,)") << "1.0e+21";
    // A value beyond the range of a double does not fail; it becomes the word for infinity, with
    // its sign.
    QTest::newRow("overflow") << QByteArray(R"("id":-1e999,)") << "-Infinity";
    QTest::newRow("true") << QByteArray(R"("id":true,)") << "true";
    QTest::newRow("false") << QByteArray(R"("id":false,)") << "false";
    // Arrays and objects become compact JSON, without the white space between tokens. Numbers
    // inside them keep their spelling, so 2.50 stays 2.50 here, although a bare 1.50 as the id
    // becomes 1.5.
    QTest::newRow("array") << QByteArray(R"("id":[ 1, "a\u0001", 2.50 ],)") << R"([1,"a\u0001",2.50])";
    QTest::newRow("object") << QByteArray(R"("id":{ "k" : [true, null], "n": {} },)") << R"({"k":[true,null],"n":{}})";
}

void TestCatalog::hotspotIdTextForm()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, text);
    failOnException([&] {
        // The id argument ends in its own comma because it goes in front of the other members.
        const Catalog catalog = Catalog::fromJsonText(hotspotCatalog(id + R"("x":0,"y":0,"width":1,"height":1,"audio":"a")"));
        QCOMPARE(onlyHotspot(catalog).id, text);
    });
}

// Labels turn other values into text as ids do, but a missing or null label stays absent and does
// not become the text "null".
void TestCatalog::labels_data()
{
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<std::optional<QString>>("expected");

    QTest::newRow("missing") << QByteArray() << std::optional<QString>();
    QTest::newRow("null") << QByteArray(R"(,"label":null)") << std::optional<QString>();
    QTest::newRow("string") << QByteArray(R"(,"label":"با")") << std::optional<QString>(QStringLiteral("با"));
    // A label that is given but empty is present, which is not the same as having none.
    QTest::newRow("empty string") << QByteArray(R"(,"label":"")") << std::optional<QString>(QString());
    QTest::newRow("number") << QByteArray(R"(,"label":3)") << std::optional<QString>(QStringLiteral("3"));
    QTest::newRow("false") << QByteArray(R"(,"label":false)") << std::optional<QString>(QStringLiteral("false"));
}

void TestCatalog::labels()
{
    QFETCH(QByteArray, label);
    QFETCH(std::optional<QString>, expected);
    failOnException([&] {
        const Catalog catalog = Catalog::fromJsonText(hotspotCatalog(R"("x":0,"y":0,"width":1,"height":1,"audio":"a")" + label));
        // Presence is compared first, since the texts may be read only when both sides have one.
        QCOMPARE(onlyHotspot(catalog).label.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(*onlyHotspot(catalog).label, *expected);
    });
}

void TestCatalog::numbers_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<double>("value");

    QTest::newRow("integer") << QByteArray("800") << 800.0;
    QTest::newRow("negative") << QByteArray("-3") << -3.0;
    QTest::newRow("fraction") << QByteArray("12.5") << 12.5;
    QTest::newRow("exponent") << QByteArray("1e2") << 100.0;
    QTest::newRow("17 digits") << QByteArray("0.30000000000000004") << 0.30000000000000004;
    // This is 2 to the power of 64, one more than the largest unsigned 64-bit integer, so it has
    // to be read as a double.
    QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551616") << 18446744073709551616.0;
    // After the point come 301 zeros and then the 1, which puts it in the 302nd place: 1e-302. The
    // long run of zeros must not be taken for an underflow.
    QTest::newRow("many leading zeros") << QByteArray("0." + QByteArray(301, '0') + "1") << 1e-302;
    // A value too small for a double reads as zero and is no error.
    QTest::newRow("underflow") << QByteArray("1e-400") << 0.0;
    // Coordinates of a hotspot may overflow to infinity; the outline operands, by contrast, are
    // refused when they do.
    QTest::newRow("overflow") << QByteArray("1e999") << std::numeric_limits<double>::infinity();
}

void TestCatalog::numbers()
{
    QFETCH(QByteArray, number);
    QFETCH(double, value);
    failOnException([&] {
        const Catalog catalog =
            Catalog::fromJsonText(hotspotCatalog(R"("x":)" + number + R"(,"y":0,"width":1,"height":1,"audio":"a")"));
        QCOMPARE(onlyHotspot(catalog).x, value);
    });
}

// An absent list and an empty one are told apart, so the model holds an optional list. The count
// of -1 stands for no list at all.
void TestCatalog::hitPathPresence_data()
{
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<int>("count"); // -1: absent

    QTest::newRow("absent") << QByteArray() << -1;
    QTest::newRow("empty") << QByteArray(R"(,"hitPaths":[])") << 0;
    QTest::newRow("two outlines") << QByteArray(R"(,"hitPaths":[{"commands":[["M",0,0]]},{"commands":[["M",1,1],["Z"]]}])")
                                  << 2;
}

void TestCatalog::hitPathPresence()
{
    QFETCH(QByteArray, member);
    QFETCH(int, count);
    failOnException([&] {
        // Shared by both kinds of hotspot; what differs is the one further member that each
        // requires, audio or targetPageId.
        const QByteArray rectangle = R"("x":0,"y":0,"width":1,"height":1)";
        const Catalog sound = Catalog::fromJsonText(hotspotCatalog(rectangle + R"(,"audio":"a")" + member));
        const Catalog navigation = Catalog::fromJsonText(navigationCatalog(rectangle + R"(,"targetPageId":"p")" + member));
        // These are references into the two catalogs, which are named variables so that they last
        // to the end of the checks.
        const auto &soundPaths = onlyHotspot(sound).hitPaths;
        const auto &navigationPaths =
            navigation.sections().first().lessons.first().pages.first().navigationHotspots.first().hitPaths;
        QCOMPARE(soundPaths.has_value(), count >= 0);
        QCOMPARE(navigationPaths.has_value(), count >= 0);
        if (count >= 0) {
            QCOMPARE(soundPaths->size(), count);
            QCOMPARE(navigationPaths->size(), count);
        }
    });
}

void TestCatalog::outlineCommands_data()
{
    QTest::addColumn<QByteArray>("hitPaths");
    QTest::addColumn<QStringList>("outlines"); // each command's letter and operands, as iterated

    QTest::newRow("lone move") << QByteArray(R"([{"commands":[["M",1,2]]}])") << QStringList{"M 1 2"};
    // Covers the four letters, a negative operand and one with an exponent: 2e-3 prints as 0.002.
    QTest::newRow("every kind") << QByteArray(R"([{"commands":[["M",12.5,40],["Q",20,30,28,41],["L",-1,2e-3],["Z"]]}])")
                                << QStringList{"M 12.5 40; Q 20 30 28 41; L -1 0.002; Z"};
    // A second Z straight after the first is kept as a command of its own, and a new contour may
    // follow a closing one.
    QTest::newRow("closings between contours")
        << QByteArray(R"([{"commands":[["M",0,0],["L",4,0],["Z"],["Z"],["M",1,1],["Q",2,2,3,1],["Z"]]}])")
        << QStringList{"M 0 0; L 4 0; Z; Z; M 1 1; Q 2 2 3 1; Z"};
    // The three outlines have 3, 1 and 2 commands. A letter or operand left over from one would
    // show up in the next.
    QTest::newRow("outlines do not share commands")
        << QByteArray(R"([{"commands":[["M",1,2],["Q",3,4,5,6],["L",7,8]]},{"commands":[["M",9,10]]},)"
                      R"({"fillRule":"nonZero","commands":[["M",11,12],["Z"]]}])")
        << QStringList{"M 1 2; Q 3 4 5 6; L 7 8", "M 9 10", "M 11 12; Z"};
    // The second commands member replaces the first instead of adding to it.
    QTest::newRow("repeated commands keep the last")
        << QByteArray(R"([{"commands":[["M",1,2],["Q",3,4,5,6]],"commands":[["M",7,8]]}])") << QStringList{"M 7 8"};
    // The first member fails at "C", but it is not the one that counts. Its failure has to be
    // forgotten along with the M and L that were already read.
    QTest::newRow("a failed commands member then a good one")
        << QByteArray(R"([{"commands":[["M",1,2],["L",3,4],["C"]],"commands":[["M",5,6],["L",7,8]]}])")
        << QStringList{"M 5 6; L 7 8"};
    // The Q fails on its operand count, after its letter and three numbers have been seen. None of
    // them may remain when the second member is read.
    QTest::newRow("a command failing after its letter then a good one")
        << QByteArray(R"([{"commands":[["M",1,2],["Q",3,4,5]],"commands":[["M",5,6]]}])") << QStringList{"M 5 6"};

    // Builds a long outline and its expected text side by side. Every third command is a curve: i
    // = 3 gives ["Q",3,1,3,2] and "; Q 3 1 3 2", while i = 4 gives ["L",4,-1] and "; L 4 -1". With
    // the opening move that makes 500 commands.
    QString many;
    QByteArray manyJson = R"([{"commands":[["M",0,0])";
    for (int i = 1; i < 500; ++i) {
        const bool curve = i % 3 == 0;
        manyJson += curve ? R"(,["Q",)" + QByteArray::number(i) + ",1," + QByteArray::number(i) + ",2]"
                          : R"(,["L",)" + QByteArray::number(i) + ",-1]";
        many += curve ? QStringLiteral("; Q %1 1 %1 2").arg(i) : QStringLiteral("; L %1 -1").arg(i);
    }
    QTest::newRow("many commands") << manyJson + "]}]" << QStringList{"M 0 0" + many};
}

void TestCatalog::outlineCommands()
{
    QFETCH(QByteArray, hitPaths);
    QFETCH(QStringList, outlines);
    failOnException([&] {
        const Catalog catalog = Catalog::fromJsonText(outlineCatalog(hitPaths));
        QStringList read;
        for (const HitPath &path : *onlyHotspot(catalog).hitPaths) {
            QStringList commands;
            QByteArray letters;
            // Walks the flat operand list alongside the commands, to check where each command's
            // view of it starts.
            const double *next = path.operands().constData();
            for (const HitPath::Command command : path) {
                QString text(QChar::fromLatin1(command.letter));
                // A Z has no operands, so its text is the letter alone.
                for (const double operand : command.operands)
                    text += u' ' + QString::number(operand);
                commands << text;
                letters += command.letter;
                // Each command views its own operands in the shared array.
                QCOMPARE(command.operands.data(), next);
                next += command.operands.size();
            }
            // The views have to cover the operands without a gap, and nothing may be left over
            // after the last command.
            QCOMPARE(next, path.operands().constData() + path.operands().size());
            QCOMPARE(letters, path.letters());
            QCOMPARE(path.commandCount(), commands.size());
            read << commands.join(u"; ");
        }
        QCOMPARE(read, outlines);
    });
    // An outline made without any input has no commands, and walking it has to work and end at
    // once.
    const HitPath empty;
    QVERIFY(empty.isEmpty());
    QCOMPARE(std::distance(empty.begin(), empty.end()), 0);
}

void TestCatalog::localizedReading_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QList<LocalizedText::Entry>>("entries");
    using Entries = QList<LocalizedText::Entry>;

    QTest::newRow("missing") << QByteArray() << Entries{};
    // A title given as a plain string is stored as its Arabic entry.
    QTest::newRow("string") << QByteArray(R"(,"title":"سلام")") << Entries{{"ar", "سلام"}};
    // Entries stay in the order of the text and are not sorted by language; the last fallback in
    // choosing a text depends on that order.
    QTest::newRow("object in file order") << QByteArray(R"(,"title":{"fr":"Salut","ar":"سلام","en":"Hi"})")
                                          << Entries{{"fr", "Salut"}, {"ar", "سلام"}, {"en", "Hi"}};
    // Values that are not strings become text as hotspot ids do: null is "null", 2.0 stays "2.0"
    // and an array is compact JSON.
    QTest::newRow("values as text") << QByteArray(R"(,"title":{"ar":null,"n":2.0,"b":true,"l":["x"]})")
                                    << Entries{{"ar", "null"}, {"n", "2.0"}, {"b", "true"}, {"l", R"(["x"])"}};
    // The second "ar" changes the text of the first entry and adds none, so "ar" stays ahead of
    // "fr".
    QTest::newRow("repeated language keeps its place and the last text")
        << QByteArray(R"(,"title":{"ar":"a","fr":"b","ar":"c"})") << Entries{{"ar", "c"}, {"fr", "b"}};
    // A title that is neither a string nor an object gives no entries and no error, unlike a kind
    // of the wrong type.
    QTest::newRow("null") << QByteArray(R"(,"title":null)") << Entries{};
    QTest::newRow("number") << QByteArray(R"(,"title":5)") << Entries{};
    QTest::newRow("array") << QByteArray(R"(,"title":["ar","x"])") << Entries{};
    QTest::newRow("empty object") << QByteArray(R"(,"title":{})") << Entries{};
}

void TestCatalog::localizedReading()
{
    QFETCH(QByteArray, title);
    QFETCH(QList<LocalizedText::Entry>, entries);
    failOnException([&] {
        const Catalog catalog = Catalog::fromJsonText(R"({"sections":[{"id":"s")" + title + "}]}");
        QCOMPARE(catalog.sections().first().title.texts(), entries);
    });
}

// The text is looked up in a fixed order: the language asked for, then Arabic, then English, then
// the first entry. The three columns are the answers for three requests on the same title.
void TestCatalog::localizedResolution_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("fr");
    QTest::addColumn<QString>("en");

    QTest::newRow("plain string in every language") << QByteArray(R"("كتاب")") << "كتاب" << "كتاب" << "كتاب";
    // Arabic and English requests find neither fallback and end at the first entry, the French
    // one.
    QTest::newRow("only French") << QByteArray(R"({"fr":"Livre"})") << "Livre" << "Livre" << "Livre";
    QTest::newRow("missing") << QByteArray("null") << "" << "" << "";
    // The null became the text "null" when it was read, so it counts as an Arabic text like any
    // other.
    QTest::newRow("Arabic null") << QByteArray(R"({"ar":null})") << "null" << "null" << "null";
    QTest::newRow("all three") << QByteArray(R"({"en":"Book","fr":"Livre","ar":"كتاب"})") << "كتاب" << "Livre"
                               << "Book";
    // French is missing and both fallbacks are there; Arabic wins, although English comes first in
    // the text.
    QTest::newRow("Arabic before English") << QByteArray(R"({"en":"Book","ar":"كتاب"})") << "كتاب" << "كتاب"
                                           << "Book";
    // German is the first entry, but English is tried before it.
    QTest::newRow("English before first") << QByteArray(R"({"de":"Buch","en":"Book"})") << "Book" << "Book"
                                          << "Book";
    // None of the requested or fallback languages is there, so the order of the text decides.
    QTest::newRow("first entry") << QByteArray(R"({"de":"Buch","es":"Libro"})") << "Buch" << "Buch" << "Buch";
    QTest::newRow("empty text is a hit") << QByteArray(R"({"fr":"","ar":"كتاب"})") << "كتاب" << "" << "كتاب";
}

void TestCatalog::localizedResolution()
{
    QFETCH(QByteArray, title);
    QFETCH(QString, ar);
    QFETCH(QString, fr);
    QFETCH(QString, en);
    failOnException([&] {
        // The title is copied, since the parsed catalog is a temporary that ends with this
        // statement.
        const LocalizedText text = Catalog::fromJsonText(sectionTitleCatalog(title)).sections().first().title;
        QCOMPARE(text.inLanguage(QStringLiteral("ar")), ar);
        QCOMPARE(text.inLanguage(QStringLiteral("fr")), fr);
        QCOMPARE(text.inLanguage(QStringLiteral("en")), en);
    });
}

void TestCatalog::duplicateMembersKeepTheLast()
{
    // The first id is a number and would fail alone, but the second replaces it and its failure.
    // The first list of lessons is dropped too, not joined with the empty one.
    failOnException([&] {
        const Catalog catalog = Catalog::fromJsonText(
            R"({"sections":[{"id":1,"kind":"a","id":"s","kind":"b","lessons":[{"id":"x"}],"lessons":[]}]})");
        const CourseSection &section = catalog.sections().first();
        QCOMPARE(section.id, u"s");
        QCOMPARE(section.kind, u"b");
        QVERIFY(section.lessons.isEmpty());

        // It works the other way round as well: a good id does not help when a null repeats it.
        QVERIFY_THROWS_EXCEPTION(CatalogError, Catalog::fromJsonText(R"({"sections":[{"id":"s","id":null}]})"));
    });
}

void TestCatalog::lessonsInCatalogOrder()
{
    failOnException([&] {
        // Of the sections without lessons, one stands in the middle with no list at all and one at
        // the end with an empty list. The walk has to step over the first and end cleanly at the
        // second.
        const Catalog catalog = Catalog::fromJsonText(R"({"sections":[
            {"id":"s1","lessons":[{"id":"a"},{"id":"b"}]},
            {"id":"empty"},
            {"id":"s2","lessons":[{"id":"c"}]},
            {"id":"s3","lessons":[]}]})");
        QStringList ids;
        for (const Lesson &lesson : catalog.lessons()) {
            QVERIFY(lesson.isValid());
            ids << lesson.id;
        }
        QCOMPARE(ids, QStringList({"a", "b", "c"}));
        // Walked anew on each use.
        QCOMPARE(std::distance(catalog.lessons().begin(), catalog.lessons().end()), 3);
    });
}

void TestCatalog::lessonById()
{
    failOnException([&] {
        const Catalog catalog = Catalog::fromJsonText(R"({"sections":[
            {"id":"s1","lessons":[{"id":"a","sourceUrl":"first"},{"id":"b"}]},
            {"id":"s2","lessons":[{"id":"a","sourceUrl":"second"},{"id":"c"}]}]})");

        // Two sections have a lesson "a". The first in catalog order is found, and the later one
        // cannot be reached by id.
        const Lesson *shared = catalog.lessonById(QStringLiteral("a"));
        QVERIFY(shared);
        QCOMPARE(shared->sourceUrl, u"first");
        // The pointer leads to the lesson inside the catalog, not to a copy, so it is valid no
        // longer than that lesson is.
        QCOMPARE(shared, &catalog.sections().at(0).lessons.at(0));

        const Lesson *later = catalog.lessonById(QStringLiteral("c"));
        // The search goes on past the first section and past the repeated "a" in the second.
        QCOMPARE(later, &catalog.sections().at(1).lessons.at(1));

        // An unknown id gives a null pointer, not an exception, so callers have to check the
        // result.
        QCOMPARE(catalog.lessonById(QStringLiteral("zz")), nullptr);
        QCOMPARE(catalog.lessonById(QString()), nullptr);
        QCOMPARE(catalog.lessonById(std::nullopt), nullptr);

        // An absent id is not the empty id.
        const Catalog withEmptyId = Catalog::fromJsonText(R"({"sections":[{"id":"s","lessons":[{"id":""}]}]})");
        QCOMPARE(withEmptyId.lessonById(std::nullopt), nullptr);
        QVERIFY(withEmptyId.lessonById(QString()));
    });
}

// The functions defined below this line still run, because the class already declares them as
// slots.
QTEST_GUILESS_MAIN(TestCatalog)
#include "tst_catalog.moc"

// Lone surrogate escapes are valid JSON: they read as U+FFFD, in values and
// in keys, and a surrogate pair still reads as its character.
void TestCatalog::lenientStrings()
{
    failOnException([&] {
        // The doubled backslashes leave the escapes for the JSON reader to decode. The id has a
        // lone high surrogate between letters, the title's key a lone low one, the title's text a
        // full pair, and the kind a lone high one at its very end.
        const Catalog catalog = Catalog::fromJsonText(
            "{\"sections\":[{\"id\":\"a\\ud800b\",\"title\":{\"\\udc00\":\"x\\ud83d\\ude00\"},\"kind\":\"\\ud83d\"}]}");
        QCOMPARE(catalog.sections().size(), 1);
        const CourseSection &section = catalog.sections().first();
        // One replacement character takes the place of the escape, and the letters on both sides
        // survive.
        QCOMPARE(section.id, QStringLiteral("a\ufffdb"));
        QCOMPARE(section.kind, QStringLiteral("\ufffd"));
        // An entry is a pair of language and text, in that order.
        QCOMPARE(section.title.texts().first().first, QStringLiteral("\ufffd"));
        QCOMPARE(section.title.texts().first().second, QStringLiteral("x\U0001F600"));
    });
    // A bad escape next to a lone surrogate is still bad JSON.
    QVERIFY_THROWS_EXCEPTION(CatalogError, Catalog::fromJsonText("{\"sections\":[{\"id\":\"\\ud800\\q\"}]}"));
}

// A requested stop ends the parse with JsonReadStopped, not with a catalog
// error, and at any size.
void TestCatalog::stopEndsTheParse()
{
    QByteArray json = R"({"sections":[)";
    for (int i = 0; i < 2000; ++i)
        json += (i ? "," : "") + QByteArray(R"({"id":"s","title":{"ar":"a","en":"b"}})");
    json += "]}";
    std::stop_source stop;
    // The same token, before any stop is asked for, must not disturb the parse. This also shows
    // that the text is valid, so the exception below can come from the stop alone.
    failOnException([&] { QCOMPARE(Catalog::fromJsonText(json, stop.get_token()).sections().size(), 2000); });
    stop.request_stop();
    QVERIFY_THROWS_EXCEPTION(JsonReadStopped, Catalog::fromJsonText(json, stop.get_token()));
}

// Repeated languages keep their first place and last text, also past the
// few entries compared directly.
void TestCatalog::manyLocalizedEntries()
{
    // Makes 40 languages, l0 to l39, and then repeats l3 and l30 and adds l40.
    QByteArray title = "{";
    for (int i = 0; i < 40; ++i)
        title += (i ? "," : "") + QByteArray("\"l") + QByteArray::number(i) + "\":\"t" + QByteArray::number(i) + '"';
    title += R"(,"l3":"again","l30":"later","l40":"new"})";
    failOnException([&] {
        const Catalog catalog = Catalog::fromJsonText(R"({"sections":[{"id":"s","title":)" + title + "}]}");
        const QList<LocalizedText::Entry> &texts = catalog.sections().first().title.texts();
        // The text has 43 members, but two of them repeat a language, which leaves 41 entries.
        QCOMPARE(texts.size(), 41);
        QCOMPARE(texts[3], LocalizedText::Entry(QStringLiteral("l3"), QStringLiteral("again")));
        QCOMPARE(texts[30], LocalizedText::Entry(QStringLiteral("l30"), QStringLiteral("later")));
        // The new language goes to the end, at index 40; the repeats before it must not have taken
        // up places.
        QCOMPARE(texts[40], LocalizedText::Entry(QStringLiteral("l40"), QStringLiteral("new")));
        QCOMPARE(texts[39], LocalizedText::Entry(QStringLiteral("l39"), QStringLiteral("t39")));
    });
}
