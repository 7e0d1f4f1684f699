/*
 * Drives the real home screen through its accessibility tree and checks what a screen reader would
 * get. initTestCase() switches the bridge on and builds one engine and one fixture for the whole
 * run. A test then makes a Home, which is a window with a fresh progress store, brings it to a
 * state with browse() and looks nodes up by object name with find(). Presses and text go in
 * through the accessibility interfaces; results are read from the home's properties, the store,
 * the fixture's launcher or, for announcements, the events gathered in g_sent.
 */
#include "accessibilitytesting.h"
#include "app/appfonts.h"
#include "strings/appstrings.h"
#include "catalog/assetbundle.h"
#include "catalog/qmlassets.h"
#include "app/qmlplugins.h"
#include "testfixture.h"
#include "strings/websites.h"

#include <QAccessible>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using AccessibilityTesting::collect;

// The real home as a screen reader meets it: the accessibility tree of the
// window, its roles and names, its actions, its editable text and the
// events it sends.

namespace {

// Three sections, one of them without lessons, titles in three languages.
const char *const kCatalog = R"({"sections": [
  {"id": "letters", "kind": "course",
   "title": {"ar": "الحروف", "fr": "Les lettres", "en": "Letters"},
   "description": {"ar": "تعرّف الحروف", "fr": "Découvrir les lettres", "en": "Meet the letters"},
   "lessons": [
     {"id": "l1", "title": {"ar": "الدرس الأوّل", "fr": "Première leçon", "en": "First lesson"},
      "videos": [{"id": "v1", "asset": "assets/videos/a.mp4"}]},
     {"id": "l2", "title": {"ar": "الدرس الثاني", "fr": "Deuxième leçon", "en": "Second lesson"}}]},
  {"id": "words", "kind": "pretest",
   "title": {"ar": "الكلمات", "fr": "Les mots", "en": "Words"},
   "lessons": [{"id": "l3", "title": {"ar": "قراءة", "fr": "Lecture", "en": "Reading"}}]},
  {"id": "empty", "title": {"ar": "قسم فارغ", "fr": "Section vide", "en": "Empty section"}}
]})";

// The application window's part that matters here: direction and locale
// from the store, and the home as the first page of a stack.
const char *const kWindow = R"(
import QtQuick
import QtQuick.Controls
import Tarvela.Home
import Tarvela.Catalog
import Tarvela.Progress

ApplicationWindow {
    id: window
    required property Catalog catalog
    required property LearningProgress progress
    width: 1300
    height: 900
    locale: Qt.locale(progress.language)
    LayoutMirroring.enabled: progress.language === "ar"
    LayoutMirroring.childrenInherit: true
    font.family: "TarvelaArabic"
    StackView {
        objectName: "navigator"
        anchors.fill: parent
        initialItem: LearningHome {
            catalog: window.catalog
            progress: window.progress
        }
    }
}
)";

// A null interface gives an empty name, which recordEvent() relies on when an event has no
// interface.
QString nameOf(QAccessibleInterface *iface)
{
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Nodes without a QObject behind them give an empty string, so find() passes over them for any
// non-empty name.
QString objectNameOf(QAccessibleInterface *iface)
{
    return iface && iface->object() ? iface->object()->objectName() : QString();
}

// The tree can hold nodes that report themselves invisible. Without this filter a hidden control
// could be matched ahead of the shown one with the same object name.
bool shown(QAccessibleInterface *iface)
{
    return iface && iface->isValid() && !iface->state().invisible;
}


// An accessibility event with the role and name its object had when it was sent.
struct SentEvent
{
    QAccessible::Event type;
    // Goes null if the object is deleted after the event, so announced() tests it before asking
    // for the object name.
    QPointer<QObject> object;
    // Role and name are copied, since a later change of state or language would alter what the
    // live interface returns.
    QAccessible::Role role;
    QString name;
};
// A global because the handler is a plain function pointer and carries no context. EventRecorder
// empties it at both ends of its life.
QList<SentEvent> g_sent;

void recordEvent(QAccessibleEvent *event)
{
    // The interface may be null; NoRole and an empty name are recorded then.
    QAccessibleInterface *iface = event->accessibleInterface();
    g_sent.append({event->type(), event->object(), iface ? iface->role() : QAccessible::NoRole, nameOf(iface)});
}

// Records accessibility events while it lives; the previous handler comes back after.
class EventRecorder
{
public:
    // Takes over the one handler slot, so events are recorded here and not passed on to the
    // previous handler meanwhile. The cleared list keeps events of earlier steps from being taken
    // for the one awaited.
    EventRecorder() : m_previous(QAccessible::installUpdateHandler(recordEvent)) { g_sent.clear(); }
    ~EventRecorder()
    {
        QAccessible::installUpdateHandler(m_previous);
        g_sent.clear();
    }

private:
    QAccessible::UpdateHandler m_previous;
};

// One home in its window, on the test catalog and a fresh store.
class Home
{
public:
    // The catalog and the store belong to the fixture, which therefore has to outlive this object;
    // only the window is owned here.
    Home(QQmlEngine &engine, TestFixture &fixture, const QString &language)
        : m_catalog(fixture.catalog(QString::fromUtf8(kCatalog))), m_progress(fixture.progress())
    {
        // Set before the window is created, so the first bindings of locale and mirroring already
        // see the language under test.
        m_progress->setLanguage(language);
        QQmlComponent component(&engine);
        // The source is the inline text; the URL only serves as its base for relative names and in
        // error messages.
        component.setData(kWindow, QUrl(u"qrc:/accessibility/HomeWindow.qml"_s));
        // Both properties are declared required in kWindow, so they have to be given at creation.
        m_window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{u"catalog"_s, QVariant::fromValue(m_catalog)}, {u"progress"_s, QVariant::fromValue(m_progress)}})));
        // A null window is not fatal here: show() returns false for it, makeHome() then gives
        // null, and the test stops at its QVERIFY.
        if (!m_window)
            qWarning() << component.errors();
    }

    ~Home()
    {
        // Calls the home deferred, and the closing of the window, run
        // while it all still exists.
        if (m_window) {
            m_window->close();
            QCoreApplication::processEvents();
        }
    }

    // False when the window could not be created or was not exposed before the wait ran out.
    bool show()
    {
        if (!m_window)
            return false;
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get());
    }

    QQuickWindow *window() const { return m_window.get(); }
    LearningProgress *progress() const { return m_progress; }
    const Catalog &catalog() const { return m_catalog->catalog(); }
    // Looked up by object name on each call. browse() and the tests use the result directly, so
    // the home must carry this name.
    QObject *home() const { return m_window->findChild<QObject *>(u"learning-home"_s); }
    QObject *stack() const { return m_window->findChild<QObject *>(u"navigator"_s); }

    // Every node of the window's accessibility tree.
    QList<QAccessibleInterface *> tree() const
    {
        // Built anew on each call, because switching, pushing or closing a screen changes the
        // tree. A window without an interface gives an empty list.
        QList<QAccessibleInterface *> nodes;
        if (QAccessibleInterface *root = QAccessible::queryAccessibleInterface(m_window.get()))
            collect(root, nodes);
        return nodes;
    }

    // The shown node of that object name, as the tree reaches it;
    // "outer/inner" looks for inner below outer.
    QAccessibleInterface *find(const QString &path) const
    {
        // Each step of the path narrows the scope to the nodes below the last match. For
        // "section-words/section-bar" the first pass finds the card in the whole tree and the
        // second searches only that card's descendants, so the bar of the "letters" card cannot be
        // returned by mistake.
        QList<QAccessibleInterface *> scope = tree();
        QAccessibleInterface *found = nullptr;
        for (const QString &name : path.split(u'/')) {
            found = nullptr;
            for (QAccessibleInterface *node : std::as_const(scope)) {
                // When several shown nodes share a name, the first in depth-first order wins.
                if (shown(node) && objectNameOf(node) == name) {
                    found = node;
                    break;
                }
            }
            // One step without a shown node ends the search. Callers poll for a result, since the
            // screen may still be building.
            if (!found)
                return nullptr;
            scope.clear();
            collect(found, scope);
        }
        return found;
    }

    // Destination, search text and section filter, as the learner would
    // have left them.
    void browse(int destination, const QString &query, const QString &section)
    {
        home()->setProperty("destination", destination);
        home()->setProperty("query", query);
        // No section is set as an invalid QVariant, undefined in QML, rather than as an id of no
        // characters.
        home()->setProperty("sectionId", section.isEmpty() ? QVariant() : QVariant(section));
    }

private:
    QmlCatalog *m_catalog;
    LearningProgress *m_progress;
    std::unique_ptr<QQuickWindow> m_window;
};

// The expected accessible name: "string:key" from the string table,
// "section:id" and "lesson:id" titles from the catalog.
QString expectedName(const QString &source, const QString &language, const Catalog &catalog)
{
    // Split at the first colon: "section:words" gives the kind "section" and the key "words".
    // Further colons would stay in the key.
    const QString kind = source.section(u':', 0, 0);
    const QString key = source.section(u':', 1);
    if (kind == u"string")
        return AppStrings(language).call(key);
    if (kind == u"section") {
        for (const CourseSection &section : catalog.sections())
            if (section.id == key)
                return section.title.inLanguage(language);
    }
    if (kind == u"lesson") {
        if (const Lesson *lesson = catalog.lessonById(key))
            return lesson->title.inLanguage(language);
    }
    // An unknown kind or id gives a marker text holding the source, so a slip in a test row shows
    // up in the comparison and cannot match an empty name.
    return u"<no %1>"_s.arg(source);
}

// Key presses carrying each character, as a keyboard would send them.
void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text) {
        // Key codes of ASCII letters equal their upper-case character, so "s" is sent as
        // Qt::Key_S. Digits, spaces and Arabic letters go as Key_unknown; the field inserts the
        // text carried by the event, not the key code.
        const Qt::Key key = c.unicode() < 128 && c.isLetter() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
    }
}

// Tested before doAction(), so a control that offers no press fails for that reason and not as an
// effect that never came.
bool pressable(QAccessibleInterface *iface)
{
    return iface && iface->actionInterface()
        && iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// The lesson rows a screen reader reaches, in tree order.
QStringList shownLessonRows(const Home &home)
{
    // The prefix alone is not enough to tell a row: the search field is called "lesson-search".
    // Matching against names built from the catalog's ids, such as "lesson-l1", keeps it out.
    QSet<QString> rowNames;
    for (const Lesson &lesson : home.catalog().lessons())
        rowNames.insert(u"lesson-"_s + lesson.id);
    QStringList rows;
    for (QAccessibleInterface *node : home.tree())
        if (shown(node) && rowNames.contains(objectNameOf(node)))
            rows << objectNameOf(node);
    return rows;
}

} // namespace

// The tests share the engine and the fixture. Window, catalog and store are new with each
// makeHome(), so completed lessons, favourites and language do not carry over from one test row to
// the next; the fixture's launcher state does, which is why pressActionActivates() sets it again.
class TestHomeAccessibility : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<TestFixture> m_fixture;

    // Null when the window was not created or not exposed in time, so the result must be checked
    // before use. The window goes with the returned pointer, while its catalog and store stay with
    // the fixture until cleanupTestCase().
    std::unique_ptr<Home> makeHome(const QString &language)
    {
        auto home = std::make_unique<Home>(*m_engine, *m_fixture, language);
        if (!home->show())
            return nullptr;
        return home;
    }

private slots:
    void initTestCase()
    {
        // Switched on before the first window is made, so its controls are created with
        // accessibility already active. Without a bridge the run ends here, as Qt Test calls no
        // test function after a failed initTestCase().
        QVERIFY(AccessibilityTesting::activateBridge());
        // The default style, as in the Qt Quick tests: an opened Material
        // menu leaks its textures under the software scene graph.
        const QString bundle = qEnvironmentVariable("TARVELA_BUNDLE");
        // kWindow asks for its font family by name, so the fonts are installed before any window
        // lays out text.
        AppFonts::install(bundle);
        m_engine = std::make_unique<QQmlEngine>();
        QmlAssets::provide(*m_engine, std::make_shared<AssetBundle>(bundle));
        // Lets the engine look in the program's resources for the modules kWindow imports, such as
        // Tarvela.Home.
        m_engine->addImportPath(u"qrc:/"_s);
        m_fixture = std::make_unique<TestFixture>();
    }
    void cleanupTestCase()
    {
        // The engine goes first, while the catalogs and stores that QML may still refer to exist
        // as children of the fixture.
        m_engine.reset();
        m_fixture.reset();
    }

    void rolesAndNames_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        // Whether the name only has to hold the expected text.
        QTest::addColumn<bool>("contains");

        // One row of the table: the state to browse to, the node to find there, and the role and
        // name it must report. The name is a source for expectedName() and not the text itself, so
        // one table serves both languages.
        struct Control
        {
            const char *tag;
            int destination;
            const char *query, *section, *path;
            QAccessible::Role role;
            const char *name;
            // Only the empty state sets this: its name has to hold the "no results" text but may
            // say more.
            bool contains = false;
        };
        // Destination 0 serves several screens: the welcome with neither query nor section, one
        // section's lessons with a section id, and search results with a query. The store is fresh
        // in each row, so the continue button is expected to read "begin".
        const Control controls[] = {
            {"learn entry", 0, "", "", "nav-entry-0", QAccessible::PageTab, "string:learn"},
            {"favourites entry", 0, "", "", "nav-entry-1", QAccessible::PageTab, "string:favorites"},
            {"progress entry", 0, "", "", "nav-entry-2", QAccessible::PageTab, "string:progress"},
            {"resources entry", 0, "", "", "nav-entry-3", QAccessible::PageTab, "string:resources"},
            {"language picker", 0, "", "", "language-picker", QAccessible::ComboBox, "string:language"},
            {"search field", 0, "", "", "lesson-search", QAccessible::EditableText, "string:search"},
            {"all-sections chip", 0, "", "", "section-chip-all", QAccessible::RadioButton, "string:all"},
            {"section chip", 0, "", "", "section-chip-words", QAccessible::RadioButton, "section:words"},
            {"section card", 0, "", "", "section-letters", QAccessible::Button, "section:letters"},
            {"section card bar", 0, "", "", "section-words/section-bar", QAccessible::ProgressBar, "section:words"},
            {"continue button", 0, "", "", "continue-lesson", QAccessible::Button, "string:begin"},
            {"page heading", 0, "", "", "home-title", QAccessible::Heading, "string:learn"},
            {"lesson row", 0, "", "letters", "lesson-l2", QAccessible::Button, "lesson:l2"},
            {"favourite button", 0, "", "letters", "favorite-l2", QAccessible::Button, "string:addFavorite"},
            {"results heading", 0, "", "letters", "results-title", QAccessible::Heading, "section:letters"},
            {"clear-search button", 0, "lesson", "", "clear-search", QAccessible::Button, "string:clearSearch"},
            {"empty state", 0, "zzzz", "", "no-results", QAccessible::AlertMessage, "string:noResults", true},
            {"progress ring", 2, "", "", "progress-ring", QAccessible::ProgressBar, "string:progressTitle"},
            {"website link", 3, "", "", "link-englishSite", QAccessible::Link, "string:englishSite"},
        };
        // One right-to-left and one left-to-right language: 19 controls in each make 38 rows,
        // tagged like "ar, search field".
        for (const char *language : {"ar", "en"}) {
            for (const Control &c : controls) {
                QTest::addRow("%s, %s", language, c.tag)
                    << QString::fromLatin1(language) << c.destination << QString::fromUtf8(c.query)
                    << QString::fromUtf8(c.section) << QString::fromUtf8(c.path) << int(c.role)
                    << QString::fromUtf8(c.name) << c.contains;
            }
        }
    }
    void rolesAndNames()
    {
        QFETCH(QString, language);
        QFETCH(int, destination);
        QFETCH(QString, query);
        QFETCH(QString, section);
        QFETCH(QString, path);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(bool, contains);

        const auto home = makeHome(language);
        QVERIFY(home);
        home->browse(destination, query, section);
        QAccessibleInterface *control = nullptr;
        // The assignment sits inside the polled expression, so each attempt searches the tree
        // again and control ends up as the node last found. A single find() could run before the
        // home has built the screen browse() asked for.
        QTRY_VERIFY2((control = home->find(path)), qPrintable(path + u" not in the accessibility tree"_s));
        const QString expected = expectedName(name, language, home->catalog());
        if (contains)
            QVERIFY2(nameOf(control).contains(expected), qPrintable(nameOf(control)));
        else
            QCOMPARE(nameOf(control), expected);
        QCOMPARE(control->role(), QAccessible::Role(role));
    }

    // Every heading, bar and control a screen reader reaches says what it is.
    void everythingShownIsNamed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("section");
        // False means that bars are not asked for, not that there must be none.
        QTest::addColumn<bool>("hasBars");

        for (const QString &language : {u"ar"_s, u"en"_s}) {
            // addRow() formats as printf does and needs a char pointer; this array keeps the text
            // alive through the six rows.
            const QByteArray l = language.toLatin1();
            QTest::addRow("%s, welcome", l.constData()) << language << 0 << u""_s << u""_s << true;
            QTest::addRow("%s, one section", l.constData()) << language << 0 << u""_s << u"letters"_s << false;
            QTest::addRow("%s, no match", l.constData()) << language << 0 << u"zzzz"_s << u""_s << false;
            QTest::addRow("%s, favourites", l.constData()) << language << 1 << u""_s << u""_s << false;
            QTest::addRow("%s, progress", l.constData()) << language << 2 << u""_s << u""_s << true;
            QTest::addRow("%s, resources", l.constData()) << language << 3 << u""_s << u""_s << false;
        }
    }
    void everythingShownIsNamed()
    {
        QFETCH(QString, language);
        QFETCH(int, destination);
        QFETCH(QString, query);
        QFETCH(QString, section);
        QFETCH(bool, hasBars);

        const auto home = makeHome(language);
        QVERIFY(home);
        // One completed and one favourite lesson give the progress and favourites screens content,
        // so more than their empty states is checked.
        home->progress()->setCompleted(u"l1"_s, true);
        home->progress()->toggleFavorite(u"l3"_s);
        home->browse(destination, query, section);
        // The tree is walked once below, without retries, so the destination has to exist and its
        // layout be finished first. Otherwise nodes not yet there would go unchecked.
        QTRY_VERIFY(home->window()->findChild<QObject *>(u"destination-%1"_s.arg(destination)));
        QVERIFY(QQuickTest::qWaitForPolish(home->window()));

        // Nodes with these roles must have a name. Other roles, such as plain containers, may stay
        // unnamed.
        const QSet<QAccessible::Role> named = {
            QAccessible::Heading,    QAccessible::ProgressBar, QAccessible::Button,      QAccessible::PageTab,
            QAccessible::RadioButton, QAccessible::CheckBox,   QAccessible::ComboBox,    QAccessible::Link,
            QAccessible::EditableText, QAccessible::MenuItem,  QAccessible::AlertMessage, QAccessible::StaticText,
            QAccessible::ListItem,
        };
        int headings = 0;
        int bars = 0;
        // Gathered before failing, so one run reports all the unnamed nodes of a screen together,
        // with role and class to find them by.
        QStringList unnamed;
        for (QAccessibleInterface *node : home->tree()) {
            if (!shown(node))
                continue;
            headings += node->role() == QAccessible::Heading ? 1 : 0;
            bars += node->role() == QAccessible::ProgressBar ? 1 : 0;
            // A name made only of spaces counts as none.
            if (named.contains(node->role()) && nameOf(node).trimmed().isEmpty())
                unnamed << u"%1 (role 0x%2, %3)"_s.arg(objectNameOf(node), QString::number(node->role(), 16),
                                                     QString::fromLatin1(node->object()->metaObject()->className()));
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(u"without a name: "_s + unnamed.join(u", "_s)));
        // Also keeps the test from passing on an empty tree, where nothing would be unnamed
        // either.
        QVERIFY2(headings >= 1, "no heading on this screen");
        if (hasBars)
            QVERIFY2(bars >= 1, "no progress bar on this screen");
    }

    void pressActionActivates_data()
    {
        QTest::addColumn<int>("destination");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("path");
        // What changes: "destination", "section" ("" for all), "query",
        // "opened" (the lesson of a pushed screen), "favorites", "launched".
        QTest::addColumn<QString>("effect");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nav entry") << 0 << u""_s << u""_s << u"nav-entry-2"_s << u"destination"_s << u"2"_s;
        // Starts at destination 3, because at 0 the expected value would already be there before
        // the press. The all-sections row starts inside a section for the same reason.
        QTest::newRow("nav entry back") << 3 << u""_s << u""_s << u"nav-entry-0"_s << u"destination"_s << u"0"_s;
        QTest::newRow("section chip") << 0 << u""_s << u""_s << u"section-chip-words"_s << u"section"_s
                                      << u"words"_s;
        QTest::newRow("all-sections chip") << 0 << u""_s << u"words"_s << u"section-chip-all"_s << u"section"_s
                                           << u""_s;
        QTest::newRow("section card") << 0 << u""_s << u""_s << u"section-words"_s << u"section"_s << u"words"_s;
        QTest::newRow("lesson row") << 0 << u""_s << u"letters"_s << u"lesson-l2"_s << u"opened"_s << u"l2"_s;
        // With no lesson opened yet, the button is expected to lead to the first lesson of the
        // catalog.
        QTest::newRow("continue button") << 0 << u""_s << u""_s << u"continue-lesson"_s << u"opened"_s << u"l1"_s;
        QTest::newRow("favourite button") << 0 << u""_s << u"letters"_s << u"favorite-l2"_s << u"favorites"_s
                                          << u"l2"_s;
        // The query matches the title of l3 with no section chosen, so the button is pressed in a
        // list of search results and not in a section's own list.
        QTest::newRow("favourite button of a search result")
            << 0 << u"reading"_s << u""_s << u"favorite-l3"_s << u"favorites"_s << u"l3"_s;
        QTest::newRow("English website") << 3 << u""_s << u""_s << u"link-englishSite"_s << u"launched"_s
                                         << Websites::englishSite();
        QTest::newRow("Arabic website") << 3 << u""_s << u""_s << u"link-arabicSite"_s << u"launched"_s
                                        << Websites::arabicSite();
        QTest::newRow("clear search") << 0 << u"lesson"_s << u""_s << u"clear-search"_s << u"query"_s << u""_s;
    }
    // Presses through the action interface alone, with no mouse or key event, then polls the one
    // effect the row names.
    void pressActionActivates()
    {
        QFETCH(int, destination);
        QFETCH(QString, query);
        QFETCH(QString, section);
        QFETCH(QString, path);
        QFETCH(QString, effect);
        QFETCH(QString, expected);

        const auto home = makeHome(u"ar"_s);
        QVERIFY(home);
        // Also sets the launch count back to zero. The fixture is shared, so a launch from an
        // earlier row would otherwise make the count 2 and spoil the test for exactly one.
        m_fixture->setLauncher(u"succeed"_s);
        home->browse(destination, query, section);
        QAccessibleInterface *control = nullptr;
        QTRY_VERIFY2((control = home->find(path)), qPrintable(path + u" not in the accessibility tree"_s));
        QVERIFY2(pressable(control), "no press action offered");

        control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Gives the watched state as text, so one polled comparison serves all the effects. A
        // misspelt effect gives a text of its own, since an empty one would match the rows that
        // expect nothing.
        const auto observed = [&]() -> QString {
            if (effect == u"destination")
                return home->home()->property("destination").toString();
            if (effect == u"section") {
                // No section can come back as a null or an invalid variant; both read as the empty
                // text the all-sections row expects.
                const QVariant id = home->home()->property("sectionId");
                return id.isNull() || !id.isValid() ? QString() : id.toString();
            }
            if (effect == u"query")
                return home->home()->property("query").toString();
            // Depth 2 is the home with one screen pushed on it. Until then the text is empty, so
            // noting a lesson in the store without opening its screen does not pass.
            if (effect == u"opened")
                return home->stack()->property("depth").toInt() == 2 ? home->progress()->lastLessonId() : QString();
            if (effect == u"favorites")
                return home->progress()->favorites().join(u' ');
            // The address counts only after exactly one launch; with none or two the text is empty
            // and the comparison fails.
            if (effect == u"launched")
                return m_fixture->launches() == 1 ? m_fixture->lastUrl() : QString();
            return u"<unknown effect>"_s;
        };
        QTRY_COMPARE(observed(), expected);
    }

    // The picker opens its menu, and an entry of the menu, reached in the
    // tree, changes the language.
    void languageMenu()
    {
        const auto home = makeHome(u"en"_s);
        QVERIFY(home);
        QAccessibleInterface *picker = nullptr;
        QTRY_VERIFY((picker = home->find(u"language-picker"_s)));
        QVERIFY(pressable(picker));
        picker->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QObject *menu = home->window()->findChild<QObject *>(u"language-menu"_s);
        QVERIFY(menu);
        // A popup reports itself opened only when its opening transition is over, so the entries
        // are looked for in a menu that has come to rest.
        QTRY_VERIFY(menu->property("opened").toBool());

        QAccessibleInterface *french = nullptr;
        QTRY_VERIFY2((french = home->find(u"language-option-fr"_s)), "menu entry not in the accessibility tree");
        // The entry carries the language's own name although the window is in English.
        QCOMPARE(nameOf(french), u"Français"_s);
        QVERIFY(pressable(french));
        french->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Compared without polling: the press has to change the store before doAction() returns.
        QCOMPARE(home->progress()->language(), u"fr"_s);
        // The menu can stay visible through its closing transition, so this is polled.
        QTRY_VERIFY(!menu->property("visible").toBool());
        QAccessibleInterface *search = nullptr;
        // The field was created under English. Finding the French text as its name shows that
        // accessible names follow the language of the store.
        QTRY_VERIFY((search = home->find(u"lesson-search"_s)));
        QCOMPARE(nameOf(search), AppStrings(u"fr"_s).call(u"search"_s));
    }

    // Text a screen reader sets is a search like typed text: same query,
    // same rows; and the field reads back what was set.
    void searchTextThroughAccessibility_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::newRow("English words") << u"en"_s << u""_s << u"second"_s;
        QTest::newRow("Arabic title") << u"ar"_s << u""_s << u"الدرس"_s;
        QTest::newRow("no match") << u"en"_s << u""_s << u"zzzz"_s;
        // Set text has to replace the old search, not add to it: "lesson" over "reading" must not
        // become "readinglesson".
        QTest::newRow("replacing a search") << u"en"_s << u"reading"_s << u"lesson"_s;
        QTest::newRow("emptied") << u"en"_s << u"reading"_s << u""_s;
    }
    void searchTextThroughAccessibility()
    {
        QFETCH(QString, language);
        QFETCH(QString, before);
        QFETCH(QString, text);

        // Indexed by typed: element 0 holds the rows after setText(), element 1 those after key
        // presses. Each way gets a new home, so neither sees what the other left.
        QStringList rowsAfter[2];
        for (const bool typed : {false, true}) {
            const auto home = makeHome(language);
            QVERIFY(home);
            QAccessibleInterface *field = nullptr;
            QTRY_VERIFY((field = home->find(u"lesson-search"_s)));
            QQuickItem *item = qobject_cast<QQuickItem *>(field->object());
            QVERIFY(item);
            // Key events go to the item with active focus, which also needs an active window, so
            // typing waits until the field really has it.
            item->forceActiveFocus();
            QTRY_VERIFY(item->hasActiveFocus());
            typeText(home->window(), before);
            QCOMPARE(home->home()->property("query").toString(), before);

            if (typed) {
                // Clears the old search with the keyboard. In the "emptied" row typeText() then
                // sends nothing and the field stays empty.
                QTest::keySequence(home->window(), QKeySequence::SelectAll);
                QTest::keyClick(home->window(), Qt::Key_Backspace);
                typeText(home->window(), text);
            } else {
                // QAccessible::Value addresses the content of the field; QAccessible::Name would
                // be its label.
                field->setText(QAccessible::Value, text);
            }
            // Not polled: either way has to bring the query up to date by the time its calls
            // return.
            QCOMPARE(home->home()->property("query").toString(), text);
            QCOMPARE(field->text(QAccessible::Value), text);
            // Views lay out and create their rows when polished; read earlier, the list could
            // still hold rows of the previous query.
            QVERIFY(QQuickTest::qWaitForPolish(home->window()));
            rowsAfter[typed] = shownLessonRows(*home);
        }
        // The two ways are compared with each other and not with a fixed list, so which lessons a
        // search should match is not settled here.
        QCOMPARE(rowsAfter[0], rowsAfter[1]);
    }

    // When a search finds nothing the empty state is announced with the
    // "no results" text, in the language in force.
    void emptyStateIsAnnounced_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("section");
        // Written as "verb:value" and applied once recording has begun. The verb is "query" or
        // "section"; anything else is handled as a language.
        QTest::addColumn<QString>("change");
        // The language whose "no results" text must be heard. It differs from the starting
        // language only in the last row, which goes from English to French.
        QTest::addColumn<QString>("spoken");

        QTest::newRow("search without match, Arabic") << u"ar"_s << u""_s << u""_s << u"query:zzzz"_s << u"ar"_s;
        QTest::newRow("search without match, English") << u"en"_s << u""_s << u""_s << u"query:zzzz"_s << u"en"_s;
        QTest::newRow("narrowed to nothing") << u"en"_s << u"lesson"_s << u""_s << u"query:lessonzz"_s << u"en"_s;
        // This section of kCatalog lists no lessons, so choosing it leads to the empty state
        // without a query.
        QTest::newRow("section without lessons") << u"en"_s << u""_s << u""_s << u"section:empty"_s << u"en"_s;
        // The empty state is already up when recording begins, so its announcement may come as a
        // change of name rather than as something newly shown.
        QTest::newRow("language changed while shown") << u"en"_s << u"zzzz"_s << u""_s << u"language:fr"_s
                                                      << u"fr"_s;
    }
    void emptyStateIsAnnounced()
    {
        QFETCH(QString, language);
        QFETCH(QString, query);
        QFETCH(QString, section);
        QFETCH(QString, change);
        QFETCH(QString, spoken);

        const auto home = makeHome(language);
        QVERIFY(home);
        home->browse(0, query, section);
        QTRY_VERIFY(home->find(u"lesson-search"_s));
        // What the first state announces goes by before recording.
        QVERIFY(QQuickTest::qWaitForPolish(home->window()));
        QCoreApplication::processEvents();

        // Declared after home and so destroyed before it: the previous handler is back by the time
        // the window closes.
        EventRecorder recorder;
        const QString verb = change.section(u':', 0, 0);
        const QString value = change.section(u':', 1);
        if (verb == u"query")
            home->home()->setProperty("query", value);
        else if (verb == u"section")
            home->home()->setProperty("sectionId", value);
        else
            home->progress()->setLanguage(value);

        const QString expected = AppStrings(spoken).call(u"noResults"_s);
        const auto announced = [&] {
            for (const SentEvent &event : std::as_const(g_sent)) {
                // Any of the three kinds will do, since the state may be newly shown, renamed or
                // raised as an alert.
                const bool kind = event.type == QAccessible::ObjectShow || event.type == QAccessible::NameChanged
                    || event.type == QAccessible::Alert;
                // The name compared is the one recorded when the event was sent, so an event that
                // still carried the English text does not satisfy the French row. The object
                // itself may be gone by now.
                if (kind && event.object && event.object->objectName() == u"no-results"
                    && event.role == QAccessible::AlertMessage && event.name.contains(expected))
                    return true;
            }
            return false;
        };
        // Polled, because events may be sent only after the event loop has run; announced() goes
        // through the whole list again at each attempt.
        QTRY_VERIFY2(announced(), qPrintable(u"no announcement holding "_s + expected));
    }
};

QTEST_MAIN(TestHomeAccessibility)
#include "tst_homeaccessibility.moc"
