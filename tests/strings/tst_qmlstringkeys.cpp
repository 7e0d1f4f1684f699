/*
 * Checks that the string keys QML hands to Strings.call and Strings.number, and those in key:
 * entries of models, exist in AppStrings::keys(). extract() reads the raw text with regular
 * expressions and counts calls twice, once with a loose pattern and once with the one that
 * isolates the key argument; a difference reveals a call it could not read. The test class tries
 * extract() on samples, makes sure the real sources yield keys at all, and then checks them file
 * by file. Comments in the QML are not removed, so a call in a comment is checked too.
 */
#include "strings/appstrings.h"
#include "qmlsources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct KeyUse
{
    QString key;
    // Counted from 1, and taken from the start of the key argument: in a ternary spread over
    // lines, both literals carry the line where the argument begins.
    int line;
};

struct Extracted
{
    QList<KeyUse> callKeys;  // literals in the key argument of Strings.call/number
    QList<KeyUse> modelKeys; // "key:" of model entries, passed on as modelData.key
    int calls = 0;           // every Strings.call/number, understood or not
    // Cannot exceed calls, because the stricter pattern begins with the same text as the loose
    // one.
    int understoodCalls = 0;
};

int lineAt(const QString &text, qsizetype offset)
{
    return int(QStringView(text).left(offset).count(u'\n')) + 1;
}

// from is the offset of expression within text and serves for the line number alone.
void addLiterals(const QString &text, qsizetype from, const QString &expression, QList<KeyUse> &into)
{
    static const QRegularExpression literal(u"\"([^\"]*)\"|'([^']*)'"_s);
    for (const QRegularExpressionMatch &match : literal.globalMatch(expression)) {
        // hasCaptured tells which kind of quote matched even for an empty literal, where testing
        // the captured text for emptiness could not.
        const QString key = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
        into.append({key, lineAt(text, from)});
    }
}

// Every literal of a key argument is kept, so both sides of a ternary are
// checked; a key computed some other way yields nothing.
Extracted extract(const QString &qml)
{
    static const QRegularExpression anyCall(u"\\bStrings\\.(?:call|number)\\("_s);
    // The language argument may contain neither commas nor brackets, and the key argument stops at
    // the first of them. In Strings.number(l, "videoCount", 2) the capture is "videoCount" alone,
    // without the number.
    static const QRegularExpression call(u"\\bStrings\\.(?:call|number)\\(\\s*[^,()]+,\\s*([^,()]+)"_s);
    // Requires a brace or comma before key, so the ternary in "entry.key : "app"" is not mistaken
    // for a model entry.
    static const QRegularExpression modelKey(u"[{,]\\s*key\\s*:\\s*(\"[^\"]*\"|'[^']*')"_s);
    Extracted result;
    for (const QRegularExpressionMatch &match : anyCall.globalMatch(qml)) {
        Q_UNUSED(match);
        ++result.calls;
    }
    for (const QRegularExpressionMatch &match : call.globalMatch(qml)) {
        // Counted even if the argument holds no literal, so modelData.key is understood but adds
        // no key. Such keys are covered through the model entries that supply them.
        ++result.understoodCalls;
        addLiterals(qml, match.capturedStart(1), match.captured(1), result.callKeys);
    }
    for (const QRegularExpressionMatch &match : modelKey.globalMatch(qml))
        addLiterals(qml, match.capturedStart(1), match.captured(1), result.modelKeys);
    return result;
}

QStringList keysOf(const QList<KeyUse> &uses)
{
    QStringList keys;
    for (const KeyUse &use : uses)
        keys.append(use.key);
    return keys;
}


} // namespace

class TestQmlStringKeys : public QObject
{
    Q_OBJECT
private slots:
    void extractsEveryCallForm_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<QStringList>("callKeys");
        QTest::addColumn<QStringList>("modelKeys");
        QTest::newRow("call") << u"text: Strings.call(card.language, \"welcome\")"_s
                              << QStringList{u"welcome"_s} << QStringList{};
        QTest::newRow("number") << u"label: Strings.number(c.language, \"lessonCount\", browser.lessonCount)"_s
                                << QStringList{u"lessonCount"_s} << QStringList{};
        QTest::newRow("literal language") << u"title: Strings.call(\"ar\", \"loadError\")"_s
                                          << QStringList{u"loadError"_s} << QStringList{};
        QTest::newRow("ternary") << u"tip: Strings.call(tile.language, tile.favorite ? \"removeFavorite\" : \"addFavorite\")"_s
                                 << QStringList{u"removeFavorite"_s, u"addFavorite"_s} << QStringList{};
        // Also shows that ".key :" within a ternary adds nothing to the model keys.
        QTest::newRow("ternary with one literal")
            << u"text: Strings.call(home.language, home.wide ? home.destinations[home.destination].key : \"app\")"_s
            << QStringList{u"app"_s} << QStringList{};
        QTest::newRow("computed key") << u"text: Strings.call(bar.language, modelData.key)"_s
                                      << QStringList{} << QStringList{};
        QTest::newRow("single quotes and a line break") << u"text: Strings.call(language,\n    'back')"_s
                                                        << QStringList{u"back"_s} << QStringList{};
        QTest::newRow("two calls") << u"a: Strings.call(l, \"retry\"); b: Strings.number(l, \"videoCount\", 2)"_s
                                   << QStringList{u"retry"_s, u"videoCount"_s} << QStringList{};
        QTest::newRow("model entries") << u"[{ key: \"learn\", icon: \"auto_stories\" }, { key : 'progress' }]"_s
                                       << QStringList{} << QStringList{u"learn"_s, u"progress"_s};
        QTest::newRow("other members") << u"text: Strings.hostOf(\"https://example.org/\")"_s
                                       << QStringList{} << QStringList{};
    }
    void extractsEveryCallForm()
    {
        QFETCH(QString, qml);
        QFETCH(QStringList, callKeys);
        QFETCH(QStringList, modelKeys);
        const Extracted extracted = extract(qml);
        QCOMPARE(keysOf(extracted.callKeys), callKeys);
        QCOMPARE(keysOf(extracted.modelKeys), modelKeys);
        // Holds for each sample, including the last one, where both counts are 0.
        QCOMPARE(extracted.understoodCalls, extracted.calls);
    }

    void callNotUnderstoodIsCounted()
    {
        // The brackets of language() do not fit the pattern for the first argument, so the call is
        // counted but not understood. keysAreInTheTable turns that difference into a failure.
        const Extracted extracted = extract(u"text: Strings.call(settings.language(), \"back\")"_s);
        QCOMPARE(extracted.calls, 1);
        QCOMPARE(extracted.understoodCalls, 0);
    }

    void sourcesUseKeys()
    {
        int files = 0;
        int callKeys = 0;
        int modelKeys = 0;
        for (const QString &path : QmlSources::files()) {
            const Extracted extracted = extract(QmlSources::read(path));
            ++files;
            callKeys += extracted.callKeys.size();
            modelKeys += extracted.modelKeys.size();
        }
        // Without files the per-file test would have no rows, and without extracted keys it would
        // have nothing to compare, so a wrong folder or a pattern that stopped matching shows up
        // here.
        QVERIFY2(files > 0, TARVELA_QML_SOURCES);
        QVERIFY(callKeys > 0);
        QVERIFY(modelKeys > 0);
    }

    void keysAreInTheTable_data()
    {
        QTest::addColumn<QString>("path");
        const QDir sources(QStringLiteral(TARVELA_QML_SOURCES));
        for (const QString &path : QmlSources::files())
            QTest::newRow(qPrintable(sources.relativeFilePath(path))) << path;
    }
    void keysAreInTheTable()
    {
        QFETCH(QString, path);
        const QString qml = QmlSources::read(path);
        QVERIFY2(!qml.isEmpty(), qPrintable(path));
        const Extracted extracted = extract(qml);
        // A call this test cannot read would go unchecked.
        QVERIFY2(extracted.understoodCalls == extracted.calls,
                 qPrintable(u"%1: %2 of %3 Strings calls not understood"_s.arg(
                     path, QString::number(extracted.calls - extracted.understoodCalls),
                     QString::number(extracted.calls))));
        // Collected over both lists before failing, so one run names the unknown keys of the whole
        // file.
        QStringList missing;
        for (const QList<KeyUse> *uses : {&extracted.callKeys, &extracted.modelKeys}) {
            for (const KeyUse &use : *uses) {
                // The comparison is case-sensitive, as the lookup in AppStrings is: "App" would be
                // reported although "app" exists.
                if (!AppStrings::keys().contains(use.key))
                    missing.append(u"%1:%2: \"%3\""_s.arg(path).arg(use.line).arg(use.key));
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(u"keys missing from the string table: "_s + missing.join(u", "_s)));
    }
};

QTEST_GUILESS_MAIN(TestQmlStringKeys)
#include "tst_qmlstringkeys.moc"
