/*
 * Opens a lesson window built from inline QML and drives it by mouse, keyboard and accessibility
 * actions, while an update handler queries the object behind the accessibility events Qt reports.
 * Engine, fixture and handler are set up once and shared; the window is built by openLesson in
 * each test and destroyed in cleanup. A test typically shows a tab, opens a popup, closes it and
 * leaves the lesson. The helpers settle between such steps, so that deferred deletions run while
 * the handler is still listening.
 */
#include "accessibilitytesting.h"
#include "app/appfonts.h"
#include "catalog/assetbundle.h"
#include "catalog/qmlassets.h"
#include "app/qmlplugins.h"
#include "testfixture.h"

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

// The lesson screen with a screen reader listening: drop-downs, menus and
// fullscreen pages opened, then the screen or its tab left, while every
// accessibility event is followed up as a screen reader's bridge does
// (the object's role, name and state, its parent and its place there).
// Run under AddressSanitizer, a reader touching an item that is already
// gone fails the run.

namespace {

// The tests lean on these values. Page p1 comes first and its navigation hotspot leads to p2, so
// next, the page mark and the drop-down's following entry all end at "2 / 3". The titles of p1 and
// p2 return in the expected dialog and link names.
const char *const kCatalog = R"({"sections": [{"id": "s", "title": {"en": "Letters"}, "lessons": [
  {"id": "l", "title": {"en": "Jim, ha and kha", "ar": "الجيم والحاء والخاء", "fr": "Jim, ha et kha"},
   "videos": [{"id": "v1", "title": {"en": "First video"}, "asset": "assets/videos/jim-ha-kha-cards.mp4"},
              {"id": "v2", "title": {"en": "Second video"}, "asset": "assets/videos/none-2.mp4"}],
   "pages": [
     {"id": "p1", "title": {"en": "The letters"}, "width": 760, "height": 1000, "image": "assets/pages/none.png",
      "hotspots": [{"id": "h1", "x": 100, "y": 100, "width": 80, "height": 80, "audio": "assets/sounds/none.ogg", "label": "ج"}],
      "navigationHotspots": [{"x": 600, "y": 900, "width": 100, "height": 60, "targetPageId": "p2"}]},
     {"id": "p2", "title": {"en": "With the vowels"}, "width": 760, "height": 1000, "image": "assets/pages/none.png"},
     {"id": "p3", "title": {"en": "Words"}, "width": 760, "height": 1000, "image": "assets/pages/none.png"}]}]}]})";

// The stack starts with a plain item under the lesson, so that leaving has something to pop back
// to. The immediate push skips the transition, so the screen exists as soon as openLesson returns.
const char *const kWindow = R"(
import QtQuick
import QtQuick.Controls
import Tarvela.Lesson
import Tarvela.Catalog
import Tarvela.Progress

ApplicationWindow {
    id: window
    required property Catalog catalog
    required property LearningProgress progress
    width: 1280
    height: 800
    locale: Qt.locale(progress.language)
    LayoutMirroring.enabled: progress.language === "ar"
    LayoutMirroring.childrenInherit: true
    font.family: "TarvelaArabic"
    StackView {
        id: stack
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Item { objectName: "before-lesson" }
    }
    Component {
        id: lessonScreen
        LessonScreen {}
    }
    function openLesson() {
        stack.push(lessonScreen, { lesson: catalog.lessonById("l"), progress: progress }, StackView.Immediate)
    }
}
)";

// A global, because the update handler is a bare function pointer with no room for a context. It
// counts events before their object is checked, so one without a valid interface counts too.
int g_events = 0;

// What a screen reader's bridge asks about each event's object.
void followUp(QAccessibleEvent *event)
{
    ++g_events;
    QAccessibleInterface *iface = event->accessibleInterface();
    // An event can concern an object that is already on its way out, and then there is nothing
    // more to ask.
    if (!iface || !iface->isValid())
        return;
    (void)iface->role();
    (void)iface->text(QAccessible::Name);
    (void)iface->state();
    // A top-level object may have no parent. The answers are thrown away: what matters is that the
    // calls reach into the items behind the interfaces.
    if (QAccessibleInterface *parent = iface->parent()) {
        (void)parent->indexOfChild(iface);
        (void)parent->childCount();
        (void)parent->text(QAccessible::Name);
    }
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface *child = iface->child(i))
            (void)child->text(QAccessible::Name);
    }
}

// Null in gives null out. The interface belongs to Qt's own cache, so callers must not delete it.
QAccessibleInterface *accessibleOf(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}


// Searches all descendants by object name. A null scope gives null, so lookups can be nested. Only
// QQuickItem objects match; a QML popup is not an item and needs findChild with QObject instead.
QQuickItem *findItem(QObject *scope, const QString &name)
{
    return scope ? scope->findChild<QQuickItem *>(name) : nullptr;
}

// The item must not be null. Layouts place items during polishing, so a click before that could
// land on an old position. The click goes to the centre: an item of 80 by 60 is hit at its own
// (40, 30), mapped to the scene.
void clickItem(QQuickWindow *window, QQuickItem *item)
{
    QQuickTest::qWaitForPolish(window);
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// Lets deferred deletions and queued calls run (a deletion may queue
// another, a few rounds deep).
void settle()
{
    // processEvents can leave deferred deletions waiting when no event loop has been returned to,
    // so they are sent by hand; a null receiver means every object of this thread.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// Qt Test runs the private slots on one instance, with a _data slot feeding rows to the slot it is
// named after. Members are destroyed in reverse order, so the window would go before the fixture
// and the engine.
class TestLessonAccessibility : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<TestFixture> m_fixture;
    std::unique_ptr<QQuickWindow> m_window;
    QAccessible::UpdateHandler m_previous = nullptr;

    // Looked up anew on each call, so a null result tells that the lesson has been popped and
    // deleted. Tests that leave the lesson wait for exactly that.
    QObject *screen() const { return findItem(m_window.get(), u"lesson-screen"_s); }

    bool openLesson()
    {
        QQmlComponent component(m_engine.get());
        component.setData(kWindow, QUrl(u"qrc:/accessibility/LessonWindow.qml"_s));
        QmlCatalog *catalog = m_fixture->catalog(QString::fromUtf8(kCatalog));
        LearningProgress *progress = m_fixture->progress();
        // Set before the window is made, since names are compared as English texts, such as
        // "Page".
        progress->setLanguage(u"en"_s);
        // The window's required properties must be given at creation, or creating it fails. The
        // component may go out of scope afterwards, as m_window owns the result.
        m_window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{u"catalog"_s, QVariant::fromValue(catalog)}, {u"progress"_s, QVariant::fromValue(progress)}})));
        if (!m_window) {
            qWarning() << component.errors();
            return false;
        }
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return false;
        // Runs at once, because the caller is in the window's own thread. With the immediate push
        // this lets the next line look for the screen without waiting.
        QMetaObject::invokeMethod(m_window.get(), "openLesson");
        return screen() != nullptr;
    }

    void showTab(const char *tab)
    {
        clickItem(m_window.get(), findItem(screen(), QString::fromLatin1(tab)));
        settle();
    }

    // Opens a drop-down's list; chooses the next entry or dismisses it.
    void useSelector(const QString &selector, bool choose)
    {
        // Two lookups, because the page selector and the video selector each hold a box of this
        // name.
        QQuickItem *box = findItem(findItem(screen(), selector), u"item-selector-box"_s);
        QVERIFY(box);
        // Goes with the drop-down when a choice changes the page.
        QPointer<QObject> popup = box->property("popup").value<QObject *>();
        QVERIFY(popup);
        // Focus comes as if by Tab and Space opens the list, so this takes the keyboard path.
        box->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTRY_VERIFY(popup->property("opened").toBool());
        settle();
        // Down moves to the entry after the current one: from the first page of three, Return then
        // chooses the second.
        if (choose) {
            QTest::keyClick(m_window.get(), Qt::Key_Down);
            QTest::keyClick(m_window.get(), Qt::Key_Return);
        } else {
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
        }
        // The list may be hidden or already deleted with its drop-down. In the second case the
        // QPointer is null, so that is tested first.
        QTRY_VERIFY(!popup || !popup->property("visible").toBool());
        settle();
    }

    // The words come from the test rows. A tab change stays in the lesson, while escape and back
    // pop it; an unknown word only settles.
    void leave(const QString &how)
    {
        if (how == u"videos tab")
            showTab("tab-videos");
        else if (how == u"interactive tab")
            showTab("tab-interactive");
        else if (how == u"escape")
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
        else if (how == u"back")
            clickItem(m_window.get(), findItem(screen(), u"lesson-back"_s));
        settle();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(AccessibilityTesting::activateBridge());
        // Installed before the first window is made, so that its events are followed from the
        // start. The handler it replaces is kept for cleanupTestCase.
        m_previous = QAccessible::installUpdateHandler(followUp);
        const QString bundle = qEnvironmentVariable("TARVELA_BUNDLE");
        AppFonts::install(bundle);
        m_engine = std::make_unique<QQmlEngine>();
        QmlAssets::provide(*m_engine, std::make_shared<AssetBundle>(bundle));
        m_engine->addImportPath(u"qrc:/"_s);
        m_fixture = std::make_unique<TestFixture>();
    }
    // Runs after each test and data row, failed ones included. Settling after the close lets
    // deletions run while the window object is alive; the second settle clears what its
    // destruction queued. A test may have reset the window itself, hence the check.
    void cleanup()
    {
        if (m_window) {
            m_window->close();
            settle();
        }
        m_window.reset();
        settle();
    }
    // The handler is put back first, so followUp is not called while the engine is torn down. The
    // engine goes before the fixture, whose catalog and progress were handed to its QML objects.
    void cleanupTestCase()
    {
        QAccessible::installUpdateHandler(m_previous);
        m_engine.reset();
        m_fixture.reset();
    }

    // The video rows need no click on a tab before the drop-down, as a lesson opens on its videos.
    void leavingAfterADropDown_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("leave");
        QTest::newRow("page chosen, then the videos tab") << "interactive" << "page-selector-0" << true << "videos tab";
        QTest::newRow("page list dismissed, then the videos tab") << "interactive" << "page-selector-0" << false << "videos tab";
        QTest::newRow("page chosen, then escape") << "interactive" << "page-selector-0" << true << "escape";
        QTest::newRow("page list dismissed, then back") << "interactive" << "page-selector-0" << false << "back";
        QTest::newRow("video chosen, then the interactive tab") << "videos" << "video-selector" << true << "interactive tab";
        QTest::newRow("video list dismissed, then back") << "videos" << "video-selector" << false << "back";
    }
    void leavingAfterADropDown()
    {
        QFETCH(QString, tab);
        QFETCH(QString, selector);
        QFETCH(bool, choose);
        QFETCH(QString, leave);
        QVERIFY(openLesson());
        if (tab == u"interactive")
            showTab("tab-interactive");
        // Zeroed once the lesson is open, so that only events from the drop-down and the leaving
        // count.
        g_events = 0;
        useSelector(selector, choose);
        // The fetched string hides the method of the same name, so this-> is needed.
        this->leave(leave);
        // The reader really heard the application all along.
        QVERIFY(g_events > 0);
        // A tab change keeps the screen, so its disappearance is awaited only for the two ways
        // that pop it.
        if (leave == u"escape" || leave == u"back")
            QTRY_VERIFY(!screen());
    }

    // What a screen reader is told of the page's controls and links.
    void namesStatesAndActions()
    {
        QVERIFY(openLesson());
        showTab("tab-interactive");
        QObject *screenObject = screen();
        // On the first page previous is disabled, and says so.
        QAccessibleInterface *previous = accessibleOf(findItem(screenObject, u"page-previous"_s));
        QVERIFY(previous);
        QVERIFY(previous->state().disabled);
        QVERIFY(!accessibleOf(findItem(screenObject, u"page-next"_s))->state().disabled);

        // The drop-down opens from a screen reader, and holds no text without
        // a name.
        QQuickItem *box = findItem(findItem(screenObject, u"page-selector-0"_s), u"item-selector-box"_s);
        QAccessibleInterface *boxFace = accessibleOf(box);
        QVERIFY(boxFace && boxFace->actionInterface());
        QCOMPARE(boxFace->text(QAccessible::Name), u"Page"_s);
        QList<QAccessibleInterface *> inside;
        collect(boxFace, inside);
        for (QAccessibleInterface *node : std::as_const(inside)) {
            if (node->role() == QAccessible::StaticText || node->role() == QAccessible::EditableText)
                QVERIFY2(!node->text(QAccessible::Name).isEmpty(), "an unnamed text in the drop-down");
        }
        auto *popup = box->property("popup").value<QObject *>();
        boxFace->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(popup->property("opened").toBool());
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());

        // A page mark is named with the page it leads to.
        QQuickItem *link = findItem(screenObject, u"navigation-hotspot-0"_s);
        // The mark on p1 targets p2, the second page, so the name is made of the number 2 and that
        // page's title.
        QCOMPARE(accessibleOf(link)->text(QAccessible::Name), u"Go to page 2: With the vowels"_s);
        // During a quiz the letters are answers.
        QQuickItem *letter = findItem(screenObject, u"hotspot-h1"_s);
        QCOMPARE(accessibleOf(letter)->text(QAccessible::Name), u"Play recording ج"_s);
        clickItem(m_window.get(), findItem(screenObject, u"interactive-listen-and-find"_s));
        // The same item is renamed when the mode changes, which may take a few events after the
        // click, so the name is asked for again until it fits.
        QTRY_COMPARE(accessibleOf(letter)->text(QAccessible::Name), u"Choose ج"_s);
        // Escape ends the quiz, not the lesson.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_COMPARE(accessibleOf(letter)->text(QAccessible::Name), u"Play recording ج"_s);
        QVERIFY(screen());

        // The fullscreen page is a dialog named by the page's title.
        clickItem(m_window.get(), findItem(screenObject, u"interactive-enter-fullscreen"_s));
        // Made for the presentation and gone after it.
        QPointer<QObject> page;
        // The assignment sits inside the polled expression, so the search is repeated until the
        // page has been created.
        QTRY_VERIFY((page = screenObject->findChild<QObject *>(u"interactive-fullscreen"_s)) != nullptr);
        QTRY_VERIFY(page->property("opened").toBool());
        // The popup itself is not an item, so role and name are read from its content item, and
        // then from that item's parent.
        auto *body = page->property("contentItem").value<QQuickItem *>();
        QAccessibleInterface *dialog = accessibleOf(body);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), u"The letters"_s);
        // So is the popup's own page around it, which readers meet first.
        QAccessibleInterface *around = accessibleOf(body->parentItem());
        QCOMPARE(around->role(), QAccessible::Dialog);
        QCOMPARE(around->text(QAccessible::Name), u"The letters"_s);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!page || !page->property("visible").toBool());
        settle();
    }

    // After a change of page the keyboard is on the new page.
    void focusLandsOnThePage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("next") << "next";
        QTest::newRow("page mark") << "mark";
        QTest::newRow("drop-down") << "drop-down";
        QTest::newRow("previous") << "previous";
    }
    void focusLandsOnThePage()
    {
        QFETCH(QString, how);
        QVERIFY(openLesson());
        showTab("tab-interactive");
        QObject *screenObject = screen();
        // Previous is disabled on the first page, so this goes to page 2 first. The step back then
        // ends at "1 / 3", while the other ways go from page 1 to "2 / 3".
        if (how == u"previous") {
            findItem(screenObject, u"page-next"_s)->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window.get(), Qt::Key_Return);
            settle();
        }
        if (how == u"next" || how == u"previous") {
            findItem(screenObject, how == u"next" ? u"page-next"_s : u"page-previous"_s)->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window.get(), Qt::Key_Return);
        } else if (how == u"mark") {
            findItem(screenObject, u"navigation-hotspot-0"_s)->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window.get(), Qt::Key_Return);
        } else {
            useSelector(u"page-selector-0"_s, true);
        }
        settle();
        const QString expected = how == u"previous" ? u"1 / 3"_s : u"2 / 3"_s;
        QTRY_COMPARE(findItem(screenObject, u"page-counter"_s)->property("text").toString(), expected);
        // Read after the counter has changed. The focus must have left the control that was
        // pressed and be on the page's viewport.
        QQuickItem *focused = m_window->activeFocusItem();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), u"interactive-page-viewport"_s);
    }

    // A list still open when the window closes (a screen reader can press
    // a window's close or a way back past a list it has opened).
    void windowClosingWithTheListOpen()
    {
        QVERIFY(openLesson());
        showTab("tab-interactive");
        QQuickItem *box = findItem(findItem(screen(), u"page-selector-0"_s), u"item-selector-box"_s);
        QAccessibleInterface *face = accessibleOf(box);
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // A QPointer, because the last check reads it after the window that held the popup is
        // destroyed.
        QPointer<QObject> popup = box->property("popup").value<QObject *>();
        QTRY_VERIFY(popup->property("opened").toBool());
        settle();
        // Closing hides the window but keeps the object; reset then destroys it. Settling after
        // each lets the handler hear both stages.
        m_window->close();
        settle();
        m_window.reset();
        settle();
        // The list went with the window while the bridge was listening.
        QVERIFY(!popup);
    }

    // The video's speed menu and its fullscreen page, opened and closed, then
    // the lesson left.
    void leavingAfterTheVideoMenuAndFullscreen()
    {
        QVERIFY(openLesson());
        // The view made once the lesson's videos are known.
        settle();
        // QPointers are used here because later checks ask whether the view and its state outlived
        // the menu and the fullscreen page.
        QPointer<QQuickItem> view = findItem(screen(), u"lesson-video-view"_s);
        QVERIFY(view);
        QPointer<QObject> video = view->property("viewState").value<QObject *>();
        QVERIFY2(video, view->metaObject()->className());
        // Loading a video can outlast the usual five seconds of QTRY_VERIFY, so it gets twenty.
        // The error is read only once loading is over.
        QTRY_VERIFY_WITH_TIMEOUT(!video->property("loading").toBool(), 20000);
        QCOMPARE(video->property("error").toString(), QString());

        clickItem(m_window.get(), findItem(screen(), u"video-speed"_s));
        QPointer<QObject> menu;
        QTRY_VERIFY((menu = m_window->contentItem()->window()->findChild<QObject *>(u"video-speed-menu"_s)) != nullptr);
        QTRY_VERIFY(menu->property("opened").toBool());
        settle();
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!menu || !menu->property("visible").toBool());
        settle();
        // Escape closed the menu only.
        QVERIFY(view);
        QVERIFY(screen());

        QVERIFY(QMetaObject::invokeMethod(view, "toggleFullscreen"));
        QTRY_VERIFY(video->property("fullscreen").toBool());
        settle();
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!video || !video->property("fullscreen").toBool());
        settle();
        // Escape left fullscreen only.
        QVERIFY(video);
        QVERIFY(screen());
        leave(u"back"_s);
        QTRY_VERIFY(!screen());
    }

    void leavingAfterTheLanguageMenu()
    {
        QVERIFY(openLesson());
        showTab("tab-interactive");
        QQuickItem *picker = findItem(screen(), u"language-picker"_s);
        clickItem(m_window.get(), picker);
        auto *menu = findItem(screen(), u"language-menu"_s);
        // findItem sees items only. If the menu is a popup, which is not an item, the second
        // search finds it as a plain QObject.
        QObject *menuObject = menu ? static_cast<QObject *>(menu) : screen()->findChild<QObject *>(u"language-menu"_s);
        QVERIFY(menuObject);
        QTRY_VERIFY(menuObject->property("opened").toBool());
        settle();
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!menuObject->property("visible").toBool());
        settle();
        leave(u"back"_s);
        QTRY_VERIFY(!screen());
    }

    // Goes through the videos tab before back, so the interactive tab is left first and the whole
    // screen after it.
    void leavingAfterThePageFullscreen()
    {
        QVERIFY(openLesson());
        showTab("tab-interactive");
        clickItem(m_window.get(), findItem(screen(), u"interactive-enter-fullscreen"_s));
        QPointer<QObject> page;
        QTRY_VERIFY((page = screen()->findChild<QObject *>(u"interactive-fullscreen"_s)) != nullptr);
        QTRY_VERIFY(page->property("opened").toBool());
        settle();
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        // Searched for again on each poll instead of being kept, as the page may be deleted
        // between two looks.
        QTRY_VERIFY(!screen()->findChild<QObject *>(u"interactive-fullscreen"_s)
                    || !screen()->findChild<QObject *>(u"interactive-fullscreen"_s)->property("visible").toBool());
        settle();
        leave(u"videos tab"_s);
        leave(u"back"_s);
        QTRY_VERIFY(!screen());
    }
};

// Windows need a GUI application, which this main creates. The moc file is included because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestLessonAccessibility)
#include "tst_lessonaccessibility.moc"
