/*
 * Checks which row signals the home models emit when the store, the filter or the column count
 * changes, not just what they contain afterwards. Most tests are tables: a row gives an action as
 * text, the exact list of signals expected and the resulting contents. A test first brings its
 * model into a starting state, then attaches a RowEvents recorder, then acts, so that the list
 * holds the signals of that one action. An empty list is a real expectation: the change must not
 * touch the view at all.
 */
#include "app/home/curriculummodel.h"
#include "failonexception.h"
#include "app/home/filteredlessons.h"
#include "homemodeltesting.h"
#include "app/home/progresssummary.h"
#include "app/home/sectiongridrows.h"

#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace HomeModelTesting;

namespace {

// French titles differ from the English ones (the search reads both):
// "a" finds l1 l3 l4 l5 l6 l7, "ab" finds l1 l3 l5. s4 has no lesson.
const char *const kCatalog = R"({"sections": [
  {"id": "s1", "title": {"en": "First", "fr": "Premier"}, "description": {"en": "One", "fr": "Un"},
   "lessons": [
     {"id": "l1", "title": {"en": "Cab", "fr": "Fiacre"},
      "pages": [{"id": "p1", "title": {"en": "Page one", "fr": "Page un"}, "width": 1, "height": 1, "image": "1.png"},
                {"id": "p2", "title": {"en": "Page two", "fr": "Page deux"}, "width": 1, "height": 1, "image": "2.png"}]},
     {"id": "l2", "title": {"en": "Dog", "fr": "Chien"}},
     {"id": "l3", "title": {"en": "Abbey", "fr": "Abbaye"}}]},
  {"id": "s2", "title": {"en": "Second", "fr": "Deuxième"},
   "lessons": [
     {"id": "l4", "title": {"en": "Bat", "fr": "Chauve-souris"}},
     {"id": "l5", "title": {"en": "Crab", "fr": "Crabe"}},
     {"id": "l6", "title": {"en": "Lamp", "fr": "Lampe"}}]},
  {"id": "s3", "title": {"en": "Third", "fr": "Troisième"},
   "lessons": [
     {"id": "l7", "title": {"en": "Drum", "fr": "Tambour"},
      "pages": [{"id": "p3", "title": {"en": "Page three", "fr": "Page trois"}, "width": 1, "height": 1, "image": "3.png"}]}]},
  {"id": "s4", "title": {"en": "Fourth", "fr": "Quatrième"}},
  {"id": "s5", "title": {"en": "Fifth", "fr": "Cinquième"},
   "lessons": [{"id": "l8", "title": {"en": "Pen", "fr": "Stylo"}}]}
]})";

// Every change signal of a model, in the order emitted, as
// "changed 2-3 completed,favorite", "inserted 1-1", "removed 0-2", "reset".
// One ordered list rather than a spy per signal: the positions of a run
// only make sense after the runs before it.
class RowEvents
{
public:
    // Attach it after the setup, since it records from this point on. The model is captured by
    // pointer and must outlive the recorder's connections.
    explicit RowEvents(QAbstractItemModel *model)
    {
        QObject::connect(model, &QAbstractItemModel::dataChanged, &m_context,
                         [this, model](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                             // Roles are written by name and sorted, so the text does not depend
                             // on the order in which the model lists them. Role 7 without a name,
                             // say, would show as "?". An empty role list, which in Qt means that
                             // any role may have changed, shows as "*".
                             QStringList names;
                             for (int role : roles)
                                 names << QString::fromLatin1(model->roleNames().value(role, "?"));
                             std::sort(names.begin(), names.end());
                             m_events << u"changed %1-%2 %3"_s.arg(from.row()).arg(to.row())
                                             .arg(names.isEmpty() ? u"*"_s : names.join(u','));
                         });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex &, int first, int last) {
                             m_events << u"inserted %1-%2"_s.arg(first).arg(last);
                         });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex &, int first, int last) {
                             m_events << u"removed %1-%2"_s.arg(first).arg(last);
                         });
        // These three carry no positions. They are recorded so that a model which resets or
        // re-sorts, where single rows were expected to change, fails the comparison.
        QObject::connect(model, &QAbstractItemModel::rowsMoved, &m_context, [this] { m_events << u"moved"_s; });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &m_context, [this] { m_events << u"layout"_s; });
        QObject::connect(model, &QAbstractItemModel::modelReset, &m_context, [this] { m_events << u"reset"_s; });
    }
    const QStringList &events() const { return m_events; }

private:
    // Context object of the connections: they end when it is destroyed, so no lambda runs later
    // with a dangling this. Being a QObject, it also keeps RowEvents from being copied, which
    // would leave the lambdas pointing at the first instance.
    QObject m_context;
    QStringList m_events;
};

// "complete:l1", "uncomplete:l1", "favorite:l1" (a toggle), "language:fr",
// "remember:l1", "quiz:p1:2:3".
void apply(LearningProgress *store, const QString &action)
{
    // Ids must not contain a colon, as the text is split there: "quiz:p1:2:3" becomes
    // recordQuiz("p1", 2, 3). value() gives an empty string for a missing part, so a short action
    // passes an empty id or a zero instead of reading out of bounds. An unknown verb marks the
    // test as failed, but QFAIL returns only from this function and the caller runs on.
    const QStringList parts = action.split(u':');
    const QString verb = parts.value(0);
    if (verb == u"complete")
        store->setCompleted(parts.value(1), true);
    else if (verb == u"uncomplete")
        store->setCompleted(parts.value(1), false);
    else if (verb == u"favorite")
        store->toggleFavorite(parts.value(1));
    else if (verb == u"language")
        store->setLanguage(parts.value(1));
    else if (verb == u"remember")
        store->remember(parts.value(1));
    else if (verb == u"quiz")
        store->recordQuiz(parts.value(1), parts.value(2).toLongLong(), parts.value(3).toLongLong());
    else
        QFAIL(qPrintable(u"unknown action "_s + action));
}

// Order matters for quiz results, whose rows stand in the order of first scoring.
void applyAll(LearningProgress *store, const QStringList &actions)
{
    for (const QString &action : actions)
        apply(store, action);
}

// The model takes an invalid QVariant as "all sections". The tables use an empty string for that,
// because their columns are QStrings.
QVariant sectionFilter(const QString &id)
{
    return id.isEmpty() ? QVariant() : QVariant(id);
}

// The row's value for a role, by role name.
QVariant roleValue(const QAbstractItemModel *model, int row, const char *role)
{
    return rowOf(model, row).value(QString::fromLatin1(role));
}

// A CurriculumModel on the catalog above with an empty store. The model gets raw pointers to the
// catalog and the store, so it is declared last and destroyed first.
struct Browser
{
    std::unique_ptr<QmlCatalog> catalog = catalogFrom(kCatalog);
    Store store;
    CurriculumModel model;

    Browser()
    {
        // Set before the model is bound, so the language is known and the switch to French in the
        // tables is a real change.
        store->setLanguage(u"en"_s);
        model.setCatalog(catalog.get());
        model.setProgress(store.get());
    }
};

// Section ids of each grid row, rows joined by "|": "s1 s2|s3 s4|s5".
QString gridLayout(const SectionGridRows &grid)
{
    QStringList rows;
    // Reads the cards through the model's own role, as a view would, so the text shows both the
    // grouping and the order. The last row may hold fewer cards than the others.
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList ids;
        for (const QVariant &card : grid.data(grid.index(row), SectionGridRows::CardsRole).toList())
            ids << card.toMap().value(u"sectionId"_s).toString();
        rows << ids.join(u' ');
    }
    return rows.join(u'|');
}

} // namespace

// One table and one test function for each model or trigger. Qt Test joins them by name:
// foo_data() supplies the rows, foo() runs once for each of them.
class TestRowChanges : public QObject
{
    Q_OBJECT
private slots:
    // Besides the signals, each table row names one cell, by row and role, and the value it must
    // hold after the action. Where no signal is expected, the cell shows that the listed row is
    // still right.
    void resultsFollowTheStore_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QVariant>("value");

        // The query "a" lists l1 l3 l4 l5 l6 l7.
        QTest::newRow("favourite in the middle") << u"favorite:l4"_s << QStringList{u"changed 2-2 favorite"_s} << 2
                                                 << QByteArray("favorite") << QVariant(true);
        // l7 is the sixth result, so its row is 5.
        QTest::newRow("completion of the last row") << u"complete:l7"_s << QStringList{u"changed 5-5 completed"_s}
                                                    << 5 << QByteArray("completed") << QVariant(true);
        // The test completes l1 beforehand. Storing the same state again must stay silent.
        QTest::newRow("completion already known") << u"complete:l1"_s << QStringList() << 0
                                                  << QByteArray("completed") << QVariant(true);
        QTest::newRow("completion undone") << u"uncomplete:l1"_s << QStringList{u"changed 0-0 completed"_s} << 0
                                           << QByteArray("completed") << QVariant(false);
        // Neither "Dog" nor "Chien" contains an "a", so l2 has no row here and its change concerns
        // nobody. The cell checked is l1's, which must not become a favourite by mistake.
        QTest::newRow("lesson not listed") << u"favorite:l2"_s << QStringList() << 0 << QByteArray("favorite")
                                           << QVariant(false);
        // One signal spans the whole list. No row comes or goes, because the search reads the
        // titles of both languages and the matches stay the same.
        QTest::newRow("language relabels every row")
            << u"language:fr"_s << QStringList{u"changed 0-5 detail,title"_s} << 0 << QByteArray("title")
            << QVariant(u"Fiacre"_s);
        // Remembering a lesson and scoring a page, below, change nothing that a result row shows.
        QTest::newRow("remembered lesson") << u"remember:l3"_s << QStringList() << 1 << QByteArray("lessonId")
                                           << QVariant(u"l3"_s);
        QTest::newRow("practice score") << u"quiz:p1:1:2"_s << QStringList() << 0 << QByteArray("title")
                                        << QVariant(u"Cab"_s);
    }
    void resultsFollowTheStore()
    {
        QFETCH(QString, action);
        QFETCH(int, row);
        QFETCH(QByteArray, role);
        failOnException([&] {
            Browser browser;
            // Gives "completion already known" and "completion undone" something to work on. It is
            // done before the recorder exists, so it leaves no event.
            browser.store->setCompleted(u"l1"_s, true);
            browser.model.setQuery(u"a"_s);
            const QStringList ids = lessonIds(browser.model.results());
            QCOMPARE(ids, (QStringList{u"l1"_s, u"l3"_s, u"l4"_s, u"l5"_s, u"l6"_s, u"l7"_s}));

            // The setup has emitted its signals by now; only those of the action are recorded.
            RowEvents events(browser.model.results());
            apply(browser.store.get(), action);
            QTEST(events.events(), "events");
            QTEST(roleValue(browser.model.results(), row, role.constData()), "value");
            // No action in this table may alter which lessons are listed or their order.
            QCOMPARE(lessonIds(browser.model.results()), ids);
        });
    }

    // Each table row changes either the query or the section, not both, so the expected signals
    // belong to a single change.
    void resultsFollowTheFilter_data()
    {
        QTest::addColumn<QString>("fromQuery");
        QTest::addColumn<QString>("fromSection");
        QTest::addColumn<QString>("toQuery");
        QTest::addColumn<QString>("toSection");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("ids");

        // The full result of the query "a", used wherever the list ends there.
        const QStringList a{u"l1"_s, u"l3"_s, u"l4"_s, u"l5"_s, u"l6"_s, u"l7"_s};
        // Runs go from the end, so each run's rows are where the model still has them.
        QTest::newRow("narrowing removes in runs")
            << u"a"_s << u""_s << u"ab"_s << u""_s << QStringList{u"removed 4-5"_s, u"removed 2-2"_s}
            << QStringList{u"l1"_s, u"l3"_s, u"l5"_s};
        // Here the runs go from the front, each position counting the rows already inserted. From
        // l1 l3 l5, l4 goes in at 2, which moves l5 to 3, and l6 l7 then land at 4-5.
        QTest::newRow("widening inserts in place")
            << u"ab"_s << u""_s << u"a"_s << u""_s << QStringList{u"inserted 2-2"_s, u"inserted 4-5"_s} << a;
        // Case and surrounding spaces do not count: " A " searches like "a", so no row may move.
        QTest::newRow("same query once folded") << u"a"_s << u""_s << u" A "_s << u""_s << QStringList() << a;
        // Section s2 keeps l4 l5 l6, which are rows 2-4. l7 goes first from row 5, then l1 l3 from
        // 0-1; the other way round, l7 would have moved to row 3.
        QTest::newRow("section keeps some lessons")
            << u"a"_s << u""_s << u"a"_s << u"s2"_s << QStringList{u"removed 5-5"_s, u"removed 0-1"_s}
            << QStringList{u"l4"_s, u"l5"_s, u"l6"_s};
        // The reverse of the case above: l1 l3 go in front, the three kept rows move to 2-4, and
        // l7 follows at 5.
        QTest::newRow("back to all sections")
            << u"a"_s << u"s2"_s << u"a"_s << u""_s << QStringList{u"inserted 0-1"_s, u"inserted 5-5"_s} << a;
        // The two sections share no lesson, so no row can be kept: the old ones are removed before
        // the new ones are inserted. With an empty query a section lists all its lessons, l2
        // included.
        QTest::newRow("another section") << u""_s << u"s1"_s << u""_s << u"s2"_s
                                         << QStringList{u"removed 0-2"_s, u"inserted 0-2"_s}
                                         << QStringList{u"l4"_s, u"l5"_s, u"l6"_s};
        // All six rows are adjacent, so they go as a single run.
        QTest::newRow("no match") << u"a"_s << u""_s << u"zz"_s << u""_s << QStringList{u"removed 0-5"_s}
                                  << QStringList();
        QTest::newRow("first match") << u"zz"_s << u""_s << u"lamp"_s << u""_s << QStringList{u"inserted 0-0"_s}
                                     << QStringList{u"l6"_s};
    }
    void resultsFollowTheFilter()
    {
        QFETCH(QString, fromQuery);
        QFETCH(QString, fromSection);
        QFETCH(QString, toQuery);
        QFETCH(QString, toSection);
        failOnException([&] {
            Browser browser;
            browser.model.setQuery(fromQuery);
            browser.model.setSectionId(sectionFilter(fromSection));

            RowEvents events(browser.model.results());
            // Both setters are called although one of them gets the value it already has. As the
            // event list is compared exactly, setting an unchanged value must emit nothing.
            browser.model.setQuery(toQuery);
            browser.model.setSectionId(sectionFilter(toSection));
            QTEST(events.events(), "events");
            QTEST(lessonIds(browser.model.results()), "ids");
        });
    }

    // The expected count and ratio are those of the section at the given row. The test completes
    // l1 first, so s1 starts at 1 of 3.
    void sectionsFollowTheStore_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("done");
        QTest::addColumn<double>("ratio");

        QTest::newRow("lesson of the second section")
            << u"complete:l5"_s << QStringList{u"changed 1-1 done,ratio"_s} << 1 << 1 << 1.0 / 3;
        // s5 has a single lesson, so one completion takes it from 0 to 1.0.
        QTest::newRow("lesson of a one-lesson section")
            << u"complete:l8"_s << QStringList{u"changed 4-4 done,ratio"_s} << 4 << 1 << 1.0;
        // l1 is already done, so l3 makes it 2 of 3.
        QTest::newRow("second lesson of a section")
            << u"complete:l3"_s << QStringList{u"changed 0-0 done,ratio"_s} << 0 << 2 << 2.0 / 3;
        QTest::newRow("completion undone") << u"uncomplete:l1"_s << QStringList{u"changed 0-0 done,ratio"_s} << 0
                                           << 0 << 0.0;
        // The store accepts the id, but no section contains it. s1 stays at the 1 of 3 it owes to
        // l1.
        QTest::newRow("lesson not in the catalog") << u"complete:gone"_s << QStringList() << 0 << 1 << 1.0 / 3;
        QTest::newRow("favourite") << u"favorite:l4"_s << QStringList() << 1 << 0 << 0.0;
        // The signal covers all five sections, also those without a description. Row 3 is s4,
        // which has no lesson and must give the ratio 0.0.
        QTest::newRow("language") << u"language:fr"_s << QStringList{u"changed 0-4 description,title"_s} << 3 << 0
                                  << 0.0;
    }
    void sectionsFollowTheStore()
    {
        QFETCH(QString, action);
        QFETCH(int, row);
        failOnException([&] {
            Browser browser;
            browser.store->setCompleted(u"l1"_s, true);
            SectionListModel *sections = browser.model.sections();
            RowEvents events(sections);
            apply(browser.store.get(), action);
            QTEST(events.events(), "events");
            QTEST(roleValue(sections, row, "done").toInt(), "done");
            QTEST(roleValue(sections, row, "ratio").toDouble(), "ratio");
            // Row 3 is read after each action, so its title must follow the language and stay put
            // otherwise.
            const QString title = roleValue(sections, 3, "title").toString();
            QCOMPARE(title, browser.store->language() == u"fr" ? u"Quatrième"_s : u"Fourth"_s);
        });
    }

    // The "marked" actions run before recording starts. "favorite" is a toggle, so the same action
    // adds a lesson that is not marked and removes one that is.
    void favouritesFollowTheStore_data()
    {
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("ids");

        // l6 is marked before l1, yet the list reads l1 l6: a new row goes to its catalog
        // position, not to the end.
        const QStringList two{u"favorite:l6"_s, u"favorite:l1"_s};
        QTest::newRow("between two") << two << u"favorite:l4"_s << QStringList{u"inserted 1-1"_s}
                                     << QStringList{u"l1"_s, u"l4"_s, u"l6"_s};
        QTest::newRow("after the last") << two << u"favorite:l8"_s << QStringList{u"inserted 2-2"_s}
                                        << QStringList{u"l1"_s, u"l6"_s, u"l8"_s};
        // l2 comes before l6 in the catalog and takes row 0, pushing l6 down.
        QTest::newRow("before the first") << QStringList{u"favorite:l6"_s} << u"favorite:l2"_s
                                          << QStringList{u"inserted 0-0"_s} << QStringList{u"l2"_s, u"l6"_s};
        QTest::newRow("into an empty list") << QStringList() << u"favorite:l3"_s << QStringList{u"inserted 0-0"_s}
                                            << QStringList{u"l3"_s};
        QTest::newRow("first unmarked") << two << u"favorite:l1"_s << QStringList{u"removed 0-0"_s}
                                        << QStringList{u"l6"_s};
        QTest::newRow("last unmarked") << two << u"favorite:l6"_s << QStringList{u"removed 1-1"_s}
                                       << QStringList{u"l1"_s};
        // The store keeps the mark, but there is no lesson to show for it.
        QTest::newRow("id not in the catalog") << two << u"favorite:gone"_s << QStringList()
                                               << QStringList{u"l1"_s, u"l6"_s};
        // l6 is the second favourite, hence row 1. Only its completion changes; the row stays
        // where it is.
        QTest::newRow("completion of a favourite") << two << u"complete:l6"_s
                                                   << QStringList{u"changed 1-1 completed"_s}
                                                   << QStringList{u"l1"_s, u"l6"_s};
    }
    void favouritesFollowTheStore()
    {
        QFETCH(QStringList, marked);
        QFETCH(QString, action);
        failOnException([&] {
            const auto catalog = catalogFrom(kCatalog);
            Store store;
            FavoriteLessons favorites;
            favorites.setCatalog(catalog.get());
            favorites.setProgress(store.get());
            applyAll(store.get(), marked);

            RowEvents events(&favorites);
            apply(store.get(), action);
            QTEST(events.events(), "events");
            QTEST(lessonIds(&favorites), "ids");
            // A row belongs here only while its lesson is marked, so the role must be true in
            // each.
            for (int row = 0; row < favorites.count(); ++row)
                QVERIFY(roleValue(&favorites, row, "favorite").toBool());
        });
    }

    // A grid row bundles several sections into one list of cards, so a change in one section is
    // reported as a change of the whole grid row. With two columns, section i sits in row i / 2,
    // column i % 2.
    void gridRowsFollowTheSections_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("done");

        // Two columns: s1 s2 | s3 s4 | s5.
        QTest::newRow("second card of the first row")
            << u"complete:l5"_s << QStringList{u"changed 0-0 cards"_s} << 0 << 1 << 1;
        // l7 belongs to s3, section 2, which gives row 1, column 0.
        QTest::newRow("first card of the second row")
            << u"complete:l7"_s << QStringList{u"changed 1-1 cards"_s} << 1 << 0 << 1;
        // l8 belongs to s5, section 4: row 2, column 0, with no card beside it.
        QTest::newRow("lone card of the last row")
            << u"complete:l8"_s << QStringList{u"changed 2-2 cards"_s} << 2 << 0 << 1;
        QTest::newRow("lesson not in the catalog") << u"complete:gone"_s << QStringList() << 0 << 0 << 0;
        // Five sections in two columns make three grid rows, so the section range 0-4 arrives here
        // as 0-2.
        QTest::newRow("language") << u"language:fr"_s << QStringList{u"changed 0-2 cards"_s} << 0 << 0 << 0;
    }
    void gridRowsFollowTheSections()
    {
        QFETCH(QString, action);
        QFETCH(int, row);
        QFETCH(int, column);
        failOnException([&] {
            Browser browser;
            SectionGridRows grid;
            grid.setSections(browser.model.sections());
            grid.setColumns(2);
            // Checks the starting layout, since the row and column numbers in the table hold only
            // for two columns.
            QCOMPARE(gridLayout(grid), u"s1 s2|s3 s4|s5"_s);

            RowEvents events(&grid);
            apply(browser.store.get(), action);
            QTEST(events.events(), "events");
            // value(column) yields an invalid QVariant past the end of a short row, and so an
            // empty map, rather than reading out of bounds.
            const QVariantMap card = grid.data(grid.index(row), SectionGridRows::CardsRole).toList().value(column).toMap();
            QTEST(card.value(u"done"_s).toInt(), "done");
            // The card is the section row itself, texts included.
            QCOMPARE(card, browser.model.sections()->card(row * 2 + column));
            QCOMPARE(gridLayout(grid), u"s1 s2|s3 s4|s5"_s);
        });
    }

    // Starting from two columns, another count moves cards between rows, so the model resets
    // instead of reporting single rows. "firsts" lists, for each grid row, the index of its first
    // section.
    void gridRowsRegroup_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QList<int>>("firsts");

        QTest::newRow("one column") << 1 << QStringList{u"reset"_s} << u"s1|s2|s3|s4|s5"_s
                                    << QList<int>{0, 1, 2, 3, 4};
        // The count is already 2, so nothing may be emitted: a reset would make a view rebuild for
        // no change.
        QTest::newRow("same count") << 2 << QStringList() << u"s1 s2|s3 s4|s5"_s << QList<int>{0, 2, 4};
        // Five sections in threes give two rows, starting at sections 0 and 3.
        QTest::newRow("three columns") << 3 << QStringList{u"reset"_s} << u"s1 s2 s3|s4 s5"_s << QList<int>{0, 3};
        QTest::newRow("as many as sections") << 5 << QStringList{u"reset"_s} << u"s1 s2 s3 s4 s5"_s
                                             << QList<int>{0};
        // The row is not padded with empty cards, so 7 columns look the same as 5.
        QTest::newRow("more than sections") << 7 << QStringList{u"reset"_s} << u"s1 s2 s3 s4 s5"_s
                                            << QList<int>{0};
        // Zero columns would hold no card at all; the model treats it as one and gives five rows.
        QTest::newRow("zero is one") << 0 << QStringList{u"reset"_s} << u"s1|s2|s3|s4|s5"_s
                                     << QList<int>{0, 1, 2, 3, 4};
    }
    void gridRowsRegroup()
    {
        QFETCH(int, columns);
        QFETCH(QList<int>, firsts);
        failOnException([&] {
            Browser browser;
            SectionGridRows grid;
            grid.setSections(browser.model.sections());
            grid.setColumns(2);

            RowEvents events(&grid);
            grid.setColumns(columns);
            QTEST(events.events(), "events");
            QTEST(gridLayout(grid), "layout");
            // Must come before the loop, which uses the row number as an index into firsts.
            QCOMPARE(grid.rowCount(), firsts.size());
            for (int row = 0; row < grid.rowCount(); ++row)
                QCOMPARE(grid.data(grid.index(row), SectionGridRows::FirstRole).toInt(), firsts[row]);
        });
    }

    void quizResultsFollowTheStore_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("rows");

        // Scored so far: p2 1/4, then p1 2/2 (a stray page in between).
        QTest::newRow("new score for a listed page")
            << u"quiz:p1:1:2"_s << QStringList{u"changed 1-1 correct,total"_s}
            << QStringList{u"p2 Page two 1/4"_s, u"p1 Page one 1/2"_s};
        // p3 had no row, so it is appended after the two present ones, at row 2.
        QTest::newRow("first score for another page")
            << u"quiz:p3:3:3"_s << QStringList{u"inserted 2-2"_s}
            << QStringList{u"p2 Page two 1/4"_s, u"p1 Page one 2/2"_s, u"p3 Page three 3/3"_s};
        QTest::newRow("page not in the catalog") << u"quiz:ghost:1:1"_s << QStringList()
                                                 << QStringList{u"p2 Page two 1/4"_s, u"p1 Page one 2/2"_s};
        // p2 already has 1/4. Recording the same score again changes nothing and must not refresh
        // the row.
        QTest::newRow("same score again") << u"quiz:p2:1:4"_s << QStringList()
                                          << QStringList{u"p2 Page two 1/4"_s, u"p1 Page one 2/2"_s};
        // Three correct out of two is impossible. The store keeps the earlier 2/2, and the model
        // has nothing to report.
        QTest::newRow("score refused by the store") << u"quiz:p1:3:2"_s << QStringList()
                                                    << QStringList{u"p2 Page two 1/4"_s, u"p1 Page one 2/2"_s};
        // Each row shows the title of the page and of its lesson, and both are translated; the
        // scores are left out of the signal.
        QTest::newRow("language") << u"language:fr"_s << QStringList{u"changed 0-1 lessonTitle,title"_s}
                                  << QStringList{u"p2 Page deux 1/4"_s, u"p1 Page un 2/2"_s};
        QTest::newRow("completion") << u"complete:l1"_s << QStringList()
                                    << QStringList{u"p2 Page two 1/4"_s, u"p1 Page one 2/2"_s};
    }
    void quizResultsFollowTheStore()
    {
        QFETCH(QString, action);
        failOnException([&] {
            const auto catalog = catalogFrom(kCatalog);
            Store store;
            store->setLanguage(u"en"_s);
            ProgressSummary summary;
            summary.setCatalog(catalog.get());
            summary.setProgress(store.get());
            // "ghost" sits between the two real pages to show that rows are counted without stray
            // results: p1 is the third score stored but has row 1, as the table expects.
            applyAll(store.get(), {u"quiz:p2:1:4"_s, u"quiz:ghost:0:1"_s, u"quiz:p1:2:2"_s});

            QuizResultModel *results = summary.quizResults();
            RowEvents events(results);
            apply(store.get(), action);
            QTEST(events.events(), "events");
            QStringList rows;
            // Reads the rows in model order, so the comparison also covers where a new score ends
            // up.
            for (const QVariant &row : rowsOf(results)) {
                const QVariantMap r = row.toMap();
                rows << u"%1 %2 %3/%4"_s.arg(r.value(u"pageId"_s).toString(), r.value(u"title"_s).toString())
                            .arg(r.value(u"correct"_s).toLongLong())
                            .arg(r.value(u"total"_s).toLongLong());
            }
            QTEST(rows, "rows");
        });
    }
};

// Hands the caller sole ownership of a fresh test object. The class is known only inside this
// source file, hence the QObject return type.
std::unique_ptr<QObject> HomeModelTesting::makeRowChangeTests()
{
    return std::make_unique<TestRowChanges>();
}

#include "tst_homerowchanges.moc"
