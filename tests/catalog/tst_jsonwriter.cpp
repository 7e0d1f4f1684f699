/*
 * Tests JSON output at two levels: the free functions that append one string, number or integer to
 * a byte array, and JsonWriter, which builds nested text through chained calls. Where cases vary,
 * a _data() function fills a table and Qt Test runs the function of the same name once for each
 * row. A row for the writer holds a function that makes the calls, so writer() only sets up a
 * JsonWriter, runs that function and compares what take() returns. Texts are compared byte for
 * byte, so spacing and line breaks count as much as values.
 */
#include "json/jsonwriter.h"

#include <QTest>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

using Write = std::function<void(JsonWriter &)>;
// Lets a Write travel through a test data column, from addColumn() in writer_data() to QFETCH in
// writer().
Q_DECLARE_METATYPE(Write)

class TestJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void strings_data();
    void strings();
    void numbers_data();
    void numbers();
    void integers();
    void writer_data();
    void writer();
    void takeStartsAfresh();
};

void TestJsonWriter::strings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("plain") << "abc" << QByteArray(R"("abc")");
    QTest::newRow("empty") << "" << QByteArray(R"("")");
    QTest::newRow("quote and backslash") << R"(a"b\c)" << QByteArray(R"("a\"b\\c")");
    QTest::newRow("short escapes") << "\b\f\n\r\t" << QByteArray(R"("\b\f\n\r\t")");
    // Built from single QChars, since a C string literal would end at the null character.
    QTest::newRow("other controls") << QString(QChar(0)) + QChar(0x1f) << QByteArray(R"("\u0000\u001f")");
    QTest::newRow("slash and DEL kept") << QString("/") + QChar(0x7f) << QByteArray("\"/\x7f\"");
    QTest::newRow("Arabic as UTF-8") << "سلام" << QByteArray("\"سلام\"");
    // One code point, but two UTF-16 units in the QString, D83D and DE00. They must be joined into
    // one four-byte UTF-8 sequence, not encoded one by one.
    QTest::newRow("outside the BMP") << QString::fromUcs4(U"\U0001F600") << QByteArray("\"\xF0\x9F\x98\x80\"");
}

void TestJsonWriter::strings()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    // The leading x shows that the function appends to what the buffer already holds instead of
    // replacing it.
    QByteArray out = "x";
    appendJsonString(out, text);
    QCOMPARE(out, "x" + json);
}

void TestJsonWriter::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("integral") << 800.0 << QByteArray("800");
    QTest::newRow("fraction") << 12.5 << QByteArray("12.5");
    // Only the text comparison guards the sign here: -0.0 == 0.0 is true, so the read-back in
    // numbers() would accept a lost minus.
    QTest::newRow("negative zero") << -0.0 << QByteArray("-0");
    QTest::newRow("shortest") << 0.1 << QByteArray("0.1");
    // The sum is not the double nearest to 0.3, and a shorter text would read back as a different
    // value.
    QTest::newRow("seventeen digits") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
    QTest::newRow("large") << 1e21 << QByteArray("1e+21");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("null");
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray("null");
}

void TestJsonWriter::numbers()
{
    QFETCH(double, value);
    QFETCH(QByteArray, json);
    QByteArray out;
    appendJsonNumber(out, value);
    QCOMPARE(out, json);
    // JSON has no number for infinity or NaN. Those rows give null, which cannot be read back as a
    // double.
    if (std::isfinite(value)) {
        double back = 0;
        std::from_chars(out.constData(), out.constData() + out.size(), back);
        QCOMPARE(back, value);
    }
}

void TestJsonWriter::integers()
{
    QByteArray out;
    appendJsonInteger(out, 0);
    out.append(',');
    // The minimum has no positive counterpart in qint64, so code that negated it before printing
    // the digits would overflow.
    appendJsonInteger(out, std::numeric_limits<qint64>::min());
    out.append(',');
    appendJsonInteger(out, std::numeric_limits<qint64>::max());
    QCOMPARE(out, QByteArray("0,-9223372036854775808,9223372036854775807"));
}

void TestJsonWriter::writer_data()
{
    using Spacing = JsonWriter::Spacing;
    using Layout = JsonWriter::Layout;
    QTest::addColumn<Spacing>("spacing");
    QTest::addColumn<int>("indentWidth");
    QTest::addColumn<Write>("write");
    QTest::addColumn<QByteArray>("json");

    // Commas between siblings only, never after a key or before a closing
    // bracket, at every depth.
    const Write nested = [](JsonWriter &w) {
        w.beginObject();
        w.key("a").beginArray().integer(1).string(u"x").null().beginObject().endObject().endArray();
        w.key("b").beginObject().key("c").beginArray().endArray().key("d").number(0.5).endObject();
        w.endObject();
    };
    QTest::newRow("compact nesting") << Spacing::Compact << 2 << nested
                                     << QByteArray(R"({"a":[1,"x",null,{}],"b":{"c":[],"d":0.5}})");
    QTest::newRow("spaced nesting") << Spacing::Spaced << 2 << nested
                                    << QByteArray(R"({"a": [1, "x", null, {}], "b": {"c": [], "d": 0.5}})");
    QTest::newRow("arrays in arrays") << Spacing::Compact << 2
                                      << Write([](JsonWriter &w) {
                                             // The outer array stays open across the three
                                             // statements: the first leaves [[], the second adds
                                             // ,[[],-3] and the last closes it. Whether a comma is
                                             // due depends on the members already in the same
                                             // container, not on the nesting depth.
                                             w.beginArray().beginArray().endArray();
                                             w.beginArray().beginArray().endArray().integer(-3).endArray();
                                             w.endArray();
                                         })
                                      << QByteArray("[[],[[],-3]]");
    QTest::newRow("lone value") << Spacing::Spaced << 2 << Write([](JsonWriter &w) { w.string("a\nb"); })
                                << QByteArray(R"("a\nb")");
    QTest::newRow("keys escaped") << Spacing::Compact << 2
                                  << Write([](JsonWriter &w) {
                                         w.beginObject().key("a\"b\\").integer(1).key(u"سلام\t").integer(2).endObject();
                                     })
                                  << QByteArray("{\"a\\\"b\\\\\":1,\"سلام\\t\":2}");
    QTest::newRow("numbers") << Spacing::Compact << 2
                             << Write([](JsonWriter &w) {
                                    w.beginArray().number(800).number(1e21).number(std::numeric_limits<double>::infinity());
                                    w.integer(std::numeric_limits<qint64>::min()).endArray();
                                })
                             << QByteArray("[800,1e+21,null,-9223372036854775808]");

    // Members one per line, indented by depth; an empty container stays
    // closed on its line; one-line containers inside keep their spacing.
    const Write lines = [](JsonWriter &w) {
        w.beginObject(Layout::Lines);
        w.key("list").beginArray(Layout::Lines);
        w.beginObject().key("a").integer(1).key("b").integer(2).endObject();
        w.beginObject().key("a").integer(3).endObject();
        w.endArray();
        w.key("none").beginArray(Layout::Lines).endArray();
        w.key("n").null();
        w.endObject();
    };
    QTest::newRow("lines") << Spacing::Spaced << 2 << lines
                           << QByteArray("{\n"
                                         "  \"list\": [\n"
                                         "    {\"a\": 1, \"b\": 2},\n"
                                         "    {\"a\": 3}\n"
                                         "  ],\n"
                                         "  \"none\": [],\n"
                                         "  \"n\": null\n"
                                         "}");
    // The members of the list are two levels deep, so they start after 2 * 4 = 8 spaces. Compact
    // drops the space after colons and commas but not the line breaks, which belong to the layout.
    QTest::newRow("lines, compact, indent 4") << Spacing::Compact << 4 << lines
                                              << QByteArray("{\n"
                                                            "    \"list\":[\n"
                                                            "        {\"a\":1,\"b\":2},\n"
                                                            "        {\"a\":3}\n"
                                                            "    ],\n"
                                                            "    \"none\":[],\n"
                                                            "    \"n\":null\n"
                                                            "}");
    // A wrapped member starts just inside its container's bracket, however
    // deep that bracket stands, and only the member after wrap() moves.
    QTest::newRow("wrap") << Spacing::Spaced << 2
                          << Write([](JsonWriter &w) {
                                 w.beginArray(Layout::Lines);
                                 // Counting columns from 0, the object's bracket stands at column
                                 // 2, so "path" starts at column 3. The key, its colon and a space
                                 // take eight characters, which puts the array's bracket at column
                                 // 11 and the wrapped 2 at column 12. The 3 and "end" stay on that
                                 // line, because a wrap is spent on one member.
                                 w.beginObject().key("id").string("x").wrap().key("path");
                                 w.beginArray().integer(1).wrap().integer(2).integer(3).endArray();
                                 w.key("end").integer(0).endObject();
                                 w.endArray();
                             })
                          << QByteArray("[\n"
                                        "  {\"id\": \"x\",\n"
                                        "   \"path\": [1,\n"
                                        "            2, 3], \"end\": 0}\n"
                                        "]");
}

void TestJsonWriter::writer()
{
    QFETCH(JsonWriter::Spacing, spacing);
    QFETCH(int, indentWidth);
    QFETCH(Write, write);
    QFETCH(QByteArray, json);
    JsonWriter writer(spacing, indentWidth);
    write(writer);
    QCOMPARE(writer.take(), json);
}

// A writer used again after take() writes a new text, not a continuation
// of the old one.
void TestJsonWriter::takeStartsAfresh()
{
    JsonWriter writer;
    // The array is still open and a wrap is pending when take() is called. The text [1 has no line
    // break, so wrap() by itself adds nothing to it. The next text starts with a plain bracket,
    // without comma or indent, so take() must drop the open array and the pending wrap as well.
    writer.beginArray().integer(1);
    writer.wrap();
    QCOMPARE(writer.take(), QByteArray("[1"));
    writer.beginArray().integer(2).endArray();
    QCOMPARE(writer.take(), QByteArray("[2]"));
}

// Creates only a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestJsonWriter)
#include "tst_jsonwriter.moc"
