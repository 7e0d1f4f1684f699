/*
 * Exercises LearningProgress through its public interface: stored text goes in through
 * storeValue() and load(), and the result is judged by the exact bytes of record() and, after a
 * write, by what storedRecord() reads from disk. Changes are announced synchronously through
 * changed(), while writes end with writeFinished(), which reaches a test through the event loop.
 * Tests therefore either wait on a signal spy or call flush() and then processEvents(). The cases
 * share one temporary folder but take a new settings path each, so no record leaks from one to the
 * next.
 */
#include "progress/learningprogress.h"
#include "storefixture.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Operation = std::function<void(LearningProgress &)>;
// Lets a std::function be a column type, so that operations_data() can put calls into its table
// and operations() can fetch and run them.
Q_DECLARE_METATYPE(Operation)

namespace {

// Comparisons are by byte, so member order and the absence of spaces count. An unset lesson is
// null here, not an empty string.
const QByteArray defaults =
    R"({"language":"ar","lastLessonId":null,"completed":[],"favorites":[],"quizResults":{}})";

// A store that has seen a bit of everything.
const QByteArray used =
    R"({"language":"fr","lastLessonId":"l1","completed":["c1","c2"],"favorites":["f1","f2"],)"
    R"("quizResults":{"p1":{"correct":1,"total":4},"p2":{"correct":2,"total":2}}})";

// A file that cannot be opened yields a marker instead of empty bytes. That lets load() notice a
// settings file being created even if nothing was written into it.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data fills the table for the slot of the same name.
class TestLearningProgress : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Counts up before use, so the first path lies in case1. It runs on across data rows and test
    // functions, which keeps every path distinct.
    int m_files = 0;

    // A settings file of its own for every case.
    QString freshSettingsPath()
    {
        // Names the path without creating the folder or the file. A test that stores nothing first
        // thus starts with neither of them present.
        return m_dir.filePath(QStringLiteral("case%1/Tarvela.ini").arg(++m_files));
    }

    // Loads a store from an optional starting record. A null byte array means that nothing is
    // stored, and the settings file then does not exist when load() runs.
    std::unique_ptr<LearningProgress> loadWith(const QString &path, const QByteArray &record)
    {
        // Tests for null rather than empty: QByteArray() skips the store, while QByteArray("")
        // would be stored as an empty text.
        if (!record.isNull())
            storeValue(path, QString::fromUtf8(record));
        return LearningProgress::load(path);
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase() makes Qt Test skip the test functions, so none of them runs
        // against an unusable folder.
        QVERIFY(m_dir.isValid());
        // Before any QSettings use: QSettings reads the location once.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("xdg")).toUtf8());
    }

    // Each row pairs a stored value with the record expected after loading. The stored column is a
    // QVariant because some rows need a value that is not text, and an invalid one means no record
    // at all.
    void load_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QByteArray>("expected");

        const auto text = [](const char *json) { return QVariant(QString::fromUtf8(json)); };

        QTest::newRow("no record") << QVariant() << defaults;
        QTest::newRow("whole record") << QVariant(QString::fromUtf8(used)) << used;
        // An unsupported language falls back to ar without holding up the members that follow it.
        QTest::newRow("unknown language, rest loads")
            << text(R"({"language":"de","lastLessonId":"l1","completed":["a"],"favorites":["b"],)"
                    R"("quizResults":{"p":{"correct":1,"total":2}}})")
            << QByteArray(R"({"language":"ar","lastLessonId":"l1","completed":["a"],"favorites":["b"],)"
                          R"("quizResults":{"p":{"correct":1,"total":2}}})");
        QTest::newRow("language not text, rest loads")
            << text(R"({"language":5,"completed":["a"]})")
            << QByteArray(R"({"language":"ar","lastLessonId":null,"completed":["a"],"favorites":[],"quizResults":{}})");
        // A lesson id of the wrong type ends the loading at that point: en was already applied and
        // stays, while the lists and scores keep their defaults although they are well formed.
        QTest::newRow("lastLessonId a number stops the rest")
            << text(R"({"language":"en","lastLessonId":5,"completed":["a"],"favorites":["b"],)"
                    R"("quizResults":{"p":{"correct":1,"total":2}}})")
            << QByteArray(R"({"language":"en","lastLessonId":null,"completed":[],"favorites":[],"quizResults":{}})");
        // The same rule one member later: language and lastLessonId survive, favorites and
        // quizResults do not.
        QTest::newRow("completed not an array stops the rest")
            << text(R"({"language":"fr","lastLessonId":"l","completed":"a","favorites":["b"],)"
                    R"("quizResults":{"p":{"correct":1,"total":2}}})")
            << QByteArray(R"({"language":"fr","lastLessonId":"l","completed":[],"favorites":[],"quizResults":{}})");
        QTest::newRow("favorites an object stops the rest")
            << text(R"({"language":"fr","completed":["a"],"favorites":{"b":1},)"
                    R"("quizResults":{"p":{"correct":1,"total":2}}})")
            << QByteArray(R"({"language":"fr","lastLessonId":null,"completed":["a"],"favorites":[],"quizResults":{}})");
        // With quizResults the last of the known members, a wrong type there costs nothing but the
        // scores.
        QTest::newRow("quizResults an array keeps the rest")
            << text(R"({"language":"fr","lastLessonId":"l","completed":["a"],"favorites":["b"],"quizResults":[1]})")
            << QByteArray(R"({"language":"fr","lastLessonId":"l","completed":["a"],"favorites":["b"],"quizResults":{}})");
        // Null is treated differently from a wrong type: it leaves the default in place and does
        // not stop the members after it.
        QTest::newRow("nulls are absent values")
            << text(R"({"language":null,"lastLessonId":null,"completed":null,"favorites":null,"quizResults":null})")
            << defaults;
        QTest::newRow("missing members are absent values")
            << text(R"({"favorites":["b"]})")
            << QByteArray(R"({"language":"ar","lastLessonId":null,"completed":[],"favorites":["b"],"quizResults":{}})");
        // Bad elements are dropped one by one, unlike a list of the wrong type. For a repeated id
        // the first place counts, so a, 5, b, a becomes a, b.
        QTest::newRow("ids skip other types and repeats")
            << text(R"({"completed":["a",5,"b","a"],"favorites":[null,"x",["y"],{"z":1},true,"x"]})")
            << QByteArray(R"({"language":"ar","lastLessonId":null,"completed":["a","b"],"favorites":["x"],"quizResults":{}})");
        // The spelling of the number decides: 2.0 and 2e0 are dropped although their values are
        // whole. The range is not checked on loading, so 9 of 3 and -1 of 0 stay, though
        // recordQuiz() ignores such scores. p8 comes back with correct before total, whatever
        // order it was stored in.
        QTest::newRow("scores must be JSON integers, unchecked otherwise")
            << text(R"({"quizResults":{"p1":{"correct":2.0,"total":4},"p2":{"correct":9,"total":3},)"
                    R"("p3":"x","p4":{"correct":1},"p5":{"correct":"1","total":2},"p6":{"correct":-1,"total":0},)"
                    R"("p7":{"correct":1,"total":2e0},"p8":{"total":2,"correct":1},"p9":null,"p10":[1,2]}})")
            << QByteArray(R"({"language":"ar","lastLessonId":null,"completed":[],"favorites":[],)"
                          R"("quizResults":{"p2":{"correct":9,"total":3},"p6":{"correct":-1,"total":0},)"
                          R"("p8":{"correct":1,"total":2}}})");
        // The limits are those of a signed 64-bit integer. Entry c sits on both ends and is kept;
        // d is one above the upper end and b is 2^64 - 1, so both entries are dropped rather than
        // wrapped or rounded.
        QTest::newRow("scores are 64-bit, kept as stored")
            << text(R"({"quizResults":{"a":{"correct":1,"total":3000000000},"b":{"correct":1,"total":18446744073709551615},)"
                    R"("c":{"correct":-9223372036854775808,"total":9223372036854775807},"d":{"correct":1,"total":9223372036854775808}}})")
            << QByteArray(R"({"language":"ar","lastLessonId":null,"completed":[],"favorites":[],)"
                          R"("quizResults":{"a":{"correct":1,"total":3000000000},)"
                          R"("c":{"correct":-9223372036854775808,"total":9223372036854775807}}})");
        // Valid JSON that a strict parser refuses, in members this version
        // does not know and in those it does: the record still loads.
        QTest::newRow("numbers beyond the double range")
            << text(R"({"extra":[1e400,-1e999,1e-400,-1e-400],"language":"en","completed":["a",1e400],)"
                    R"("quizResults":{"p":{"correct":1e400,"total":2},"q":{"correct":1,"total":2}}})")
            << QByteArray(R"({"language":"en","lastLessonId":null,"completed":["a"],"favorites":[],)"
                          R"("quizResults":{"q":{"correct":1,"total":2}}})");
        // An oversized integer in an unknown member is skipped, and inside a score it drops that
        // entry alone. The favorites that follow it still load.
        QTest::newRow("40-digit integers")
            << text(R"({"later":1234567890123456789012345678901234567890,"language":"fr",)"
                    R"("quizResults":{"p":{"correct":1234567890123456789012345678901234567890,"total":2}},"favorites":["f"]})")
            << QByteArray(R"({"language":"fr","lastLessonId":null,"completed":[],"favorites":["f"],"quizResults":{}})");
        // Each unpaired surrogate becomes U+FFFD, which is EF BF BD in UTF-8, in values and in
        // quiz ids alike. The expected literal is split before the b because b is a hex digit and
        // would otherwise be read as part of the \xbd escape.
        QTest::newRow("lone surrogate escapes")
            << text("{\"note\":\"\\ud800\",\"lastLessonId\":\"a\\udc00b\",\"completed\":[\"\\ud83dx\"],"
                    "\"quizResults\":{\"\\ud800\":{\"correct\":1,\"total\":1}}}")
            << QByteArray("{\"language\":\"ar\",\"lastLessonId\":\"a\xef\xbf\xbd" "b\",\"completed\":[\"\xef\xbf\xbdx\"],"
                          "\"favorites\":[],\"quizResults\":{\"\xef\xbf\xbd\":{\"correct\":1,\"total\":1}}}");
        {
            const QByteArray deep = QByteArray(2000, '[') + QByteArray(2000, ']');
            // Gives 2000 nested objects around a single 1; the arrays above have the same depth
            // but are empty at the core.
            const QByteArray deepObjects = QByteArray("{\"a\":").repeated(2000) + "1" + QByteArray(2000, '}');
            // The deep values stand before, between and inside members that must load, so skipping
            // them has to end at exactly the right bracket. The z inside the score shows that
            // unknown members are tolerated there too.
            QTest::newRow("nesting 2000 deep in unknown members")
                << QVariant(QString::fromUtf8(R"({"x":)" + deep + R"(,"language":"en","y":)" + deepObjects
                                              + R"(,"favorites":["f"],"quizResults":{"p":{"correct":1,"total":1,"z":)" + deep + "}}}"))
                << QByteArray(R"({"language":"en","lastLessonId":null,"completed":[],"favorites":["f"],)"
                              R"("quizResults":{"p":{"correct":1,"total":1}}})");
            // One closing bracket is short, 1999 for 2000. The language stands before the fault
            // and is still not applied, so the text has to be found well formed to its end before
            // any member takes effect.
            QTest::newRow("deep nesting that is not closed applies nothing")
                << QVariant(QString::fromUtf8(R"({"language":"en","x":)" + QByteArray(2000, '[') + QByteArray(1999, ']') + "}"))
                << defaults;
        }
        // The second p replaces the value of the first but keeps its place ahead of q. Inside it
        // correct occurs twice, 2 and then 0, and the 0 counts.
        QTest::newRow("repeated members: last value, first place")
            << text(R"({"language":"fr","language":"en","quizResults":{"p":{"correct":1,"total":2},)"
                    R"("q":{"correct":1,"total":1},"p":{"correct":2,"total":2,"correct":0}}})")
            << QByteArray(R"({"language":"en","lastLessonId":null,"completed":[],"favorites":[],)"
                          R"("quizResults":{"p":{"correct":0,"total":2},"q":{"correct":1,"total":1}}})");
        QTest::newRow("escaped text")
            // moc misreads a backslash before a quote in a raw string.
            << text("{\"lastLessonId\":\"\\u0627\\ud83d\\ude00\\\"\\\\\\n\",\"completed\":[\"a\\/b\"]}")
            << QByteArray("{\"language\":\"ar\",\"lastLessonId\":\"\xd8\xa7\xf0\x9f\x98\x80\\\"\\\\\\n\","
                          "\"completed\":[\"a/b\"],\"favorites\":[],\"quizResults\":{}}");
        QTest::newRow("unknown members ignored")
            << text(R"({"extra":{"a":[1]},"language":"en"})")
            << QByteArray(R"({"language":"en","lastLessonId":null,"completed":[],"favorites":[],"quizResults":{}})");
        // Well-formed JSON is not enough: a record that is not an object counts as no record.
        QTest::newRow("array record") << text(R"(["language","en"])") << defaults;
        QTest::newRow("JSON null") << text("null") << defaults;
        QTest::newRow("empty text") << text("") << defaults;
        QTest::newRow("not JSON") << text("language=en") << defaults;
        QTest::newRow("truncated JSON applies nothing")
            << text(R"({"language":"en","completed":["a")") << defaults;
        QTest::newRow("trailing garbage applies nothing") << text(R"({"language":"en"} x)") << defaults;
        // The first element alone would be a valid record. A list is refused as a whole, neither
        // joined nor searched for a usable element.
        QTest::newRow("list value")
            << QVariant(QStringList{QStringLiteral(R"({"language":"en"})"), QStringLiteral("x")}) << defaults;
        // The bytes would parse as a record, but the value must be stored as text to count.
        QTest::newRow("byte array value") << QVariant(QByteArray(R"({"language":"en"})")) << defaults;
    }

    // Checks the loaded state first and then that loading had no side effect on the file.
    void load()
    {
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, expected);

        const QString path = freshSettingsPath();
        if (stored.isValid())
            storeValue(path, stored);
        // Taken after storeValue(), so the comparison at the end covers load() and flush() and not
        // the preparation. For the row without a record it holds the marker of fileBytes().
        const QByteArray before = fileBytes(path);

        const auto progress = LearningProgress::load(path);
        QVERIFY(progress);
        QCOMPARE(progress->record(), expected);

        // Loading never writes, not even the defaults: once the writer has
        // nothing left and its completions are delivered, none was seen.
        QSignalSpy writes(progress.get(), &LearningProgress::writeFinished);
        progress->flush();
        QCoreApplication::processEvents();
        QCOMPARE(writes.count(), 0);
        QCOMPARE(fileBytes(path), before);
    }

    void loadFailsWhenStoreCannotBeOpened()
    {
        const QString path = freshSettingsPath();
        // Puts a folder where the settings file should be, so that the path exists but cannot be
        // opened as a file.
        QVERIFY(QDir().mkpath(path));
        try {
            LearningProgress::load(path);
            QFAIL("a folder in place of the settings file was opened");
        } catch (const PreferencesError &error) {
            // The message has to name the path, so that whoever reads it can tell which store
            // failed.
            QVERIFY(QString::fromUtf8(error.what()).contains(path));
        }
    }

    // Covers load() without a path. It relies on the environment variable set in initTestCase(),
    // which keeps the default location inside the temporary folder.
    void defaultStoreLocation()
    {
        const QString path = m_dir.filePath(QStringLiteral("xdg/Tarvela/Tarvela.ini"));
        // A failed comparison leaves the test here, before load() and the write below could touch
        // a store somewhere else.
        QCOMPARE(LearningProgress::defaultSettingsPath(), path);
        const auto progress = LearningProgress::load();
        progress->setLanguage(QStringLiteral("en"));
        progress->flush();
        QCOMPARE(storedRecord(path), progress->record());
    }

    void accessors()
    {
        const auto progress = loadWith(freshSettingsPath(), used);
        QCOMPARE(progress->language(), QStringLiteral("fr"));
        QCOMPARE(progress->lastLessonId(), QStringLiteral("l1"));
        QCOMPARE(progress->lastLessonIdOptional(), std::optional<QString>(QStringLiteral("l1")));
        QCOMPARE(progress->completed(), (QStringList{"c1", "c2"}));
        QCOMPARE(progress->favorites(), (QStringList{"f1", "f2"}));
        QCOMPARE(progress->quizResultList(), (QList<QuizResult>{{"p1", 1, 4}, {"p2", 2, 2}}));
        QVERIFY(progress->isCompleted(QStringLiteral("c2")));
        // f1 is a favourite and c1 is completed, so asking each list for an id of the other shows
        // up a mix-up between them.
        QVERIFY(!progress->isCompleted(QStringLiteral("f1")));
        QVERIFY(progress->isFavorite(QStringLiteral("f1")));
        QVERIFY(!progress->isFavorite(QStringLiteral("c1")));

        const auto fresh = LearningProgress::load(freshSettingsPath());
        // The optional tells that no lesson was remembered, while lastLessonId() reports the same
        // state as an empty string.
        QCOMPARE(fresh->lastLessonIdOptional(), std::nullopt);
        QCOMPARE(fresh->lastLessonId(), QString());
    }

    // The table separates three outcomes: a changed record, an unchanged record that is still
    // announced and written, and an ignored call, which is marked by a null expected value.
    void operations_data()
    {
        QTest::addColumn<QByteArray>("initial"); // null: no record
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("expected"); // null: ignored, no notification, no write

        // Each lambda has a type of its own, and the table needs exactly the type declared for the
        // column.
        const auto op = [](auto f) { return Operation(f); };
        // Derives an expected record from the used one by a single replacement, so that a row
        // shows just what the operation alters.
        const auto usedWith = [](const char *from, const char *to) {
            QByteArray record = used;
            // QByteArray::replace() changes every match, so a pattern that occurred twice would
            // alter more than the row means to.
            Q_ASSERT(record.count(from) == 1);
            return record.replace(from, to);
        };

        QTest::newRow("setLanguage without a record")
            << QByteArray() << op([](LearningProgress &p) { p.setLanguage("en"); })
            << QByteArray(R"({"language":"en","lastLessonId":null,"completed":[],"favorites":[],"quizResults":{}})");
        QTest::newRow("setLanguage ar")
            << used << op([](LearningProgress &p) { p.setLanguage("ar"); })
            << usedWith(R"("language":"fr")", R"("language":"ar")");
        // Setting the current value again is not an ignored call: expecting the used record
        // instead of null demands one notification and one write.
        QTest::newRow("setLanguage same again")
            << used << op([](LearningProgress &p) { p.setLanguage("fr"); }) << used;
        QTest::newRow("setLanguage de ignored")
            << used << op([](LearningProgress &p) { p.setLanguage("de"); }) << QByteArray();
        // Language codes are matched with their case.
        QTest::newRow("setLanguage EN ignored")
            << used << op([](LearningProgress &p) { p.setLanguage("EN"); }) << QByteArray();
        QTest::newRow("setLanguage empty ignored without a record")
            << QByteArray() << op([](LearningProgress &p) { p.setLanguage(""); }) << QByteArray();
        QTest::newRow("remember")
            << used << op([](LearningProgress &p) { p.remember("l9"); })
            << usedWith(R"("lastLessonId":"l1")", R"("lastLessonId":"l9")");
        QTest::newRow("remember the same lesson")
            << used << op([](LearningProgress &p) { p.remember("l1"); }) << used;
        QTest::newRow("toggleFavorite adds at the end")
            << used << op([](LearningProgress &p) { p.toggleFavorite("f0"); })
            << usedWith(R"(["f1","f2"])", R"(["f1","f2","f0"])");
        QTest::newRow("toggleFavorite removes")
            << used << op([](LearningProgress &p) { p.toggleFavorite("f1"); })
            << usedWith(R"(["f1","f2"])", R"(["f2"])");
        QTest::newRow("setCompleted adds at the end")
            << used << op([](LearningProgress &p) { p.setCompleted("c0", true); })
            << usedWith(R"(["c1","c2"])", R"(["c1","c2","c0"])");
        // Completing a lesson twice neither moves it to the end nor duplicates it.
        QTest::newRow("setCompleted again keeps the place")
            << used << op([](LearningProgress &p) { p.setCompleted("c1", true); }) << used;
        QTest::newRow("setCompleted false removes")
            << used << op([](LearningProgress &p) { p.setCompleted("c1", false); })
            << usedWith(R"(["c1","c2"])", R"(["c2"])");
        QTest::newRow("setCompleted false for an incomplete lesson")
            << used << op([](LearningProgress &p) { p.setCompleted("c9", false); }) << used;
        // The pattern takes in two closing braces, that of p2 and that of quizResults. The
        // replacement closes p2, adds p0 and closes quizResults again, leaving the last brace of
        // the record as it was.
        QTest::newRow("recordQuiz adds at the end")
            << used << op([](LearningProgress &p) { p.recordQuiz("p0", 0, 5); })
            << usedWith(R"("total":2}})", R"("total":2},"p0":{"correct":0,"total":5}})");
        QTest::newRow("recordQuiz replaces in place")
            << used << op([](LearningProgress &p) { p.recordQuiz("p1", 4, 4); })
            << usedWith(R"("p1":{"correct":1,"total":4})", R"("p1":{"correct":4,"total":4})");
        // This row and the other ignored scores mark out the accepted range: total must be above
        // 0, and correct must lie between 0 and total.
        QTest::newRow("recordQuiz 0 of 0 ignored")
            << used << op([](LearningProgress &p) { p.recordQuiz("p0", 0, 0); }) << QByteArray();
        QTest::newRow("recordQuiz 3 of 2 ignored")
            << used << op([](LearningProgress &p) { p.recordQuiz("p1", 3, 2); }) << QByteArray();
        QTest::newRow("recordQuiz -1 of 5 ignored")
            << used << op([](LearningProgress &p) { p.recordQuiz("p1", -1, 5); }) << QByteArray();
        // 3000000000 does not fit a signed 32-bit integer and 5000000000 does not fit an unsigned
        // one, so a narrower type on the way to the record would show.
        QTest::newRow("recordQuiz beyond 32 bits")
            << used << op([](LearningProgress &p) { p.recordQuiz("p1", 3000000000, 5000000000); })
            << usedWith(R"("p1":{"correct":1,"total":4})", R"("p1":{"correct":3000000000,"total":5000000000})");
        QTest::newRow("recordQuiz 0 of -1 ignored")
            << QByteArray() << op([](LearningProgress &p) { p.recordQuiz("p1", 0, -1); }) << QByteArray();
    }

    // Runs one operation from the table and follows it from the notification to the disk. The spy
    // and the listener are connected before the call, because changed() is emitted while the
    // operation is still running.
    void operations()
    {
        QFETCH(QByteArray, initial);
        QFETCH(Operation, operation);
        QFETCH(QByteArray, expected);

        const QString path = freshSettingsPath();
        const auto progress = loadWith(path, initial);
        QSignalSpy writes(progress.get(), &LearningProgress::writeFinished);
        QList<QByteArray> seenByListeners;
        // The listener reads the record inside the slot, which proves that the state is updated
        // before changed() is emitted.
        connect(progress.get(), &LearningProgress::changed, this,
                [&] { seenByListeners.append(progress->record()); });

        operation(*progress);

        // Listeners hear of the change at once and see it; the write waits
        // for the event loop.
        QCOMPARE(writes.count(), 0);
        if (expected.isNull()) {
            QCOMPARE(seenByListeners.count(), 0);
            // Gives an unwanted write every chance to appear before it is ruled out: flush() lets
            // the writer finish, and processEvents() delivers any queued completion.
            progress->flush();
            QCoreApplication::processEvents();
            QCOMPARE(writes.count(), 0);
            QCOMPARE(progress->record(), initial.isNull() ? defaults : initial);
            // <missing> is what storedRecord() returns for a store without a record, so an ignored
            // call must not create one either.
            QCOMPARE(storedRecord(path), initial.isNull() ? QByteArray("<missing>") : initial);
            return;
        }
        // Comparing whole lists checks the number of notifications together with the state that
        // each one showed.
        QCOMPARE(seenByListeners, QList<QByteArray>{expected});
        // Runs the event loop until the write reports back; the wait fails if no signal arrives
        // within the default timeout of the spy.
        QVERIFY(writes.wait());
        QCOMPARE(writes.count(), 1);
        QCOMPARE(writes.first().first().toBool(), true);
        QCOMPARE(storedRecord(path), expected);
    }

    void toggleOrder()
    {
        const QString path = freshSettingsPath();
        const auto progress = LearningProgress::load(path);
        // The list goes a; a,b; a,b,c; a,c; a,c,b; c,b. Adding b again puts it at the end instead
        // of its former place.
        for (const char *id : {"a", "b", "c", "b", "b", "a"})
            progress->toggleFavorite(QString::fromLatin1(id));
        QCOMPARE(progress->favorites(), (QStringList{"c", "b"}));
        QVERIFY(!progress->isFavorite(QStringLiteral("a")));
        progress->flush();
        QCOMPARE(storedRecord(path),
                 QByteArray(R"({"language":"ar","lastLessonId":null,"completed":[],"favorites":["c","b"],"quizResults":{}})"));
    }

    // A burst of operations reaches the disk as the last state: waiting
    // snapshots are replaced by newer ones, never written out of order.
    void burstEndsWithTheLastState()
    {
        const QString path = freshSettingsPath();
        const auto progress = LearningProgress::load(path);
        QSignalSpy changes(progress.get(), &LearningProgress::changed);
        QList<bool> writes;
        connect(progress.get(), &LearningProgress::writeFinished, this, [&](bool ok) { writes.append(ok); });

        for (int i = 0; i < 300; ++i) {
            // Over 300 rounds f0 to f5 are toggled 43 times each and end up in the list, while f6
            // is toggled 42 times and ends up outside it.
            progress->toggleFavorite(QStringLiteral("f%1").arg(i % 7));
            progress->recordQuiz(QStringLiteral("p%1").arg(i % 5), i % 3, 3);
        }
        progress->setLanguage(QStringLiteral("en"));
        // Two operations in each of 300 rounds plus setLanguage() make 601. The scores run from 0
        // to 2 of 3, so none is ignored, and each operation is announced separately even when
        // writes are merged.
        QCOMPARE(changes.count(), 601);
        // The event loop has not run yet, so no completion can have been delivered, whether or not
        // the writer is already at work.
        QVERIFY(writes.isEmpty());
        const QByteArray last = progress->record();

        progress->flush();
        QCOMPARE(storedRecord(path), last);
        // Every write is done; its completion is queued for this thread.
        QCoreApplication::processEvents();
        QVERIFY(!writes.isEmpty());
        // How many snapshots are merged depends on timing, so the count is bounded by one write
        // for each operation rather than fixed.
        QVERIFY(writes.size() <= 601);
        QVERIFY(!writes.contains(false));
        QCOMPARE(storedRecord(path), last);
    }

    // Ids with characters that JSON or INI treat specially are written as
    // valid JSON and read back unchanged by a later run.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");

        const auto same = [](const QString &id) { return std::make_tuple(id, id); };
        const auto row = [](const char *name, const std::tuple<QString, QString> &ids) {
            QTest::newRow(name) << std::get<0>(ids) << std::get<1>(ids);
        };
        row("INI separators", same(QStringLiteral("a,b;c=d#e")));
        row("quotes and backslashes", same(QStringLiteral("\"q\" \\ \\\\ \\\"")));
        row("Arabic and emoji", same(QStringLiteral("درس ١ 😀")));
        row("control characters", same(QStringLiteral("\u0001\t\n\r\u001f\u007f")));
        row("spaces at the ends", same(QStringLiteral("  x  ")));
        row("INI value syntax", same(QStringLiteral("@ByteArray(x) %20 [General] \\x41")));
        row("line separator", same(QStringLiteral("\u2028\u2029")));
        // An empty id is a real id: it must come back as a set optional holding an empty string,
        // not as no lesson.
        row("empty", same(QString()));
        // The one row whose id changes. The unpaired surrogate is written as a question mark, so
        // the reloaded id differs from the one that was passed in.
        row("lone surrogate", std::make_tuple(QString(QChar(0xD800)) + u'x', QStringLiteral("?x")));
    }

    // Puts the same id through every member that holds one: the last lesson, both lists, and the
    // scores, where it is a JSON key rather than a value.
    void roundTrip()
    {
        QFETCH(QString, id);
        QFETCH(QString, expected);

        const QString path = freshSettingsPath();
        const auto progress = LearningProgress::load(path);
        progress->setLanguage(QStringLiteral("en"));
        progress->remember(id);
        progress->toggleFavorite(id);
        progress->setCompleted(id, true);
        progress->recordQuiz(id, 1, 2);
        progress->flush();
        QCOMPARE(storedRecord(path), progress->record());

        const auto reloaded = LearningProgress::load(path);
        // Compares the serialized text, which also agrees for the lone surrogate, since the
        // replacement takes place on the way into the record.
        QCOMPARE(reloaded->record(), progress->record());
        QCOMPARE(reloaded->lastLessonIdOptional(), std::optional<QString>(expected));
        QCOMPARE(reloaded->favorites(), QStringList{expected});
        QCOMPARE(reloaded->completed(), QStringList{expected});
        QCOMPARE(reloaded->quizResultList(), (QList<QuizResult>{{expected, 1, 2}}));
    }

    // QML reads the fields as properties, calls the operations, and its
    // bindings follow changed().
    void qmlAccess()
    {
        // Declared before the engine and the object, so it is destroyed after them and the
        // bindings do not outlive the store they read.
        const auto progress = loadWith(freshSettingsPath(), used);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(import QtQml
QtObject {
    required property var progress
    property string language: progress.language
    property string last: progress.lastLessonId
    property string favorites: progress.favorites.join(",")
    property string completed: progress.completed.join(",")
    function isFavorite(id) { return progress.isFavorite(id) }
    function act() {
        progress.setLanguage("en")
        progress.toggleFavorite("f3")
        progress.recordQuiz("p2", 0, 2)
        progress.setCompleted("c1", false)
        progress.remember("l4")
    }
})",
                          QUrl());
        // The required property has to be given at creation. Setting it afterwards would be too
        // late, as the component would not create the object.
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{"progress", QVariant::fromValue(progress.get())}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("language").toString(), QStringLiteral("fr"));
        QCOMPARE(object->property("last").toString(), QStringLiteral("l1"));
        QCOMPARE(object->property("favorites").toString(), QStringLiteral("f1,f2"));
        // Functions written in QML without type annotations take and return QVariant when called
        // through invokeMethod(), so the result is converted afterwards.
        QVariant favorite;
        QVERIFY(QMetaObject::invokeMethod(object.get(), "isFavorite", Q_RETURN_ARG(QVariant, favorite),
                                          Q_ARG(QVariant, QStringLiteral("f2"))));
        QCOMPARE(favorite.toBool(), true);

        // One call runs five operations. The properties checked next are not assigned in act(), so
        // new values there can come only from bindings evaluated again.
        QVERIFY(QMetaObject::invokeMethod(object.get(), "act"));
        QCOMPARE(object->property("language").toString(), QStringLiteral("en"));
        QCOMPARE(object->property("last").toString(), QStringLiteral("l4"));
        QCOMPARE(object->property("favorites").toString(), QStringLiteral("f1,f2,f3"));
        QCOMPARE(object->property("completed").toString(), QStringLiteral("c2"));
        // Results reach QML as a list model (QuizResultModel); the call works.
        QCOMPARE(progress->quizResultList(), (QList<QuizResult>{{"p1", 1, 4}, {"p2", 0, 2}}));
    }
};

// Supplies a main() with a QCoreApplication, which gives the event loop the queued completions
// need without requiring a display. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestLearningProgress)
#include "tst_learningprogress.moc"
