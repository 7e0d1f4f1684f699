/*
 * Runs the home screen test suites in one console program and holds the suite for the model behind
 * the section browser. Each test builds a small JSON catalog and a progress store, hands both to a
 * CurriculumModel, then changes the filter, the language or the stored progress and checks what
 * the model exposes. Most filter, welcome lesson and card cases are table driven: a _data slot
 * fills rows and the slot of the same name runs once per row. The main function at the end runs
 * this suite, then four more obtained from factory functions, and merges their results into one
 * exit status.
 */
#include "app/home/curriculummodel.h"
#include "failonexception.h"
#include "homemodeltesting.h"

#include <QColor>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace HomeModelTesting;

namespace {

// Five sections: two lessons share a video file, one section has no lesson,
// one has a numeric-looking id, titles and summaries in several languages.
// (No ASCII apostrophe in here: moc misreads it inside a raw string.)
const char *const kCatalog = R"({"sections": [
  {"id": "letters", "kind": "prelude",
   "title": {"ar": "الحروف", "fr": "Les lettres", "en": "Letters"},
   "description": {"ar": "تعلم الحروف", "fr": "Apprendre les lettres", "en": "Learn the letters"},
   "lessons": [
     {"id": "alif", "title": {"ar": "الأَلِف", "fr": "Leçon alif", "en": "Alif"},
      "summary": {"en": "The first letter"},
      "videos": [{"id": "v1", "asset": "videos/alif.mp4"}]},
     {"id": "ba", "title": {"ar": "الباء", "fr": "La lettre ba", "en": "Ba"},
      "summary": {"fr": "Une lettre avec un point", "en": "A letter with one dot"},
      "videos": [{"id": "v2", "asset": "videos/shared.mp4"}]}]},
  {"id": "words",
   "title": {"ar": "الكلمات", "fr": "Les mots", "en": "Words"},
   "lessons": [
     {"id": "kitab", "title": {"ar": "كِتَابٌ", "en": "Book"}, "summary": {"ar": "كلمة"},
      "videos": [{"id": "v3", "asset": "videos/shared.mp4"}, {"id": "v4", "asset": "videos/kitab.mp4"}]},
     {"id": "qalam", "title": {"ar": "قلم", "en": "Pen"}, "summary": {"fr": "Un mot sur l’écriture"}}]},
  {"id": "quran", "kind": "quran-reading",
   "title": {"ar": "القرآن", "en": "Quran"},
   "lessons": [
     {"id": "fatiha", "title": {"ar": "الفاتحة", "en": "The Opening"},
      "summary": {"en": "letters in context"}}]},
  {"id": "exam", "kind": "pretest",
   "title": {"ar": "الاختبار", "en": "Check"}, "description": {"en": "Before you start"}},
  {"id": "7", "kind": "Quran", "title": "سبعة",
   "lessons": [{"id": "seven", "title": "درس"}]}
]})";

// Bundles a model with the two inputs it reads. Members are destroyed in reverse order, so the
// model goes first, while the catalog and the store it was given by raw pointer are still alive.
// Keep the model declared last.
struct Browser
{
    std::unique_ptr<QmlCatalog> catalog;
    Store store;
    CurriculumModel model;

    // The language is set before the model sees the store, so tests start with a settled language
    // and only later changes count as language switches. English is the default because most
    // expected titles are English.
    explicit Browser(const char *json = kCatalog, const QString &language = u"en"_s)
        : catalog(catalogFrom(json))
    {
        store->setLanguage(language);
        model.setCatalog(catalog.get());
        model.setProgress(store.get());
    }
};

// Returns one section card as a map of its roles. The index is the zero-based position of the
// section in the catalog, so 0 is "letters" and 4 is "7". The cast only lets callers pass a const
// reference.
QVariantMap card(const CurriculumModel &model, int index)
{
    return rowOf(const_cast<CurriculumModel &>(model).sections(), index);
}

} // namespace

class TestCurriculumModel : public QObject
{
    Q_OBJECT
private slots:
    void statistics()
    {
        Browser browser;
        browser.store->setCompleted(u"ba"_s, true);
        // No lesson has the id "gone". It stands for progress kept after a lesson left the
        // catalog, and it must not count: three ids are stored, but the expected total is 2.
        browser.store->setCompleted(u"gone"_s, true);
        browser.store->setCompleted(u"fatiha"_s, true);
        // Two lessons each in "letters" and "words", one each in "quran" and "7", and none in
        // "exam".
        QCOMPARE(browser.model.lessonCount(), 6);
        // Four video entries, three files: shared.mp4 is used twice.
        QCOMPARE(browser.model.videoCount(), 3);
        QCOMPARE(browser.model.completeCount(), 2);
    }

    // The section column is a QVariant because the filter may arrive as nothing, null, a string or
    // a number. Values in a row are streamed in the order the columns are added, and results list
    // lesson ids in catalog order.
    void filtering_data()
    {
        QTest::addColumn<QVariant>("sectionId");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("showWelcome");
        QTest::addColumn<bool>("showResults");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QString>("resultsTitle");
        QTest::addColumn<QString>("resultsDescription");

        const QVariant all;
        const QString search = u"Search results"_s;
        QTest::newRow("nothing chosen") << all << u""_s << true << false << QStringList() << u""_s << u""_s;
        // A QVariant holding nullptr is valid, unlike the default-constructed one above, so a
        // check of validity alone would take it for a section id.
        QTest::newRow("QML null is all") << QVariant::fromValue(nullptr) << u""_s << true << false << QStringList()
                                         << u""_s << u""_s;
        // A query with nothing searchable in it is a third state: the user has typed, so the
        // welcome goes away, but there is nothing to look for, so no results show either. The
        // diacritics row below expects the same.
        QTest::newRow("spaces only") << all << u"   "_s << false << false << QStringList() << u""_s << u""_s;
        QTest::newRow("diacritics only") << all << u"َ ُّ"_s << false << false << QStringList() << u""_s << u""_s;
        // The matches come from the summaries: "The first letter", "A letter with one dot" and
        // "letters in context". Lesson "fatiha" shows that a match may be part of a longer word.
        QTest::newRow("query over all sections, catalog order")
            << all << u"letter"_s << false << true << QStringList{u"alif"_s, u"ba"_s, u"fatiha"_s} << search << u""_s;
        QTest::newRow("query within a section")
            << QVariant(u"letters"_s) << u"letter"_s << false << true << QStringList{u"alif"_s, u"ba"_s} << search
            << u""_s;
        // The upper-case query must match the lower-case summary "letters in context", and the
        // lessons of "letters" must stay out.
        QTest::newRow("query within another section")
            << QVariant(u"quran"_s) << u"LETTER"_s << false << true << QStringList{u"fatiha"_s} << search << u""_s;
        QTest::newRow("section without query")
            << QVariant(u"letters"_s) << u""_s << false << true << QStringList{u"alif"_s, u"ba"_s} << u"Letters"_s
            << u"Learn the letters"_s;
        // With a section chosen, a blank query counts as no query: the whole section is listed
        // under its own title, not under the search heading.
        QTest::newRow("section with a spaces-only query")
            << QVariant(u"words"_s) << u"  "_s << false << true << QStringList{u"kitab"_s, u"qalam"_s} << u"Words"_s
            << u""_s;
        QTest::newRow("section without lessons")
            << QVariant(u"exam"_s) << u""_s << false << true << QStringList() << u"Check"_s << u"Before you start"_s;
        QTest::newRow("numeric-looking id") << QVariant(u"7"_s) << u""_s << false << true
                                            << QStringList{u"seven"_s} << u"سبعة"_s << u""_s;
        // The id may come as the integer 7, so it has to be compared by its text with the catalog
        // id "7".
        QTest::newRow("numeric id given as a number") << QVariant(7) << u""_s << false << true
                                                      << QStringList{u"seven"_s} << u"سبعة"_s << u""_s;
        // An id that matches no section gives an empty result list with no title. It must not fall
        // back to all lessons.
        QTest::newRow("unknown section") << QVariant(u"nope"_s) << u""_s << false << true << QStringList() << u""_s
                                         << u""_s;
        QTest::newRow("summary only") << all << u"one dot"_s << false << true << QStringList{u"ba"_s} << search
                                      << u""_s;
        // The interface is English here, yet the French summary is searched. Matching covers the
        // other languages of a lesson, not only the one on display.
        QTest::newRow("summary in another language")
            << all << u"écriture"_s << false << true << QStringList{u"qalam"_s} << search << u""_s;
        QTest::newRow("Arabic title in the English interface")
            << all << u"الفاتحة"_s << false << true << QStringList{u"fatiha"_s} << search << u""_s;
        QTest::newRow("French title with accent") << all << u"leçon"_s << false << true << QStringList{u"alif"_s}
                                                  << search << u""_s;
        // The title is written with a hamza on the alif and with vowel marks, the query with
        // neither. They meet only if the marks are dropped and the hamza form is folded to a plain
        // alif.
        QTest::newRow("plain query finds vowelled hamza title")
            << all << u"الالف"_s << false << true << QStringList{u"alif"_s} << search << u""_s;
        QTest::newRow("vowelled query finds the title") << all << u"كِتَاب"_s << false << true
                                                        << QStringList{u"kitab"_s} << search << u""_s;
        // Unlike a blank query, a real query without matches still shows the results area and its
        // heading, with an empty list.
        QTest::newRow("no match") << all << u"geometry"_s << false << true << QStringList() << search << u""_s;
    }
    void filtering()
    {
        QFETCH(QVariant, sectionId);
        QFETCH(QString, query);
        failOnException([&] {
            // Each row gets a fresh model, so no filter is carried over from the row before.
            Browser browser;
            browser.model.setSectionId(sectionId);
            browser.model.setQuery(query);

            QTEST(browser.model.showWelcome(), "showWelcome");
            QTEST(browser.model.showResults(), "showResults");
            QTEST(lessonIds(browser.model.results()), "results");
            QTEST(browser.model.resultsTitle(), "resultsTitle");
            QTEST(browser.model.resultsDescription(), "resultsDescription");
        });
    }

    // The filter comes back from QML as undefined or null for "all sections";
    // an empty string is an id like any other and must not widen the filter.
    void emptySectionIdIsAnId()
    {
        // The second section is the control: if the filter widened to all sections, lesson "b"
        // would appear next to "a".
        Browser browser(R"({"sections": [
            {"id": "", "title": {"en": "Unnamed"}, "lessons": [{"id": "a"}]},
            {"id": "other", "title": {"en": "Other"}, "lessons": [{"id": "b"}]}]})");
        browser.model.setSectionId(QVariant(QString(u""_s)));
        QVERIFY(!browser.model.showWelcome());
        QVERIFY(browser.model.showResults());
        QCOMPARE(lessonIds(browser.model.results()), QStringList{u"a"_s});
        QCOMPARE(browser.model.resultsTitle(), u"Unnamed"_s);
        QCOMPARE(browser.model.sectionId(), QVariant(u""_s));

        // An invalid QVariant lifts the section filter. With no query either, the model goes back
        // to the welcome state and the result list is emptied.
        browser.model.setSectionId(QVariant());
        QVERIFY(browser.model.showWelcome());
        QVERIFY(!browser.model.showResults());
        QVERIFY(browser.model.results()->count() == 0);
    }

    // The offered lesson is the remembered one if the catalog still has it, otherwise the first
    // lesson found in catalog order. The flag is true only in the first case, so a stale id must
    // not look like a lesson to resume.
    void welcomeLesson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<bool>("hasLastLesson");
        QTest::newRow("nothing remembered: first lesson") << QByteArray(kCatalog) << u""_s << u"alif"_s << false;
        QTest::newRow("remembered lesson") << QByteArray(kCatalog) << u"qalam"_s << u"qalam"_s << true;
        QTest::newRow("stale remembered id: first lesson") << QByteArray(kCatalog) << u"gone"_s << u"alif"_s << false;
        // Section "a" has no lessons, so the search for a first lesson has to go on to "b" instead
        // of stopping at the first section.
        QTest::newRow("first lesson after empty sections")
            << QByteArray(R"({"sections": [{"id": "a"}, {"id": "b", "lessons": [{"id": "x"}]}]})") << u""_s << u"x"_s
            << false;
        QTest::newRow("no lesson at all") << QByteArray(R"({"sections": [{"id": "a"}]})") << u"gone"_s << u""_s
                                          << false;
        QTest::newRow("empty catalog") << QByteArray("{}") << u""_s << u""_s << false;
    }
    void welcomeLesson()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, remembered);
        QFETCH(QString, lesson);
        failOnException([&] {
            Browser browser(json.constData());
            // An empty cell means that nothing was ever remembered, so the store is left untouched
            // rather than given an empty id.
            if (!remembered.isEmpty())
                browser.store->remember(remembered);
            // When there is no lesson to offer, the conversion yields a Lesson that is not valid
            // and has an empty id, which the next two checks expect.
            const Lesson offered = browser.model.welcomeLesson().value<Lesson>();
            QCOMPARE(offered.isValid(), !lesson.isEmpty());
            QCOMPARE(offered.id, lesson);
            QTEST(browser.model.hasLastLesson(), "hasLastLesson");
        });
    }

    // The number is the index plus one, padded to two digits. Accents repeat after four sections,
    // so index 4 has the colour of index 0. The icon depends on the kind, with "menu_book" for a
    // section that names none.
    void sectionCards_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("number");
        QTest::addColumn<uint>("accent");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("outlined");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("done");
        QTest::newRow("prelude") << 0 << u"letters"_s << u"01"_s << 0xFF177E79u << u"wb_sunny"_s << true << 2 << 1;
        QTest::newRow("default kind") << 1 << u"words"_s << u"02"_s << 0xFFBD793Eu << u"menu_book"_s << false << 2 << 0;
        QTest::newRow("quran") << 2 << u"quran"_s << u"03"_s << 0xFF5D76A1u << u"auto_stories"_s << true << 1 << 1;
        QTest::newRow("pretest, no lessons") << 3 << u"exam"_s << u"04"_s << 0xFF9A6794u << u"fact_check"_s << true
                                             << 0 << 0;
        // The kind "Quran" is not the same as "quran-reading", so this card gets the default icon,
        // not outlined, like "words".
        QTest::newRow("fifth is teal, capital Quran") << 4 << u"7"_s << u"05"_s << 0xFF177E79u << u"menu_book"_s
                                                      << false << 1 << 0;
    }
    void sectionCards()
    {
        QFETCH(int, index);
        failOnException([&] {
            Browser browser;
            browser.store->setCompleted(u"ba"_s, true);
            browser.store->setCompleted(u"fatiha"_s, true);
            browser.store->setCompleted(u"gone"_s, true);
            // A section without lessons still gets a card, so "exam" is among the five.
            QCOMPARE(browser.model.sections()->count(), 5);
            const QVariantMap c = card(browser.model, index);
            QTEST(c.value(u"sectionId"_s).toString(), "id");
            QCOMPARE(c.value(u"sectionIndex"_s).toInt(), index);
            QTEST(c.value(u"number"_s).toString(), "number");
            // rgba() packs the colour as AARRGGBB, so the leading FF in the expected values checks
            // for full opacity as well.
            QTEST(uint(c.value(u"accent"_s).value<QColor>().rgba()), "accent");
            QTEST(c.value(u"icon"_s).toString(), "icon");
            QTEST(c.value(u"iconOutlined"_s).toBool(), "outlined");
            QTEST(c.value(u"total"_s).toInt(), "total");
            QTEST(c.value(u"done"_s).toInt(), "done");
        });
    }

    // Progress changes must reach the model's totals, cards and welcome lesson without the inputs
    // being set again.
    void followsTheStore()
    {
        Browser browser;
        QSignalSpy updated(&browser.model, &CurriculumModel::updated);

        browser.store->setCompleted(u"kitab"_s, true);
        // No event loop runs between the change and this check, so the signal has to arrive during
        // setCompleted(), and exactly once.
        QCOMPARE(updated.size(), 1);
        QCOMPARE(browser.model.completeCount(), 1);
        QCOMPARE(card(browser.model, 1).value(u"done"_s).toInt(), 1);

        browser.store->setCompleted(u"kitab"_s, false);
        QCOMPARE(browser.model.completeCount(), 0);
        QCOMPARE(card(browser.model, 1).value(u"done"_s).toInt(), 0);

        browser.store->remember(u"fatiha"_s);
        QCOMPARE(browser.model.welcomeLesson().value<Lesson>().id, u"fatiha"_s);
        QVERIFY(browser.model.hasLastLesson());

        // A store that was replaced no longer drives the model.
        Store other;
        browser.model.setProgress(other.get());
        // The new store remembers nothing, so "fatiha" from the first store must be forgotten.
        QVERIFY(!browser.model.hasLastLesson());
        // Earlier steps have already been recorded by the spy. Clearing it makes the next count
        // cover only the change to the replaced store.
        updated.clear();
        browser.store->setCompleted(u"alif"_s, true);
        QCOMPARE(updated.size(), 0);
        QCOMPARE(browser.model.completeCount(), 0);
        other->setCompleted(u"alif"_s, true);
        QCOMPARE(browser.model.completeCount(), 1);
        // The second store is declared after the browser and is therefore destroyed before it.
        // Detaching it here keeps the model from holding a pointer to a store that is gone.
        browser.model.setProgress(nullptr);
    }

    void languageChangeRelabels()
    {
        Browser browser;
        browser.model.setSectionId(u"letters"_s);
        QCOMPARE(browser.model.resultsTitle(), u"Letters"_s);

        // The section is not chosen again after the switch: the heading, the description and the
        // cards all have to be relabelled from the language change alone.
        browser.store->setLanguage(u"fr"_s);
        QCOMPARE(browser.model.resultsTitle(), u"Les lettres"_s);
        QCOMPARE(browser.model.resultsDescription(), u"Apprendre les lettres"_s);
        QCOMPARE(card(browser.model, 1).value(u"title"_s).toString(), u"Les mots"_s);
        QCOMPARE(card(browser.model, 0).value(u"title"_s).toString(), u"Les lettres"_s);
        // No French title: the Arabic one stands in.
        QCOMPARE(card(browser.model, 2).value(u"title"_s).toString(), u"القرآن"_s);

        // A query replaces the section title with the search heading, even though "letters" is
        // still chosen. The French heading is kept in a variable because the language changes
        // before it is compared.
        browser.model.setQuery(u"ba"_s);
        const QString french = browser.model.resultsTitle();
        browser.store->setLanguage(u"ar"_s);
        QCOMPARE(browser.model.resultsTitle(), u"نتائج البحث"_s);
        QCOMPARE(french, u"Résultats de recherche"_s);
    }

    void clearingKeepsTheOtherFilter()
    {
        Browser browser;
        browser.model.setSectionId(u"words"_s);
        browser.model.setQuery(u"pen"_s);
        QCOMPARE(lessonIds(browser.model.results()), QStringList{u"qalam"_s});
        // Clearing the query leaves the section in force, so both lessons of "words" return, and
        // nothing from other sections.
        browser.model.setQuery(QString());
        QCOMPARE(lessonIds(browser.model.results()), (QStringList{u"kitab"_s, u"qalam"_s}));
        browser.model.setQuery(u"pen"_s);
        // Now the other way round: the section is lifted while the query stays, so the search
        // spreads to the whole catalog.
        browser.model.setSectionId(QVariant());
        QCOMPARE(browser.model.query(), u"pen"_s);
        // "The Opening" holds "pen" too.
        QCOMPARE(lessonIds(browser.model.results()), (QStringList{u"qalam"_s, u"fatiha"_s}));
    }

    void withoutInputsEverythingIsEmpty()
    {
        CurriculumModel model;
        // The query is searchable text, so the model really has to search, here with neither a
        // catalog nor a store set.
        model.setQuery(u"a"_s);
        QCOMPARE(model.results()->count(), 0);
        QCOMPARE(model.lessonCount(), 0);
        QVERIFY(!model.welcomeLesson().value<Lesson>().isValid());
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // qExec() returns non-zero when a test fails. Combining with OR keeps an earlier failure when
    // later suites pass, but the value is not a total: 1 | 1 is still 1.
    int status = 0;
    {
        TestCurriculumModel curriculum;
        status |= QTest::qExec(&curriculum, argc, argv);
    }
    // The temporary that owns the suite lives until the end of the full statement, so the object
    // outlasts its run and is destroyed before the next suite is made. Every suite parses the same
    // command line arguments.
    status |= QTest::qExec(makeSummaryTests().get(), argc, argv);
    status |= QTest::qExec(makeLinkOpenerTests().get(), argc, argv);
    status |= QTest::qExec(makeDesktopLauncherTests().get(), argc, argv);
    status |= QTest::qExec(makeRowChangeTests().get(), argc, argv);
    return status;
}

#include "tst_homemodels.moc"
