/*
 * Checks that words shown by the QML sources come from the InlineText tables, and that the keys
 * used there exist in the table of the file's folder. A small scanner does the reading: lex()
 * blanks comments and records string literals, closing() and expressionEnd() find where a call or
 * binding stops, and literalTexts() and textKeys() turn that into findings with line numbers.
 * Blanking keeps the length of the text, so offsets found in the blanked copy also hold in the
 * original. The test class first tries the scanner on short samples, then runs it on the files
 * QmlSources lists.
 */
#include "strings/inlinetext.h"
#include "qmlsources.h"

#include "app/apptexts.h"
#include "app/home/hometexts.h"
#include "interactive_lesson/viewertexts.h"
#include "lesson_video/videotexts.h"
#include "widgets/widgettexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <optional>
#include <set>

using namespace Qt::StringLiterals;

// Lets a table travel through addColumn and QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::span<const InlineText>)

namespace {

// Each folder's QML reads its own feature's table; the longest folder wins.
const std::pair<QString, std::span<const InlineText>> folderTables[] = {
    {u"app"_s, AppTexts::table},
    {u"app/home"_s, HomeTexts::table},
    {u"interactive_lesson"_s, ViewerTexts::table},
    {u"lesson_video"_s, VideoTexts::table},
    {u"widgets"_s, WidgetTexts::table},
};

// Gives the table for a path relative to the QML root, or nullopt if no folder matches. For
// "app/home/Card.qml" both "app" (3 characters) and "app/home" (8) match, and the longer one
// replaces the shorter whatever their order in folderTables.
std::optional<std::span<const InlineText>> tableOf(const QString &relativePath)
{
    std::optional<std::span<const InlineText>> found;
    qsizetype longest = 0;
    for (const auto &[folder, table] : folderTables) {
        // The added slash keeps a folder from matching a longer name: "app/" is no prefix of
        // "apple/X.qml".
        if (relativePath.startsWith(folder + u'/') && folder.size() > longest) {
            found = table;
            longest = folder.size();
        }
    }
    return found;
}

struct Literal
{
    qsizetype start; // of its opening quote
    qsizetype end;   // past its closing quote
    // Content without the quotes and with escaping backslashes dropped, so it can be shorter than
    // end - start - 2.
    QString text;
};

struct Finding
{
    int line;
    QString text;
};

int lineAt(const QString &text, qsizetype offset)
{
    return int(QStringView(text).left(offset).count(u'\n')) + 1;
}

// The file with its comments blanked out (line breaks kept) and the
// places of its string literals.
struct Source
{
    // Literals stay readable in here, so a pattern can match inside one; the scanning functions
    // use insideLiteral() to skip such places.
    QString code;
    // In source order, since lex() reads from left to right. literalTexts() relies on this for the
    // order of its findings.
    QList<Literal> literals;
};

Source lex(const QString &qml)
{
    Source source{qml, {}};
    QString &code = source.code;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'/' && i + 1 < code.size() && code.at(i + 1) == u'/') {
            for (; i < code.size() && code.at(i) != u'\n'; ++i)
                code[i] = u' ';
        } else if (c == u'/' && i + 1 < code.size() && code.at(i + 1) == u'*') {
            // Line breaks inside the comment survive because expressionEnd() decides by them where
            // a binding stops.
            for (; i < code.size() && !(code.at(i) == u'*' && i + 1 < code.size() && code.at(i + 1) == u'/'); ++i) {
                if (code.at(i) != u'\n')
                    code[i] = u' ';
            }
            // A closed comment leaves i on its star, and both closing characters are blanked. An
            // unclosed one has run to the end of the text, where nothing is left to write to.
            if (i + 1 < code.size())
                code[i] = code[i + 1] = u' ';
            ++i;
        } else if (c == u'"' || c == u'\'') {
            const qsizetype start = i;
            QString text;
            // A line break ends the literal too, so an unmatched quote cannot swallow the rest of
            // the file. The character after a backslash is taken as it is, which keeps an escaped
            // quote from closing the literal.
            for (++i; i < code.size() && code.at(i) != c && code.at(i) != u'\n'; ++i) {
                if (code.at(i) == u'\\' && i + 1 < code.size())
                    ++i;
                text.append(code.at(i));
            }
            source.literals.append({start, i + 1, text});
        }
    }
    return source;
}

// The range is half open and includes both quotes, so a position on the closing quote is still
// inside.
bool insideLiteral(const Source &source, qsizetype at)
{
    for (const Literal &literal : source.literals) {
        if (at >= literal.start && at < literal.end)
            return true;
    }
    return false;
}

// Past the bracket that closes the one at open, or the end.
qsizetype closing(const Source &source, qsizetype open)
{
    // The position passed as open must be the bracket itself, which raises the depth to 1. The
    // three kinds of bracket share this counter, and brackets inside literals are skipped: in
    // ("a)", b) the first ")" does not count.
    int depth = 0;
    for (qsizetype i = open; i < source.code.size(); ++i) {
        if (insideLiteral(source, i))
            continue;
        const QChar c = source.code.at(i);
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if ((c == u')' || c == u']' || c == u'}') && --depth == 0)
            return i + 1;
    }
    return source.code.size();
}

// Where a binding's expression ends: at a ";" or "," of its own level, at
// a bracket that closes around it, or at a line break unless an operator
// carries it on to the next line.
qsizetype expressionEnd(const Source &source, qsizetype from)
{
    // These two decide whether a line break is only a wrap: the line before it ends in an
    // operator, comma or opening bracket, or the next line begins with an operator. In "paused",
    // then "? "Paused"", then ": "Playing"", then "width: 3", the first two breaks carry on and
    // the third ends the expression.
    static const QRegularExpression endsOpen(u"(?:[-+*/?:,(\\[{&|=<>!])\\s*$"_s);
    static const QRegularExpression startsOpen(u"^\\s*(?:[-+*/?:.]|&&|\\|\\|)"_s);
    const QString &code = source.code;
    int depth = 0;
    for (qsizetype i = from; i < code.size(); ++i) {
        if (insideLiteral(source, i))
            continue;
        const QChar c = code.at(i);
        if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            // Below zero means the bracket was opened before the binding: in { value: "ar", label:
            // "x" } the label ends at the closing brace.
            if (--depth < 0)
                return i;
        } else if (depth == 0 && (c == u';' || c == u',')) {
            return i;
        } else if (depth == 0 && c == u'\n') {
            // The line is taken from its real start, property name included. A value that begins
            // on the next line is therefore still reached, because "text:" ends in a colon and
            // counts as open.
            const qsizetype lineStart = code.lastIndexOf(u'\n', i - 1) + 1;
            const QString line = code.mid(lineStart, i - lineStart);
            qsizetype nextEnd = code.indexOf(u'\n', i + 1);
            if (nextEnd < 0)
                nextEnd = code.size();
            const QString next = code.mid(i + 1, nextEnd - i - 1);
            if (!endsOpen.match(line).hasMatch() && !startsOpen.match(next).hasMatch())
                return i;
        }
    }
    return code.size();
}

// The spans of calls whose string arguments are keys, not texts.
QList<std::pair<qsizetype, qsizetype>> lookupSpans(const Source &source)
{
    // Matches end on the opening bracket, so capturedEnd() - 1 is the position closing() needs.
    // Each span runs from that bracket to just past its partner.
    static const QRegularExpression lookup(u"\\b(?:Strings\\.(?:call|number)|\\w+\\.text)\\s*\\("_s);
    QList<std::pair<qsizetype, qsizetype>> spans;
    for (const QRegularExpressionMatch &match : lookup.globalMatch(source.code)) {
        if (!insideLiteral(source, match.capturedStart()))
            spans.append({match.capturedEnd() - 1, closing(source, match.capturedEnd() - 1)});
    }
    return spans;
}

// One letter of any script is enough, so Arabic counts as a word while " / ", "%" and the empty
// string do not.
bool isWord(const QString &text)
{
    static const QRegularExpression letter(u"\\p{L}"_s);
    return letter.match(text).hasMatch();
}

// A literal compared with, like the language code in `language === "ar"`.
bool isCompared(const Source &source, const Literal &literal)
{
    static const QRegularExpression before(u"[!=]=\\s*$"_s);
    static const QRegularExpression after(u"^\\s*[!=]="_s);
    const QString &code = source.code;
    // Looks at up to 8 characters on each side. Near the start of the file the window shrinks with
    // the offset: for a literal at 3 it is the first 3 characters, so the literal's own text never
    // gets into it.
    return before.match(code.mid(qMax<qsizetype>(0, literal.start - 8), qMin<qsizetype>(8, literal.start))).hasMatch()
        || after.match(code.mid(literal.end, 8)).hasMatch();
}

// Literal words shown to the learner: those bound to a text-bearing
// property outside a key lookup, and every argument of a translation call.
QList<Finding> literalTexts(const QString &qml)
{
    // The lookbehind refuses a name that is the tail of a longer one or follows a dot, so of the
    // attached properties just those spelled out here match. The colon must follow the name, which
    // leaves textStyle out. Another property that shows text has to be added to this list.
    static const QRegularExpression property(
        u"(?<![\\w.])(?:text|title|tooltip|placeholderText|label|ToolTip\\.text|Accessible\\.name|"
        "Accessible\\.description)\\s*:(?!:)"_s);
    static const QRegularExpression translation(u"\\b(?:qsTr|qsTranslate|qsTrId|tr)\\s*\\("_s);
    const Source source = lex(qml);
    const auto lookups = lookupSpans(source);
    // Start offsets identify the literals. One literal can be reached twice, as in text:
    // qsTr("Hello"), by the property and by the translation call, and the set keeps it to a single
    // finding.
    std::set<qsizetype> flagged;
    const auto within = [](const Literal &literal, qsizetype from, qsizetype to) {
        return literal.start >= from && literal.end <= to;
    };
    for (const QRegularExpressionMatch &match : property.globalMatch(source.code)) {
        if (insideLiteral(source, match.capturedStart()))
            continue;
        const qsizetype end = expressionEnd(source, match.capturedEnd());
        for (const Literal &literal : source.literals) {
            if (!within(literal, match.capturedEnd(), end) || !isWord(literal.text) || isCompared(source, literal))
                continue;
            // A literal inside a lookup call is a key, not a shown text, so it is let through
            // here; textKeys() collects the keys given to text().
            const bool key = std::any_of(lookups.cbegin(), lookups.cend(), [&](const auto &span) {
                return within(literal, span.first, span.second);
            });
            if (!key)
                flagged.insert(literal.start);
        }
    }
    // This pass is not tied to a property, so x: qsTr("Hello") is found as well. Here a literal
    // that is compared with or sits in a lookup call is flagged too.
    for (const QRegularExpressionMatch &match : translation.globalMatch(source.code)) {
        if (insideLiteral(source, match.capturedStart()))
            continue;
        const qsizetype end = closing(source, match.capturedEnd() - 1);
        for (const Literal &literal : source.literals) {
            if (within(literal, match.capturedEnd(), end) && isWord(literal.text))
                flagged.insert(literal.start);
        }
    }
    QList<Finding> findings;
    // Going through the literals again, instead of the matches, returns the findings in source
    // order.
    for (const Literal &literal : source.literals) {
        if (flagged.count(literal.start))
            findings.append({lineAt(qml, literal.start), literal.text});
    }
    return findings;
}

// The keys a file passes to its feature's text(): every literal after the
// language argument but those compared with, both sides of a ternary
// included, and the textKey of model entries.
QList<Finding> textKeys(const QString &qml)
{
    static const QRegularExpression call(u"\\b\\w+\\.text\\s*\\("_s);
    static const QRegularExpression modelKey(u"[{,]\\s*textKey\\s*:\\s*(\"[^\"]*\"|'[^']*')"_s);
    const Source source = lex(qml);
    QList<Finding> keys;
    for (const QRegularExpressionMatch &match : call.globalMatch(source.code)) {
        const qsizetype open = match.capturedEnd() - 1;
        // The first comma after the bracket ends the language argument, so literals before it are
        // not keys. A call without a comma inside it yields nothing.
        const qsizetype comma = source.code.indexOf(u',', open);
        const qsizetype end = closing(source, open);
        for (const Literal &literal : source.literals) {
            if (comma >= 0 && literal.start > comma && literal.end <= end && !isCompared(source, literal))
                keys.append({lineAt(qml, literal.start), literal.text});
        }
    }
    // Model keys are added after the keys of all calls, so the result is not in line order. The
    // captured text still has its quotes, which mid(1) and chopped(1) remove.
    for (const QRegularExpressionMatch &match : modelKey.globalMatch(source.code))
        keys.append({lineAt(qml, match.capturedStart(1)), match.captured(1).mid(1).chopped(1)});
    return keys;
}

QStringList textsOf(const QList<Finding> &findings)
{
    QStringList texts;
    for (const Finding &finding : findings)
        texts.append(finding.text);
    return texts;
}

QString describe(const QString &path, const QList<Finding> &findings)
{
    QStringList lines;
    for (const Finding &finding : findings)
        lines.append(u"%1:%2: \"%3\""_s.arg(path).arg(finding.line).arg(finding.text));
    return lines.join(u", "_s);
}


// Fields run key, Arabic, English, French. With its own table, lookupByKey does not depend on the
// wording of the real ones.
constexpr InlineText sampleTable[] = {
    {u"next", u"التالي", u"Next", u"Suivant"},
    {u"back", u"العودة", u"Back", u"Retour"},
};

} // namespace

class TestInlineTexts : public QObject
{
    Q_OBJECT
private slots:
    void tablesAreComplete_data()
    {
        QTest::addColumn<std::span<const InlineText>>("table");
        for (const auto &[folder, table] : folderTables)
            QTest::newRow(qPrintable(folder)) << table;
    }
    void tablesAreComplete()
    {
        QFETCH(std::span<const InlineText>, table);
        QVERIFY(!table.empty());
        // Holds views into the table's keys, not copies, so the table has to outlive the set.
        QSet<QStringView> keys;
        for (const InlineText &text : table) {
            const QString key = QStringView(text.key).toString();
            QVERIFY2(!text.key.empty(), "an entry without a key");
            QVERIFY2(!keys.contains(QStringView(text.key)), qPrintable(u"key used twice: "_s + key));
            keys.insert(QStringView(text.key));
            QVERIFY2(!text.ar.empty(), qPrintable(u"no Arabic text: "_s + key));
            QVERIFY2(!text.en.empty(), qPrintable(u"no English text: "_s + key));
            QVERIFY2(!text.fr.empty(), qPrintable(u"no French text: "_s + key));
        }
    }

    void lookupByKey_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("arabic") << "ar" << "back" << u"العودة"_s;
        QTest::newRow("english") << "en" << "next" << u"Next"_s;
        QTest::newRow("french") << "fr" << "back" << u"Retour"_s;
        QTest::newRow("another language reads Arabic") << "de" << "next" << u"التالي"_s;
        // A mistyped key raises no error but shows up on screen as itself, which is why
        // keysAreInTheirTable searches the table directly.
        QTest::newRow("unknown key reads as itself") << "en" << "missing" << u"missing"_s;
    }
    void lookupByKey()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(InlineText::lookup(sampleTable, language, key), expected);
    }

    void namedTextsMatchTheirEntries()
    {
        // C++ reads these by name, QML by key: both must give the same text.
        QCOMPARE(ViewerTexts::goToNamedPage(u"fr", u"2"_s), u"Aller à la page 2"_s);
        // The named function and the keyed lookup are compared in a single language per text.
        // goToNamedPage above is compared with a whole sentence instead, because it fills in the
        // page number.
        QCOMPARE(ViewerTexts::audioFailure(u"en"), ViewerTexts::text(u"en", u"audioFailure"));
        QCOMPARE(VideoTexts::playbackFailed(u"ar"), VideoTexts::text(u"ar", u"playbackFailed"));
    }

    void scanFindsLiteralTexts_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("text") << u"Button {\n    text: \"Next\"\n}"_s << QStringList{u"Next"_s};
        QTest::newRow("single quotes") << u"text: 'Next'"_s << QStringList{u"Next"_s};
        QTest::newRow("every text-bearing property")
            << u"title: \"Tarvela\"\ntooltip: \"Stop\"\nToolTip.text: \"Speed\"\nplaceholderText: \"Search\"\n"
               "Accessible.name: \"Player\"\nAccessible.description: \"Paused\""_s
            << QStringList{u"Tarvela"_s, u"Stop"_s, u"Speed"_s, u"Search"_s, u"Player"_s, u"Paused"_s};
        QTest::newRow("label of a model entry") << u"model: [{ value: \"ar\", label: \"العربية\" }]"_s
                                                << QStringList{u"العربية"_s};
        QTest::newRow("ternary over lines")
            << u"Accessible.description: !ready ? \"\" : paused\n        ? \"Paused\"\n        : \"Playing\"\nwidth: 3"_s
            << QStringList{u"Paused"_s, u"Playing"_s};
        // Just "Question " is expected: " / " is also a literal of this binding, but it holds no
        // letter.
        QTest::newRow("joined to a number") << u"text: \"Question \" + (index + 1) + \" / \" + count"_s
                                            << QStringList{u"Question "_s};
        QTest::newRow("translation call anywhere")
            << u"readonly property string rightText: card.tr(\"صحيح\", \"Correct\", \"Juste\")\nx: qsTr(\"Hello\")"_s
            << QStringList{u"صحيح"_s, u"Correct"_s, u"Juste"_s, u"Hello"_s};
        QTest::newRow("keys of lookups")
            << u"text: viewState.text(language, \"nextQuestion\")\n"
               "title: Strings.call(home.language, home.wide ? entry.key : \"app\")\n"
               "tooltip: Strings.number(language, \"lessonCount\", 3)\n"
               "Accessible.name: WidgetTexts.text(language, \"brand\")"_s
            << QStringList{};
        QTest::newRow("not words") << u"text: a + \" / \" + b\ntext: percent + \"%\"\ntext: \"\"\ntext: s + \" : \" + t"_s
                                   << QStringList{};
        QTest::newRow("language compared") << u"text: language === \"fr\" ? a : b"_s << QStringList{};
        // The last two lines check where a binding stops: if text: caption ran on over the line
        // break, the object name below it would be reported.
        QTest::newRow("other properties")
            << u"objectName: \"next\"\nname: \"bookmark\"\ntextStyle: \"titleMedium\"\ncolor: \"white\"\n"
               "text: caption\nobjectName: \"caption\""_s
            << QStringList{};
        QTest::newRow("comments") << u"// text: \"Next\"\n/* title: \"Tarvela\" */\ntext: label // \"Next\""_s
                                  << QStringList{};
        // "title:" inside the literal looks like a property and has to be refused by
        // insideLiteral(); the literal itself is a key of the lookup around it.
        QTest::newRow("a property's name inside another's text")
            << u"Accessible.name: viewState.text(language, \"title: Play\")"_s << QStringList{};
    }
    void scanFindsLiteralTexts()
    {
        QFETCH(QString, qml);
        QFETCH(QStringList, expected);
        QCOMPARE(textsOf(literalTexts(qml)), expected);
    }

    void sourcesHoldNoLiteralTexts_data()
    {
        QTest::addColumn<QString>("path");
        const QDir sources(QStringLiteral(TARVELA_QML_SOURCES));
        // One row per file, named by its path below the QML root, so a failure names the file.
        for (const QString &path : QmlSources::files())
            QTest::newRow(qPrintable(sources.relativeFilePath(path))) << path;
    }
    void sourcesHoldNoLiteralTexts()
    {
        QFETCH(QString, path);
        const QString qml = QmlSources::read(path);
        // Empty content would produce no findings and pass, so a file that reads as empty has to
        // fail here.
        QVERIFY2(!qml.isEmpty(), qPrintable(path));
        const QList<Finding> findings = literalTexts(qml);
        QVERIFY2(findings.isEmpty(), qPrintable(u"texts outside the tables: "_s + describe(path, findings)));
    }

    void keysAreInTheirTable_data() { sourcesHoldNoLiteralTexts_data(); }
    void keysAreInTheirTable()
    {
        QFETCH(QString, path);
        const QString relative = QDir(QStringLiteral(TARVELA_QML_SOURCES)).relativeFilePath(path);
        const QList<Finding> keys = textKeys(QmlSources::read(path));
        // A file without keys needs no table, so it may lie outside the folders in folderTables.
        // Content that reads as empty leaves here as well; sourcesHoldNoLiteralTexts fails on it.
        if (keys.isEmpty())
            return;
        const std::optional<std::span<const InlineText>> table = tableOf(relative);
        QVERIFY2(table.has_value(), qPrintable(u"no table of texts for "_s + relative));
        QList<Finding> missing;
        for (const Finding &key : keys) {
            // The match is exact, and just the table of the file's own folder is searched: a key
            // that exists in another feature's table is reported as missing.
            const bool known = std::any_of(table->begin(), table->end(), [&](const InlineText &text) {
                return QStringView(text.key) == key.text;
            });
            if (!known)
                missing.append(key);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(u"keys missing from the table: "_s + describe(relative, missing)));
    }

    void keysAreFound()
    {
        const QList<Finding> keys =
            textKeys(u"text: viewState.text(language,\n    wide ? \"a\" : 'b')\nmodel: [{ value: 1, textKey: \"c\" }]\n"
                     "text: T.text(language, language === \"ar\" ? \"d\" : \"e\")"_s);
        QCOMPARE(textsOf(keys), (QStringList{u"a"_s, u"b"_s, u"d"_s, u"e"_s, u"c"_s}));
        QCOMPARE(keys.constLast().line, 3);
    }
};

QTEST_GUILESS_MAIN(TestInlineTexts)
#include "tst_inlinetexts.moc"
