/*
 * Checks ProgressSummary and FavoriteLessons on small JSON catalogs. Each test builds its own
 * catalog, store and model, so no state passes from one test to the next. The model is bound to
 * the catalog and the store once; after that a test writes only to the store and reads the model
 * straight back, which proves that the model follows the store with no refresh call. Stray ids,
 * known to the store but not to the catalog, turn up throughout and must never count or show as
 * rows.
 */
#include "failonexception.h"
#include "app/home/filteredlessons.h"
#include "homemodeltesting.h"
#include "app/home/progresssummary.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace HomeModelTesting;

namespace {

// n lessons x0..x(n-1) in one section.
QByteArray lessonsCatalog(int n)
{
    QStringList lessons;
    for (int i = 0; i < n; ++i)
        lessons << u"{\"id\": \"x%1\"}"_s.arg(i);
    // With n = 0 the joined text is empty and the section gets "lessons": [], a catalog that still
    // has a section but no lesson.
    return u"{\"sections\": [{\"id\": \"s\", \"lessons\": [%1]}]}"_s.arg(lessons.join(u", "_s)).toUtf8();
}

// Pages p1, p2 and a page id "dup" used by two lessons.
const char *const kPagesCatalog = R"({"sections": [
  {"id": "one", "title": {"en": "One", "fr": "Un"},
   "lessons": [
     {"id": "a", "title": {"en": "Letters", "fr": "Lettres"}, "pages": [
        {"id": "p1", "title": {"en": "Page one", "fr": "Page un"}, "width": 1, "height": 1, "image": "a.png"},
        {"id": "dup", "title": {"en": "First of two"}, "width": 1, "height": 1, "image": "b.png"}]},
     {"id": "b"}]},
  {"id": "empty", "title": {"en": "Empty"}},
  {"id": "two", "title": {"en": "Two"},
   "lessons": [
     {"id": "c", "title": {"en": "Words", "fr": "Mots"}, "pages": [
        {"id": "p2", "title": {"en": "Page two", "fr": "Page deux"}, "width": 1, "height": 1, "image": "c.png"},
        {"id": "dup", "title": {"en": "Second of two"}, "width": 1, "height": 1, "image": "d.png"}]},
     {"id": "d"}, {"id": "e"}]}
]})";

// A ProgressSummary bound to a catalog and a store. The model is given raw pointers to both, so it
// is declared last: members are destroyed in reverse order, and the model goes before what it
// points to.
struct Summary
{
    std::unique_ptr<QmlCatalog> catalog;
    Store store;
    ProgressSummary model;

    explicit Summary(const QByteArray &json) : catalog(catalogFrom(json.constData()))
    {
        // Fixes the language before the model is bound, so that expected titles do not hang on the
        // store's default.
        store->setLanguage(u"en"_s);
        model.setCatalog(catalog.get());
        model.setProgress(store.get());
    }
};

} // namespace

class TestProgressModels : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with percent() by its _data suffix and runs that test once for each row
    // added here.
    void percent_data()
    {
        QTest::addColumn<int>("lessons");
        QTest::addColumn<QStringList>("completed");
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("ratio");
        QTest::newRow("1 of 3") << 3 << QStringList{u"x0"_s} << 33 << 1.0 / 3;
        QTest::newRow("2 of 3") << 3 << QStringList{u"x0"_s, u"x2"_s} << 67 << 2.0 / 3;
        QTest::newRow("1 of 8 is 12.5, rounded up") << 8 << QStringList{u"x7"_s} << 13 << 0.125;
        QTest::newRow("3 of 3") << 3 << QStringList{u"x0"_s, u"x1"_s, u"x2"_s} << 100 << 1.0;
        // Nothing to divide by: both the percentage and the ratio must come out as 0, even though
        // the store holds a completed id.
        QTest::newRow("no lessons") << 0 << QStringList{u"x0"_s} << 0 << 0.0;
        // Of the three ids only x1 lies in x0..x2, so the result is 1 of 3.
        QTest::newRow("stray ids ignored") << 3 << QStringList{u"gone"_s, u"x1"_s, u"x9"_s} << 33 << 1.0 / 3;
        // 0.575 * 100 is 57.4999… in doubles; the exact half still rounds up.
        QStringList twentyThree;
        for (int i = 0; i < 23; ++i)
            twentyThree << u"x%1"_s.arg(i);
        QTest::newRow("23 of 40 is exactly 57.5") << 40 << twentyThree << 58 << 23.0 / 40;
        QStringList twentyNine;
        for (int i = 0; i < 29; ++i)
            twentyNine << u"x%1"_s.arg(i);
        // 29 * 100 / 200 is 14.5, a second exact half, expected as 15.
        QTest::newRow("29 of 200 is exactly 14.5") << 200 << twentyNine << 15 << 29.0 / 200;
    }
    void percent()
    {
        QFETCH(int, lessons);
        QFETCH(QStringList, completed);
        // QTEST and QCOMPARE leave only the lambda when they fail, so checks that must be skipped
        // after a failure belong inside it.
        failOnException([&] {
            Summary summary(lessonsCatalog(lessons));
            for (const QString &id : completed)
                summary.store->setCompleted(id, true);
            QTEST(summary.model.percent(), "percent");
            QTEST(summary.model.ratio(), "ratio");
            QCOMPARE(summary.model.lessonCount(), lessons);
        });
    }

    // Completing "a" and "e" gives section One 1 of 2 and Two 1 of 3. "gone" is in the store too,
    // yet the total stays at 2. A section without lessons keeps its row, with ratio 0.
    void perSection()
    {
        Summary summary(kPagesCatalog);
        summary.store->setCompleted(u"e"_s, true);
        summary.store->setCompleted(u"gone"_s, true);
        summary.store->setCompleted(u"a"_s, true);
        QCOMPARE(summary.model.completedCount(), 2);
        const QVariantList sections = rowsOf(summary.model.sections());
        // Stops here on a wrong size, since the loop below indexes three entries.
        QCOMPARE(sections.size(), 3);
        struct Expected { QString title; int done, total; double ratio; };
        const Expected expected[] = {{u"One"_s, 1, 2, 0.5}, {u"Empty"_s, 0, 0, 0.0}, {u"Two"_s, 1, 3, 1.0 / 3}};
        for (int i = 0; i < 3; ++i) {
            const QVariantMap s = sections[i].toMap();
            QCOMPARE(s.value(u"title"_s).toString(), expected[i].title);
            QCOMPARE(s.value(u"done"_s).toInt(), expected[i].done);
            QCOMPARE(s.value(u"total"_s).toInt(), expected[i].total);
            QCOMPARE(s.value(u"ratio"_s).toDouble(), expected[i].ratio);
        }
    }

    // Rows keep the order in which pages were first scored, not catalog order: p2, p1, dup.
    // "ghost" was scored second but has no page, so it leaves no gap.
    void quizResults()
    {
        Summary summary(kPagesCatalog);
        summary.store->recordQuiz(u"p2"_s, 1, 4);
        summary.store->recordQuiz(u"ghost"_s, 1, 1);
        summary.store->recordQuiz(u"p1"_s, 3, 5);
        summary.store->recordQuiz(u"dup"_s, 2, 2);
        summary.store->recordQuiz(u"p2"_s, 4, 4); // replaces in place

        // Reads the model anew on each call, so the same lambda serves before and after the
        // language change.
        auto rows = [&summary] {
            QStringList out;
            for (const QVariant &row : rowsOf(summary.model.quizResults())) {
                const QVariantMap r = row.toMap();
                out << u"%1|%2|%3|%4/%5"_s
                           .arg(r.value(u"pageId"_s).toString(), r.value(u"title"_s).toString(),
                                r.value(u"lessonTitle"_s).toString())
                           .arg(r.value(u"correct"_s).toInt())
                           .arg(r.value(u"total"_s).toInt());
            }
            return out;
        };
        // Each row names the lesson of its page: the page that stands for a
        // shared id brings its own lesson.
        QCOMPARE(rows(), (QStringList{u"p2|Page two|Words|4/4"_s, u"p1|Page one|Letters|3/5"_s,
                                      u"dup|Second of two|Words|2/2"_s}));

        // "dup" has no French title and keeps its English one, while its lesson does have one and
        // turns into Mots.
        summary.store->setLanguage(u"fr"_s);
        QCOMPARE(rows(), (QStringList{u"p2|Page deux|Mots|4/4"_s, u"p1|Page un|Lettres|3/5"_s,
                                      u"dup|Second of two|Mots|2/2"_s}));
    }

    void onlyStrayResultsGiveNoRows()
    {
        Summary summary(kPagesCatalog);
        summary.store->recordQuiz(u"ghost"_s, 1, 2);
        QCOMPARE(summary.model.quizResults()->count(), 0);
    }

    void completedLessonsInCatalogOrder()
    {
        Summary summary(kPagesCatalog);
        // Attached after the model is bound, so signals from the binding itself are not counted.
        QSignalSpy updated(&summary.model, &ProgressSummary::updated);
        for (const QString &id : {u"e"_s, u"gone"_s, u"a"_s, u"c"_s})
            summary.store->setCompleted(id, true);
        // One signal for each stored change. The stray "gone" counts here as well, though it
        // changes no row.
        QCOMPARE(updated.size(), 4);
        QCOMPARE(lessonIds(summary.model.completedLessons()), (QStringList{u"a"_s, u"c"_s, u"e"_s}));
        // The catalog has five lessons, a to e: 3 of 5 is 60, and 2 of 5 below is 40.
        QCOMPARE(summary.model.percent(), 60);

        summary.store->setCompleted(u"c"_s, false);
        QCOMPARE(lessonIds(summary.model.completedLessons()), (QStringList{u"a"_s, u"e"_s}));
        QCOMPARE(summary.model.percent(), 40);
    }

    // Marks e before a and expects a before e, so the order comes from the catalog and not from
    // the marking.
    void favoritesInCatalogOrder()
    {
        const auto catalog = catalogFrom(kPagesCatalog);
        Store store;
        FavoriteLessons favorites;
        favorites.setCatalog(catalog.get());
        favorites.setProgress(store.get());
        QCOMPARE(favorites.count(), 0);

        for (const QString &id : {u"e"_s, u"gone"_s, u"a"_s})
            store->toggleFavorite(id);
        QCOMPARE(lessonIds(&favorites), (QStringList{u"a"_s, u"e"_s}));

        // Unmarking the last one empties the list before anything else runs.
        QSignalSpy removed(&favorites, &QAbstractItemModel::rowsRemoved);
        // Each id is already marked, so these toggles unmark it, and each must remove its row at
        // once rather than in one joint update.
        store->toggleFavorite(u"a"_s);
        store->toggleFavorite(u"e"_s);
        QCOMPARE(removed.size(), 2);
        QCOMPARE(favorites.count(), 0);
    }
};

// The test class exists only in this source file, so the runner gets it as a plain QObject, which
// the caller owns.
std::unique_ptr<QObject> HomeModelTesting::makeSummaryTests()
{
    return std::make_unique<TestProgressModels>();
}

#include "tst_homeprogress.moc"
