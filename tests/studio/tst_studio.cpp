/*
 * Drives the whole editor as a person would: each test loads the main QML window on a fresh copy
 * of the demo bundle, works it by keys, clicks and named calls, and reads the results from its
 * objects' properties and models. start() brings the window up, importedPage() gets a traced page
 * into it, and click() and item() reach its controls by object name. Imports and tracing are
 * waited for through properties, with a time limit. What was saved is checked by loading the
 * bundle again from disk.
 */
#include "app/appfonts.h"
#include "bundle/bundlesave.h"
#include "catalog/assetbundle.h"
#include "catalog/catalog.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Plugins linked in statically have to be named like this, or the QML engine cannot find their
// modules.
Q_IMPORT_QML_PLUGIN(Tarvela_StudioPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_InteractiveLessonPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_CatalogPlugin)

using namespace Qt::StringLiterals;

namespace {

// Three Arabic words printed across one line, turned 2° like a page on a
// scanner's glass, on a grey table.
QImage scannedWords()
{
    QImage paper(900, 500, QImage::Format_RGB32);
    paper.fill(QColor(246, 243, 236));
    QPainter painter(&paper);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(u"Noto Sans Arabic"_s);
    font.setPixelSize(90);
    painter.setFont(font);
    painter.setPen(QColor(25, 25, 25));
    // The wide gaps keep the words apart, as the tests count on three proposals.
    painter.drawText(QRect(0, 150, 900, 200), Qt::AlignCenter, u"باب   بيت   كتب"_s);
    // Ended by hand because paper is drawn from a few lines down, while this painter would
    // otherwise still be active on it.
    painter.end();
    QImage scan(1000, 620, QImage::Format_RGB32);
    scan.fill(QColor(90, 90, 90));
    QPainter table(&scan);
    table.setRenderHint(QPainter::SmoothPixmapTransform);
    // Turns about the middle: the origin goes to the scan's centre, then the paper is drawn from
    // minus half its size, 450 and 250. Rotating first would turn it about the corner.
    table.translate(500, 310);
    table.rotate(2);
    table.drawImage(QPointF(-450, -250), paper);
    return scan;
}

// Walks the visual tree depth first, a parent before its children, and keeps hidden items too. A
// null item adds nothing.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (!item)
        return;
    if (item->objectName() == name)
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, name, out);
}

// The exit status is asked as well because an exit code means nothing after a crash. False also
// when the program cannot start or runs past a minute.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

// One object runs all the tests: the input files are made once, while bundle, engine and window
// are new for each.
class TestStudio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    QTemporaryDir m_bundle;
    // Owns the window that m_window points to, so the pointer is good just until cleanup() resets
    // the engine.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    // The initial properties must be set before load(), since the QML objects are made with them.
    // The wait at the end matters to the later clicks and grabs, which need a window on screen.
    void start(const QString &language, int width = 1280)
    {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(u"qrc:/"_s);
        m_engine->setInitialProperties({{u"language"_s, language},
                                        {u"startBundle"_s, QUrl::fromLocalFile(m_bundle.path())},
                                        {u"width"_s, width}});
        m_engine->load(QUrl(u"qrc:/Tarvela/Studio/StudioMain.qml"_s));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    // Prefers a visible match, as the same name can occur more than once, and falls back to a
    // hidden one so that callers can ask whether it shows. Null when nothing has the name. The
    // search begins one level above the content item where that has a parent.
    QQuickItem *item(const QString &name) const
    {
        QList<QQuickItem *> found;
        collect(m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem() : m_window->contentItem(),
                name, found);
        for (QQuickItem *each : found)
            if (each->isVisible())
                return each;
        return found.isEmpty() ? nullptr : found.first();
    }
    QObject *document() const { return m_window->findChild<QObject *>(u"document"_s); }
    QObject *editor() const { return m_window->findChild<QObject *>(u"editor"_s); }
    // The tests read this model by number: UserRole + 1 is the label, + 2 the recording and + 5
    // the rectangle. In the proposals + 2 is the rectangle and + 3 says whether it is taken.
    QObject *hotspots() const { return editor()->property("hotspots").value<QObject *>(); }
    QObject *proposals() const { return editor()->property("proposals").value<QObject *>(); }
    int outlineCount() const
    {
        return document()->property("outline").value<QObject *>()->property("count").toInt();
    }
    // Takes the path of a real click: the middle of the control is turned into window coordinates,
    // so whatever lies there gets the press. A control scrolled out of the window is reported by
    // name instead of being missed in silence.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY2(target->isVisible() && target->isEnabled(), qPrintable(target->objectName()));
        // As when the keyboard reaches it: its pane scrolls it into view.
        target->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        const QPointF middle = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QVERIFY2(m_window->contentItem()->contains(middle), qPrintable(target->objectName() + u" out of sight"_s));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, middle.toPoint());
    }
    // Imports on its worker into the row's lesson: the first new row, or -1.
    int importInto(int row, const QString &file, const QString &pages = {}, int dpi = 200)
    {
        // Listening must begin before the call, or a quick import could be over before the spy
        // exists.
        QSignalSpy imported(document(), SIGNAL(pagesImported(int)));
        // Stays false if the call cannot be made, which then counts as a failed import.
        bool started = false;
        QMetaObject::invokeMethod(document(), "importPages", Q_RETURN_ARG(bool, started), Q_ARG(int, row),
                                  Q_ARG(QUrl, QUrl::fromLocalFile(m_files.filePath(file))), Q_ARG(int, dpi),
                                  Q_ARG(QString, pages));
        // The import ends when the document says it is no longer importing.
        if (!started || !QTest::qWaitFor([&] { return !document()->property("importing").toBool(); }, 30000)
            || imported.size() != 1)
            return -1;
        return imported.first().first().toInt();
    }
    // A page of three words imported into the first lesson, shown, traced.
    int importedPage()
    {
        const int row = importInto(1, u"scan.png"_s);
        if (row < 0)
            return -1;
        item(u"outlineList"_s)->setProperty("currentIndex", row);
        // Not tracing may also mean not yet begun, so the proposals must have arrived too.
        if (!QTest::qWaitFor([&] { return editor()->property("hasPage").toBool()
                                          && !editor()->property("tracing").toBool()
                                          && proposals()->property("count").toInt() > 0; }, 20000))
            return -1;
        return row;
    }
    QString message() const { return document()->property("message").toString(); }
    // Gathers the visible buttons, text fields and combo boxes, then checks each against the
    // window's left and right edges and asks for its accessible name.
    void verifyControlsShowWhole(const QString &where)
    {
        QList<QQuickItem *> all;
        // Held in a std::function so that the lambda can call itself. Nothing under a hidden item
        // shows, so the walk stops there.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
            if (!at->isVisible())
                return;
            // Classes are matched by name, which finds subclasses too and needs no private header.
            if (at->inherits("QQuickAbstractButton") || at->inherits("QQuickTextField") || at->inherits("QQuickComboBox"))
                all << at;
            if (at->inherits("QQuickComboBox"))
                return; // its own parts have its name
            for (QQuickItem *child : at->childItems())
                walk(child);
        };
        walk(m_window->contentItem());
        // Guards against a walk that finds next to nothing and so passes for no reason.
        QVERIFY2(all.size() > 3, qPrintable(where));
        for (QQuickItem *control : std::as_const(all)) {
            const QRectF box = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
            const QString name = where + u": "_s + control->property("text").toString() + u" / "_s + control->objectName();
            // Inside a scrolled pane a control may lie below the fold, never beside.
            QVERIFY2(box.left() >= -0.5 && box.right() <= m_window->width() + 0.5, qPrintable(name));
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(), qPrintable(name));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scannedWords().save(m_files.filePath(u"scan.png"_s)));
        QImage blank(600, 800, QImage::Format_RGB32);
        blank.fill(QColor(250, 250, 248));
        QVERIFY(blank.save(m_files.filePath(u"blank.png"_s)));
        // A book of three pages, the second left blank.
        {
            // Words, nothing, words: the two page breaks in a row leave page 2 blank. The block
            // closes the painter and writer so the file is complete.
            QPdfWriter pdf(m_files.filePath(u"book.pdf"_s));
            pdf.setResolution(100);
            QPainter painter(&pdf);
            const QImage words = scannedWords();
            painter.drawImage(QRect(0, 0, 700, 434), words);
            pdf.newPage();
            pdf.newPage();
            painter.drawImage(QRect(0, 0, 700, 434), words);
        }
        // One text under three endings, so that each reader is turned away by the contents and not
        // by the name.
        QFile text(m_files.filePath(u"notes.png"_s));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not an image at all\n");
        text.close();
        QVERIFY(QFile::copy(text.fileName(), m_files.filePath(u"notes.ogg"_s)));
        QVERIFY(QFile::copy(text.fileName(), m_files.filePath(u"empty.pdf"_s)));
        // Three sounds with clear pauses between them: a page read aloud.
        QVERIFY(run(u"ffmpeg"_s, {u"-nostdin"_s, u"-loglevel"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                 u"aevalsrc='(between(t,0.3,0.9)+between(t,1.4,2.2)+between(t,2.6,3.1))*0.5*sin(2*PI*300*t)':s=48000:d=3.4"_s,
                                 u"-ac"_s, u"1"_s, m_files.filePath(u"reading.wav"_s)}));
    }

    void init()
    {
        // A copy of the demo bundle for each test: saves change it.
        QDir(m_bundle.path()).removeRecursively();
        // removeRecursively() takes the directory itself as well, so it is made again before the
        // bundle goes in.
        QVERIFY(QDir().mkpath(m_bundle.path()));
        QString problem;
        QVERIFY2(linkTree(QStringLiteral(TARVELA_BUNDLE_DIR "/assets"), m_bundle.filePath(u"assets"_s), &problem),
                 qPrintable(problem));
    }

    // Runs after a failed test too. Delivering the deferred deletions here keeps one test's
    // objects from dying in the middle of the next.
    void cleanup()
    {
        m_engine.reset();
        m_window = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A teacher's path through one page: import a scan, take the word
    // proposals (keyboard and mouse), label one and let Studio speak it,
    // give the others the pieces of a reading, undo and redo, preview it
    // in the application's viewer, save, and the application reads it.
    void scanToSavedPage()
    {
        start(u"en"_s);
        QVERIFY(document()->property("isOpen").toBool());
        const int rows = outlineCount();
        const int row = importedPage();
        QVERIFY2(row > 0, qPrintable(message()));
        QCOMPARE(outlineCount(), rows + 1);
        // importedPage() waits for one proposal or more; here all three words must be there.
        QTRY_COMPARE(proposals()->property("count").toInt(), 3);

        // The keyboard: the page takes the first proposal, the arrow the next.
        QQuickItem *area = item(u"pageArea"_s);
        area->forceActiveFocus();
        QVERIFY(area->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(hotspots()->property("count").toInt(), 1);
        // Taken, the page offers the next proposal; the arrows go round.
        QAccessibleInterface *page = QAccessible::queryAccessibleInterface(area);
        // Read through the accessibility interface: the name is what a screen reader says, and it
        // shows which proposal is current.
        QCOMPARE(page->text(QAccessible::Name), u"Take proposal 2 / 3"_s);
        QTest::keyClick(m_window, Qt::Key_Right);
        QCOMPARE(page->text(QAccessible::Name), u"Take proposal 3 / 3"_s);
        QTest::keyClick(m_window, Qt::Key_Right);
        QCOMPARE(page->text(QAccessible::Name), u"Take proposal 2 / 3"_s); // the first is taken
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(hotspots()->property("count").toInt(), 2);
        // The mouse: a click on the last proposal's ink.
        const QModelIndex last = qobject_cast<QAbstractItemModel *>(proposals())->index(2, 0);
        // The rectangle is in page coordinates, which for this imported page are also the pixels
        // of its image.
        const QRect rect = last.data(Qt::UserRole + 2).toRectF().toRect();
        const QImage pageImage(editor()->property("imageUrl").toUrl().toLocalFile());
        QPoint ink;
        // Looks from the middle row down for a pixel dark enough to be ink. The words are printed
        // at about 25 and the table is 90, so a limit of 60 parts them. The middle of the
        // rectangle might be bare paper, where a click need not hit the outline.
        for (int y = rect.center().y(); y < rect.bottom() && ink.isNull(); ++y) {
            for (int x = rect.left(); x < rect.right() && ink.isNull(); ++x) {
                if (qGray(pageImage.pixel(x, y)) < 60)
                    ink = {x, y};
            }
        }
        QVERIFY(!ink.isNull());
        // The page item's own coordinates are page units, so mapToScene() takes in its scale and
        // position. The half added aims at the middle of the pixel.
        QQuickItem *pageItem = area->childItems().first();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, pageItem->mapToScene(QPointF(ink) + QPointF(0.5, 0.5)).toPoint());
        QTRY_COMPARE(hotspots()->property("count").toInt(), 3);
        // Right to left: the first hotspot stands right of the second.
        auto *model = qobject_cast<QAbstractItemModel *>(hotspots());
        QVERIFY(model->index(0, 0).data(Qt::UserRole + 5).toRectF().x()
                > model->index(1, 0).data(Qt::UserRole + 5).toRectF().x());

        // Dragged with the mouse, a hotspot moves by as much on the page.
        {
            const QRectF before = model->index(2, 0).data(Qt::UserRole + 5).toRectF();
            const QPoint grab = pageItem->mapToScene(QPointF(ink) + QPointF(0.5, 0.5)).toPoint();
            // Six moves of (5,2) end at the release point, (30,12), and let the drag pass the
            // distance below which a press is still a click.
            QTest::mousePress(m_window, Qt::LeftButton, {}, grab);
            for (int step = 1; step <= 6; ++step)
                QTest::mouseMove(m_window, grab + QPoint(step * 5, step * 2));
            QTest::mouseRelease(m_window, Qt::LeftButton, {}, grab + QPoint(30, 12));
            // Window pixels become page units by dividing by the scale: at 0.5, a drag of 30 moves
            // the hotspot 60.
            const double scale = pageItem->scale();
            const QRectF moved = model->index(2, 0).data(Qt::UserRole + 5).toRectF();
            QVERIFY2(qAbs(moved.x() - before.x() - 30 / scale) < 1 && qAbs(moved.y() - before.y() - 12 / scale) < 1,
                     qPrintable(u"moved by %1, %2"_s.arg(moved.x() - before.x()).arg(moved.y() - before.y())));
            QCOMPARE(editor()->property("selected").toInt(), 2);
            // One undo puts it back at the start, so the six moves count as a single step.
            QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(model->index(2, 0).data(Qt::UserRole + 5).toRectF(), before);
        }

        // In the hotspot list, Ctrl with an arrow moves the chosen hotspot.
        editor()->setProperty("selected", 2);
        const QRectF before = model->index(2, 0).data(Qt::UserRole + 5).toRectF();
        item(u"hotspotList"_s)->forceActiveFocus();
        // Two steps: 2 units right for Ctrl alone and 10 down with Shift added, each undone by its
        // own Ctrl+Z.
        QTest::keyClick(m_window, Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(model->index(2, 0).data(Qt::UserRole + 5).toRectF(), before.translated(2, 10));
        QCOMPARE(editor()->property("selected").toInt(), 2);
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(model->index(2, 0).data(Qt::UserRole + 5).toRectF(), before);

        // Label the first and have it spoken.
        editor()->setProperty("selected", 0);
        QQuickItem *label = item(u"labelField"_s);
        QVERIFY(label && label->isVisible());
        label->forceActiveFocus();
        // Sent as text with an unknown key, since the field needs the letter and not the key that
        // made it.
        for (const QChar letter : u"باب"_s)
            QTest::sendKeyEvent(QTest::Click, m_window, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(model->index(0, 0).data(Qt::UserRole + 1).toString(), u"باب"_s);
        click(item(u"speakLabel"_s));
        // The sound may come some time after the click, hence the wait for a recording on the
        // hotspot.
        QTRY_VERIFY(!model->index(0, 0).data(Qt::UserRole + 2).toString().isEmpty());

        // A label read from the ink is offered, never given unasked.
        if (editor()->property("canSuggest").toBool()) {
            editor()->setProperty("selected", 1);
            click(item(u"suggest"_s));
            QCOMPARE(editor()->property("suggestion").toString(), u"بيت"_s);
            QTRY_VERIFY(item(u"useSuggestion"_s)->isVisible());
            // The suggestion sits in the editor until it is accepted, so the hotspot's label is
            // still empty.
            QCOMPARE(model->index(1, 0).data(Qt::UserRole + 1).toString(), QString());
        }

        // The reading: three pieces to the three hotspots, in order.
        QVERIFY(QMetaObject::invokeMethod(editor(), "importReading",
                                          Q_ARG(QUrl, QUrl::fromLocalFile(m_files.filePath(u"reading.wav"_s)))));
        QTRY_COMPARE(editor()->property("reading").value<QObject *>()->property("count").toInt(), 2);
        click(item(u"applyReading"_s));
        QStringList recordings;
        for (int i = 0; i < 3; ++i)
            recordings << model->index(i, 0).data(Qt::UserRole + 2).toString();
        // removeDuplicates() gives the number it removed, so 0 means three different files.
        QCOMPARE(recordings.removeDuplicates(), 0);
        QVERIFY(!recordings.contains(QString()));

        // Undo takes the reading back; redo gives it again.
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        // The third hotspot had no recording before the reading, so empty is what undo must give
        // back. The first already had a spoken one.
        QCOMPARE(model->index(2, 0).data(Qt::UserRole + 2).toString(), QString());
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(model->index(2, 0).data(Qt::UserRole + 2).toString(), recordings[2]);

        // The preview is the application's own viewer on this page.
        click(item(u"preview"_s));
        QTRY_VERIFY(item(u"previewViewer"_s));
        QQuickItem *viewer = item(u"previewViewer"_s);
        QTRY_VERIFY(viewer->isVisible());
        const QVariant shown = viewer->property("page");
        // The type is checked first because value() would quietly give an empty page for another
        // type.
        QCOMPARE(shown.metaType(), QMetaType::fromType<LessonPage>());
        QCOMPARE(shown.value<LessonPage>().soundHotspots.size(), 3);
        click(item(u"preview"_s));

        // Saved, the application reads the page back as it was made.
        QTest::keyClick(m_window, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!document()->property("modified").toBool());
        QCOMPARE(checkBundle(m_bundle.path()), QString());
        AssetBundle bundle(m_bundle.path());
        const Catalog catalog = Catalog::load(bundle);
        // A reference into catalog, which therefore has to be a named object that lives to the end
        // of the test. The imported page is the lesson's last.
        const LessonPage &saved = catalog.sections()[0].lessons[0].pages.last();
        QCOMPARE(saved.soundHotspots.size(), 3);
        QCOMPARE(saved.soundHotspots[0].label, std::optional<QString>(u"باب"_s));
        // A hotspot without a label is saved with none at all, not with an empty one.
        QCOMPARE(saved.soundHotspots[1].label, std::optional<QString>());
        for (const SoundHotspot &hotspot : saved.soundHotspots) {
            QVERIFY(hotspot.hitPaths && !hotspot.hitPaths->isEmpty());
            QCOMPARE(hotspot.hitPaths->first().fillRule(), HitPath::FillRule::NonZero);
            // A path that does not resolve becomes an empty name with size 0, so missing and empty
            // files fail alike.
            QVERIFY(QFileInfo(bundle.resolve(hotspot.audio).value_or(QString())).size() > 0);
        }
        QCOMPARE(recordings[2], saved.soundHotspots[2].audio);

        if (editor()->property("canSuggest").toBool()) {
            // Accepting waits until after the save, since the saved page was expected to have no
            // label here.
            editor()->setProperty("selected", 1);
            click(item(u"suggest"_s));
            QTRY_VERIFY(item(u"useSuggestion"_s)->isVisible());
            click(item(u"useSuggestion"_s));
            QCOMPARE(model->index(1, 0).data(Qt::UserRole + 1).toString(), u"بيت"_s);
        }
    }

    // A page the page generator made has three image pixels a page unit:
    // the editor works in the page's units, so the ink's proposals lie on
    // the hotspots the page already has.
    void pagesKeepTheirUnits()
    {
        start(u"en"_s);
        AssetBundle bundle(m_bundle.path());
        // A copy, not a reference, so the page stays when the loaded catalogue, a temporary, ends
        // with this line.
        const LessonPage demo = Catalog::load(bundle).sections()[0].lessons[0].pages[0];
        // The test proves nothing unless image pixels and page units differ.
        QVERIFY(QImage(bundle.resolve(demo.image).value()).width() > demo.width * 2);
        item(u"outlineList"_s)->setProperty("currentIndex", 2);
        QTRY_VERIFY(editor()->property("hasPage").toBool());
        QCOMPARE(editor()->property("pageSize").toSizeF(), QSizeF(demo.width, demo.height));
        editor()->setProperty("grain", 0);
        QTRY_VERIFY_WITH_TIMEOUT(!editor()->property("tracing").toBool() && proposals()->property("count").toInt() > 0, 20000);
        // The page as it came, hotspots and their ids kept.
        const LessonPage shown = editor()->property("previewPage").value<LessonPage>();
        QCOMPARE(shown.soundHotspots.size(), demo.soundHotspots.size());
        for (int i = 0; i < demo.soundHotspots.size(); ++i) {
            QCOMPARE(shown.soundHotspots[i].id, demo.soundHotspots[i].id);
            QCOMPARE(QRectF(shown.soundHotspots[i].x, shown.soundHotspots[i].y, shown.soundHotspots[i].width,
                            shown.soundHotspots[i].height),
                     QRectF(demo.soundHotspots[i].x, demo.soundHotspots[i].y, demo.soundHotspots[i].width,
                            demo.soundHotspots[i].height));
        }
        // The link's "when tapped" names the page it goes to.
        auto *targets = qobject_cast<QAbstractItemModel *>(editor()->property("targets").value<QObject *>());
        QCOMPARE(targets->rowCount(), 2); // its recording, or the lesson's other page
        QCOMPARE(targets->index(0, 0).data(Qt::UserRole + 1).toString(), QString());
        QCOMPARE(targets->index(1, 0).data(Qt::UserRole + 1).toString(), demo.navigationHotspots[0].targetPageId);
        // Links follow the sounds in the editor's list, so the first link has the number of sounds
        // as its index.
        editor()->setProperty("selected", int(demo.soundHotspots.size()));
        QCOMPARE(editor()->property("selectedTarget").toString(), demo.navigationHotspots[0].targetPageId);
        QTRY_COMPARE(item(u"action"_s)->property("currentIndex").toInt(), 1);
        QCOMPARE(shown.navigationHotspots.size(), demo.navigationHotspots.size());
        for (int i = 0; i < demo.navigationHotspots.size(); ++i)
            QCOMPARE(shown.navigationHotspots[i].hitPaths, demo.navigationHotspots[i].hitPaths);
        auto *found = qobject_cast<QAbstractItemModel *>(proposals());
        // The page's own letters and link are already hotspots: their proposals are taken.
        int taken = 0;
        for (int row = 0; row < found->rowCount(); ++row)
            taken += found->index(row, 0).data(Qt::UserRole + 3).toBool() ? 1 : 0;
        // Every hotspot of the page accounts for one taken proposal, links included.
        QCOMPARE(taken, int(demo.soundHotspots.size() + demo.navigationHotspots.size()));
        for (const SoundHotspot &hotspot : demo.soundHotspots) {
            // Both rectangles are in page units. At three pixels a unit, a proposal left in pixels
            // with its middle at (300,90) instead of (100,30) would miss the hotspot.
            const QRectF area(hotspot.x, hotspot.y, hotspot.width, hotspot.height);
            bool matched = false;
            for (int row = 0; row < found->rowCount() && !matched; ++row)
                matched = area.contains(found->index(row, 0).data(Qt::UserRole + 2).toRectF().center());
            QVERIFY2(matched, qPrintable(hotspot.id));
        }
    }

    // Input Studio cannot use: said plainly, and nothing changes.
    void badInputChangesNothing_data()
    {
        // The second column picks the path: pages go through the document's import, recordings
        // through the editor on a page that already has a hotspot.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("recording");
        QTest::newRow("not an image") << u"notes.png"_s << false;
        QTest::newRow("a PDF with no pages") << u"empty.pdf"_s << false;
        QTest::newRow("an empty page") << u"blank.png"_s << false;
        QTest::newRow("a recording that is not audio") << u"notes.ogg"_s << true;
    }
    void badInputChangesNothing()
    {
        QFETCH(QString, file);
        QFETCH(bool, recording);
        start(u"en"_s);
        const QUrl url = QUrl::fromLocalFile(m_files.filePath(file));
        if (!recording) {
            const int rows = outlineCount();
            QCOMPARE(importInto(1, file), -1);
            QCOMPARE(outlineCount(), rows);
            QVERIFY(!document()->property("modified").toBool());
        } else {
            QVERIFY(importedPage() > 0);
            QVERIFY(QMetaObject::invokeMethod(editor(), "takeProposal", Q_ARG(int, 0)));
            // Counts the hotspots, one so far, for the comparison after both calls.
            const int stepsToUndo = qobject_cast<QAbstractItemModel *>(hotspots())->rowCount();
            // Starts as true so that a call which never happened fails the test; read below does
            // the same.
            bool chosen = true;
            QMetaObject::invokeMethod(editor(), "chooseRecording", Q_RETURN_ARG(bool, chosen), Q_ARG(int, 0), Q_ARG(QUrl, url));
            QVERIFY(!chosen);
            QCOMPARE(qobject_cast<QAbstractItemModel *>(hotspots())->index(0, 0).data(Qt::UserRole + 2).toString(), QString());
            bool read = true;
            QMetaObject::invokeMethod(editor(), "importReading", Q_RETURN_ARG(bool, read), Q_ARG(QUrl, url));
            QVERIFY(!read);
            QVERIFY(!editor()->property("reading").value<QObject *>()->property("hasReading").toBool());
            QCOMPARE(qobject_cast<QAbstractItemModel *>(hotspots())->rowCount(), stepsToUndo);
        }
        QVERIFY2(!message().isEmpty(), "a message");
        QTRY_VERIFY(item(u"message"_s)->property("text").toString().contains(message()));
    }

    // Pages of a PDF, all or a range; a blank page is left out and named.
    void pdfPages_data()
    {
        // Page 2 of the book is blank, so "2-3" adds one page and names the other, while "3" never
        // meets it. The last three rows ask for ranges that cannot be used and add nothing.
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("namesPageTwo");
        QTest::newRow("all") << QString() << 2 << true;
        QTest::newRow("the last") << u"3"_s << 1 << false;
        QTest::newRow("a range") << u"2-3"_s << 1 << true;
        QTest::newRow("backwards") << u"3-1"_s << 0 << false;
        QTest::newRow("past the end") << u"4-5"_s << 0 << false;
        QTest::newRow("not a number") << u"two"_s << 0 << false;
    }
    void pdfPages()
    {
        QFETCH(QString, pages);
        QFETCH(int, added);
        QFETCH(bool, namesPageTwo);
        start(u"en"_s);
        const int rows = outlineCount();
        const int row = importInto(1, u"book.pdf"_s, pages, 150);
        QCOMPARE(outlineCount(), rows + added);
        QCOMPARE(row >= 0, added > 0);
        if (added == 0)
            QVERIFY2(message().startsWith(u"Could not import"_s), qPrintable(message()));
        QCOMPARE(message().contains(u"Empty pages left out: 2"_s), namesPageTwo);
    }

    // Where the ink is not the target, the teacher draws the outline: each
    // click a corner, then finish; it is one hotspot, one step to undo.
    void drawFreeOutline()
    {
        start(u"en"_s);
        QVERIFY(importedPage() > 0);
        QQuickItem *pageItem = item(u"pageArea"_s)->childItems().first();
        click(item(u"draw"_s));
        // They span x 20 to 120 and y 20 to 90, the 100 by 70 looked for below.
        const QList<QPointF> corners{{20, 20}, {120, 25}, {110, 90}, {25, 80}};
        for (const QPointF corner : corners) {
            QTest::mouseClick(m_window, Qt::LeftButton, {}, pageItem->mapToScene(corner).toPoint());
        }
        click(item(u"draw"_s)); // now "Finish the outline"
        auto *model = qobject_cast<QAbstractItemModel *>(hotspots());
        QCOMPARE(model->rowCount(), 1);
        const QRectF drawn = model->index(0, 0).data(Qt::UserRole + 5).toRectF();
        // Clicks land on whole window pixels, so the outline may fall short by a little; two page
        // units are allowed on each side.
        QVERIFY2(drawn.adjusted(-2, -2, 2, 2).contains(QRectF(20, 20, 100, 70)), qPrintable(u"%1 %2 %3 %4"_s.arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
        QCOMPARE(editor()->property("selected").toInt(), 0);
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(model->rowCount(), 0);
    }

    // While pages are being prepared for this bundle, another does not
    // open: they would join the wrong one.
    void noOtherBundleWhileImporting()
    {
        start(u"en"_s);
        QSignalSpy imported(document(), SIGNAL(pagesImported(int)));
        bool started = false;
        QMetaObject::invokeMethod(document(), "importPages", Q_RETURN_ARG(bool, started), Q_ARG(int, 1),
                                  Q_ARG(QUrl, QUrl::fromLocalFile(m_files.filePath(u"book.pdf"_s))), Q_ARG(int, 150),
                                  Q_ARG(QString, QString()));
        QVERIFY(started);
        QVERIFY(document()->property("importing").toBool());
        QTemporaryDir other;
        bool opened = true;
        QMetaObject::invokeMethod(document(), "open", Q_RETURN_ARG(bool, opened), Q_ARG(QUrl, QUrl::fromLocalFile(other.path())));
        QVERIFY(!opened);
        QCOMPARE(document()->property("root").toString(), QFileInfo(m_bundle.path()).absoluteFilePath());
        // The refused opening must not disturb the running import: it still ends with one signal
        // and a new row.
        QTRY_VERIFY_WITH_TIMEOUT(!document()->property("importing").toBool(), 30000);
        QCOMPARE(imported.size(), 1);
        QVERIFY(imported.first().first().toInt() > 0);
    }

    // A page without a recording for every sound is not saved: the
    // teacher is told which hotspot lacks one.
    void hotspotWithoutRecordingIsNamed()
    {
        start(u"fr"_s);
        QVERIFY(importedPage() > 0);
        // One hotspot taken and given no recording, which is enough to stop the save.
        QVERIFY(QMetaObject::invokeMethod(editor(), "takeProposal", Q_ARG(int, 0)));
        const QByteArray before = [&] {
            QFile catalog(m_bundle.filePath(u"assets/catalog.json"_s));
            return catalog.open(QIODevice::ReadOnly) ? catalog.readAll() : QByteArray();
        }();
        bool saved = true;
        QMetaObject::invokeMethod(document(), "save", Q_RETURN_ARG(bool, saved));
        QVERIFY(!saved);
        // Messages count hotspots from 1 and are in the language the window was started in.
        QVERIFY2(message().contains(u"La zone 1"_s), qPrintable(message()));
        QFile catalog(m_bundle.filePath(u"assets/catalog.json"_s));
        QVERIFY(catalog.open(QIODevice::ReadOnly));
        // Compared byte for byte, so even a save that rewrote the same content in another form
        // would show.
        QCOMPARE(catalog.readAll(), before);
    }

    // Closing with unsaved changes asks first: keep editing keeps the
    // window, saving saves and closes, discarding closes without saving.
    void closingAsksAboutUnsavedChanges_data()
    {
        // The answer is the object name of the dialog's button.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("keep editing") << u"keepEditing"_s << false << false;
        QTest::newRow("save") << u"saveAndGoOn"_s << true << true;
        QTest::newRow("discard") << u"discard"_s << true << false;
    }
    void closingAsksAboutUnsavedChanges()
    {
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        start(u"en"_s);
        AssetBundle before(m_bundle.path());
        const qsizetype sections = Catalog::load(before).sections().size();
        int row = -1;
        // A new section is the change: it marks the document as modified and, once saved, shows as
        // one more section on disk.
        QMetaObject::invokeMethod(document(), "addSection", Q_RETURN_ARG(int, row));
        QVERIFY(row >= 0);
        QVERIFY(document()->property("modified").toBool());
        m_window->close();
        QObject *dialog = m_window->findChild<QObject *>(u"unsavedDialog"_s);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The window must outlast close() while the question is open.
        QVERIFY(m_window->isVisible());
        click(item(answer));
        QTRY_COMPARE(m_window->isVisible(), !closed);
        AssetBundle after(m_bundle.path());
        QCOMPARE(Catalog::load(after).sections().size(), sections + (saved ? 1 : 0));
        // Modified stays set just when editing goes on; discarding clears it although nothing was
        // written.
        QCOMPARE(document()->property("modified").toBool(), !closed);
    }

    // In each language, wide and narrow: the interface speaks it, Arabic
    // lays out from the right, and every control shows whole inside the
    // window with a name a screen reader can say.
    void languagesAndWidths_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("save");
        // The code stays a plain C string because addRow() formats it with %s.
        for (const auto &[language, save] : {std::pair{"ar", u"حفظ"_s}, {"fr", u"Enregistrer"_s}, {"en", u"Save"_s}}) {
            QTest::addRow("%s-1280", language) << QString::fromLatin1(language) << 1280 << save;
            QTest::addRow("%s-400", language) << QString::fromLatin1(language) << 400 << save;
        }
    }
    void languagesAndWidths()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        QFETCH(QString, save);
        start(language, width);
        QTRY_COMPARE(m_window->width(), width);
        QVERIFY(importedPage() > 0);
        QQuickItem *saveButton = item(u"save"_s);
        QCOMPARE(saveButton->property("text").toString(), save);
        QQuickItem *outline = item(u"outline"_s);
        QQuickItem *tabs = item(u"tabs"_s);
        // The two widths tried, 400 and 1280, lie on either side of where the tabs give way to
        // panes side by side.
        if (width > 1000) {
            QVERIFY(!tabs->isVisible());
            QQuickItem *hotspotPane = item(u"hotspotPane"_s);
            // Scene positions show the side a pane is really on: the outline stands left of the
            // hotspots, and right of them in Arabic.
            const bool outlineFirst = outline->mapToScene({}).x() < hotspotPane->mapToScene({}).x();
            QCOMPARE(outlineFirst, language != u"ar");
        } else {
            QVERIFY(tabs->isVisible());
            QVERIFY(item(u"canvas"_s)->isVisible()); // a page chosen brings its tab
            QVERIFY(!outline->isVisible());
        }
        // Each tab of a narrow window in turn; a wide one shows all at once.
        for (int tab = 0; tab < (width > 1000 ? 1 : 3); ++tab) {
            tabs->setProperty("currentIndex", tab);
            // A wide window gets a single pass, named tab 0, and is expected to show the canvas.
            const QString shown = QStringList{u"outline"_s, u"canvas"_s, u"hotspotPane"_s}[width > 1000 ? 1 : tab];
            QTRY_VERIFY(item(shown)->isVisible());
            verifyControlsShowWhole(u"tab %1"_s.arg(tab));
            // For people to look at: in the build tree.
            QDir().mkpath(u"studio-screenshots"_s);
            // The result is not checked, so a picture that can't be written fails no test.
            m_window->grabWindow().save(u"studio-screenshots/%1-%2-%3.png"_s.arg(language).arg(width).arg(tab));
        }
    }
};

// Written by hand because the fonts and the style have to be in place before a test loads any QML;
// the style cannot change once Controls are loaded.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // As the program has it.
    AppFonts::install(QStringLiteral(TARVELA_BUNDLE_DIR));
    QQuickStyle::setStyle(u"Material"_s);
    TestStudio test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_studio.moc"
