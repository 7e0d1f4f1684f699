/*
 * Plays through sessions with the application window: first start, stored and switched language,
 * failed startup and retry, video and sound in a lesson, and the Escape key. Most tests make a
 * temporary settings folder, prepare it or a bundle where needed, start an AppRunner on them, then
 * wait with the QTRY macros until named items or properties reach the expected state. Preparation
 * has to come before the AppRunner, since its constructor loads the window. The folders are
 * declared before the runner, so they are removed only after the window is gone. One test starts
 * the executable as a separate process instead.
 */
#include "apprunner.h"
#include "progress/learningprogress.h"
#include "media/mediaengine.h"
#include "app/qmlplugins.h"
#include "app/startup/tarvelaappstate.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QtTest>

using namespace Qt::StringLiterals;

// The real application window, driven by objectName, on the demo bundle or
// on broken copies of it, each run with its own settings folder.
class TestEndToEnd : public QObject
{
    Q_OBJECT

    QString demoBundle() const { return qEnvironmentVariable("TARVELA_BUNDLE"); }

    // A bundle whose catalog is the given text; null text leaves it out.
    QString bundleWithCatalog(QTemporaryDir &dir, const QByteArray &catalog)
    {
        QDir(dir.path()).mkpath(u"assets"_s);
        // A null array means no file at all, while an empty but non-null one would still write a
        // catalog of zero bytes.
        if (!catalog.isNull()) {
            QFile file(dir.filePath(u"assets/catalog.json"_s));
            // On failure QVERIFY returns without a value, which a function returning QString
            // cannot do, so it sits in a lambda of its own. The failure is recorded, but only the
            // lambda is left and the helper goes on.
            [&] { QVERIFY(file.open(QIODevice::WriteOnly)); }();
            file.write(catalog);
        }
        return dir.path();
    }

    // Writes the record where an application started with this configHome looks for it, so it has
    // to run before the AppRunner is made. sync() puts it on disk at once.
    void storeRecord(const QString &configHome, const QByteArray &record)
    {
        QSettings settings(configHome + u"/Tarvela/Tarvela.ini"_s, QSettings::IniFormat);
        settings.setValue(LearningProgress::recordKey, QString::fromUtf8(record));
        settings.sync();
    }

    // The half of the window where the visible item of that name starts;
    // "missing" when there is none, so that no side check passes by default.
    QString sideOf(AppRunner &app, const QString &name)
    {
        QQuickItem *item = app.findVisible(name);
        if (!item || !app.window())
            return u"missing"_s;
        // The item's left edge decides: in a window 1000 wide, an item starting at 700 is on the
        // right, and one starting at exactly 500 still counts as left.
        return item->mapToScene(QPointF(0, 0)).x() > app.window()->width() / 2 ? u"right"_s : u"left"_s;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(demoBundle() + u"/assets/catalog.json"_s), "TARVELA_BUNDLE must name the built bundle");
        QVERIFY(MediaEngine::initialize().isEmpty());
    }

    void startsArabicOnTheDemoCurriculum()
    {
        QTemporaryDir config;
        AppRunner app(demoBundle(), config.path());
        QVERIFY(app.window());
        QCOMPARE(app.window()->title(), u"Tarvela | تارفيلا"_s);
        // Both phases are still queued; a load this quick never needs the
        // loading screen (tst_windowshowing covers a long one).
        QVERIFY(!app.find(u"loading-screen"_s));
        QTRY_VERIFY(app.findVisible(u"learning-home"_s));
        QCOMPARE(app.status(), u"Ready"_s);
        QVERIFY(!app.find(u"loading-screen"_s));
        QQuickItem *homeTitle = app.findVisible(u"home-title"_s);
        QVERIFY2(homeTitle, "home-title");
        QCOMPARE(homeTitle->property("text").toString(), u"المنهج"_s);
        // Arabic runs from right to left, so the navigation is expected on the right. The check is
        // retried, which gives the layout time to settle.
        QTRY_COMPARE(sideOf(app, u"desktop-navigation"_s), u"right"_s);
        // Nothing is written until the learner does something.
        QVERIFY(!QFile::exists(config.path() + u"/Tarvela/Tarvela.ini"_s));
    }

    void storedFrenchShowsTheHomeInFrench()
    {
        QTemporaryDir config;
        // The stored language has to win over the Arabic of a first start. French runs from left
        // to right, so the navigation is expected on the left below.
        storeRecord(config.path(), R"({"language":"fr","lastLessonId":null,"completed":[],"favorites":[],"quizResults":{}})");
        AppRunner app(demoBundle(), config.path());
        QTRY_VERIFY(app.findVisible(u"learning-home"_s));
        QQuickItem *homeTitle = app.findVisible(u"home-title"_s);
        QVERIFY2(homeTitle, "home-title");
        QCOMPARE(homeTitle->property("text").toString(), u"Apprendre"_s);
        QTRY_COMPARE(sideOf(app, u"desktop-navigation"_s), u"left"_s);
    }

    // Changes the language while a lesson is open and expects the screen to follow without being
    // left: the back button moves from right to left and the title takes another text.
    void languageSwitchRemirrorsAnOpenLessonScreen()
    {
        QTemporaryDir config;
        AppRunner app(demoBundle(), config.path());
        QTRY_VERIFY(app.findVisible(u"continue-lesson"_s));
        QQuickItem *continueLesson = app.findVisible(u"continue-lesson"_s);
        QVERIFY2(continueLesson, "continue-lesson");
        app.click(continueLesson);
        QTRY_VERIFY(app.findVisible(u"lesson-screen"_s));
        // A QPointer turns null when its item is deleted, so the retried conditions below would
        // fail instead of reading a dead item.
        const QPointer<QQuickItem> navigator = app.find(u"navigator"_s);
        QVERIFY2(navigator, "navigator");
        // A page still in transition could give a passing position, so the move has to end before
        // sides are compared.
        QTRY_VERIFY(navigator && !navigator->property("busy").toBool());
        QTRY_COMPARE(sideOf(app, u"lesson-back"_s), u"right"_s);
        QQuickItem *lessonTitle = app.findVisible(u"lesson-title"_s);
        QVERIFY2(lessonTitle, "lesson-title");
        const QString arabicTitle = lessonTitle->property("text").toString();

        QObject *progress = app.progress();
        QVERIFY2(progress, "progress");
        QVERIFY(QMetaObject::invokeMethod(progress, "setLanguage", Q_ARG(QString, u"en"_s)));
        QTRY_COMPARE(sideOf(app, u"lesson-back"_s), u"left"_s);
        QVERIFY(app.findVisible(u"lesson-screen"_s));
        // Looked up again, so that the check holds whether the label was kept or built anew for
        // the new language.
        lessonTitle = app.findVisible(u"lesson-title"_s);
        QVERIFY2(lessonTitle, "lesson-title");
        const QString englishTitle = lessonTitle->property("text").toString();
        QVERIFY(englishTitle != arabicTitle);
        QVERIFY(!englishTitle.isEmpty());

        // Back on the home, which kept its state and is now English too.
        QTRY_VERIFY(navigator && !navigator->property("busy").toBool());
        QQuickItem *lessonBack = app.findVisible(u"lesson-back"_s);
        QVERIFY2(lessonBack, "lesson-back");
        app.click(lessonBack);
        // Both conditions are needed, because the home and the lesson can be visible together
        // during the transition.
        QTRY_VERIFY(app.findVisible(u"learning-home"_s) && !app.findVisible(u"lesson-screen"_s));
        QQuickItem *homeTitle = app.findVisible(u"home-title"_s);
        QVERIFY2(homeTitle, "home-title");
        QCOMPARE(homeTitle->property("text").toString(), u"Learn"_s);
        QVERIFY(progress->property("lastLessonId").toString().size() > 0);
    }

    void catalogFailureShowsErrorScreenAndRepeatsOnRetry_data()
    {
        QTest::addColumn<QByteArray>("catalog");
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("{\"sections\": [");
        QTest::newRow("top level array") << QByteArray("[]");
        // Well-formed JSON, but width is the string "800" where the height beside it is a number.
        QTest::newRow("wrong member type") << QByteArray(R"({"sections":[{"id":"s","lessons":[{"id":"l","pages":[{"id":"p","width":"800","height":1,"image":"x"}]}]}]})");
        QTest::newRow("bad outline") << QByteArray(R"({"sections":[{"id":"s","lessons":[{"id":"l","pages":[{"id":"p","width":1,"height":1,"image":"x","hotspots":[{"x":0,"y":0,"width":1,"height":1,"audio":"a","hitPaths":[{"commands":[["L",1,2]]}]}]}]}]}]})");
    }
    void catalogFailureShowsErrorScreenAndRepeatsOnRetry()
    {
        QFETCH(QByteArray, catalog);
        QTemporaryDir bundle;
        QTemporaryDir config;
        // Created before the window, so that lines printed while it starts are caught.
        StartupLines lines;
        AppRunner app(bundleWithCatalog(bundle, catalog), config.path());
        QTRY_VERIFY(app.findVisible(u"error-screen"_s));
        QCOMPARE(app.status(), u"Failed"_s);
        // One failure gives one entry, though the entry spans several lines of text: the trace
        // belongs to it, as the check for a line break below shows.
        QCOMPARE(lines.lines().size(), 1);
        QVERIFY(lines.lines().first().startsWith(u"[Tarvela startup] catalog failed: "_s));
        QVERIFY2(lines.lines().first().contains(u'\n'), "the trace follows on the next line");
        QQuickItem *errorTitle = app.findVisible(u"empty-state-title"_s);
        QVERIFY2(errorTitle, "empty-state-title");
        QCOMPARE(errorTitle->property("text").toString(), u"تعذّر تحميل الدروس"_s);
        QQuickItem *retryButton = app.findVisible(u"retry-button"_s);
        QVERIFY2(retryButton, "retry-button");
        QCOMPARE(retryButton->property("text").toString(), u"أعد المحاولة"_s);

        // Remembers this very item. The comparison after each retry passes only if the screen was
        // kept, not if another of the same name took its place.
        QPointer<QQuickItem> errorScreen = app.findVisible(u"error-screen"_s);
        QVERIFY2(errorScreen, "error-screen");
        QStringList statuses;
        auto *state = qobject_cast<TarvelaAppState *>(app.appState());
        QVERIFY(state);
        // The lambda runs directly inside the signal, so app.status() gives the status just
        // entered. Polling could miss Retrying, which may last only a moment.
        const QMetaObject::Connection watch = QObject::connect(state, &TarvelaAppState::statusChanged, [&] {
            statuses.append(app.status());
            // The error screen never gives way while a retry runs.
            QVERIFY(errorScreen && errorScreen->isVisible());
            QVERIFY(!app.find(u"loading-screen"_s));
        });
        // The second round shows that a failed retry leaves the button usable and that each
        // failure prints its own line.
        for (int retry = 0; retry < 2; ++retry) {
            lines.clear();
            statuses.clear();
            retryButton = app.findVisible(u"retry-button"_s);
            QVERIFY2(retryButton, "retry-button");
            app.click(retryButton);
            // The whole sequence is compared, so a retry that jumps to Failed without passing
            // through Retrying is not accepted.
            QTRY_COMPARE(statuses, (QStringList{u"Retrying"_s, u"Failed"_s}));
            QCOMPARE(app.findVisible(u"error-screen"_s), errorScreen.data());
            QCOMPARE(lines.lines().size(), 1);
            QVERIFY(lines.lines().first().startsWith(u"[Tarvela startup] catalog failed: "_s));
        }
        // The lambda refers to local variables, and app is destroyed after statuses and
        // errorScreen. A status change during that teardown would otherwise reach variables that
        // no longer exist.
        QObject::disconnect(watch);
    }

    // The real executable, with a logging rule that silences debug output
    // (a default on some systems): the failure line still reaches the
    // console, whole.
    void startupLineIgnoresLoggingRules()
    {
        QTemporaryDir bundle;
        QTemporaryDir config;
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_LOGGING_RULES"_s, u"*.debug=false"_s);
        environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        app.setProcessEnvironment(environment);
        app.start(demoBundle() + u"/tarvela"_s, {u"--bundle"_s, bundleWithCatalog(bundle, QByteArray())});
        QVERIFY2(app.waitForStarted(), qPrintable(app.errorString()));
        QByteArray output;
        QElapsedTimer clock;
        clock.start();
        // Waits for the first frame of the trace, which follows the failure line, but for about 60
        // seconds at most. The text is accumulated because one read may end in the middle of the
        // marker.
        while (!output.contains("\n#0 ") && clock.elapsed() < 60000) {
            app.waitForReadyRead(200);
            output += app.readAllStandardError();
        }
        // The window would stay open on its error screen, so the process is ended from here. What
        // it had still written is read afterwards.
        app.kill();
        app.waitForFinished();
        output += app.readAllStandardError();
        QVERIFY2(output.contains("[Tarvela startup] catalog failed: "), output.constData());
        // Exactly one line: the catalog failure is not printed twice, and the preferences phase
        // adds no failure of its own.
        QCOMPARE(output.count("[Tarvela startup] "), 1);
    }

    void bothPhasesFailingWriteTwoLinesAndOneErrorScreen()
    {
        QTemporaryDir bundle;
        QTemporaryDir config;
        // A folder where the settings file should be cannot be opened.
        QVERIFY(QDir(config.path()).mkpath(u"Tarvela/Tarvela.ini"_s));
        StartupLines lines;
        AppRunner app(bundleWithCatalog(bundle, "nope"), config.path());
        QTRY_COMPARE(app.status(), u"Failed"_s);
        QTRY_COMPARE(lines.lines().size(), 2);
        // Joined into one text, because the order in which the two phases report is left open.
        const QString all = lines.lines().join(u'\n');
        QVERIFY(all.contains(u"[Tarvela startup] catalog failed: "_s));
        QVERIFY(all.contains(u"[Tarvela startup] preferences failed: "_s));
        QVERIFY(app.findVisible(u"error-screen"_s));
    }

    void preferencesFailureIsTriedAfreshOnRetry()
    {
        QTemporaryDir config;
        const QString iniPath = config.path() + u"/Tarvela/Tarvela.ini"_s;
        // Makes a folder named Tarvela.ini, which stops the preferences from being opened. The
        // catalog is the intact demo one, so a single line is expected.
        QVERIFY(QDir().mkpath(iniPath));
        StartupLines lines;
        AppRunner app(demoBundle(), config.path());
        QTRY_COMPARE(app.status(), u"Failed"_s);
        QCOMPARE(lines.lines().size(), 1);
        QVERIFY(lines.lines().first().startsWith(u"[Tarvela startup] preferences failed: "_s));

        // Takes the obstacle away while the error screen is up. The home can then appear only if
        // the retry opens the settings again instead of repeating the first result.
        QVERIFY(QDir(iniPath).removeRecursively());
        QQuickItem *retryButton = app.findVisible(u"retry-button"_s);
        QVERIFY2(retryButton, "retry-button");
        app.click(retryButton);
        QTRY_VERIFY(app.findVisible(u"learning-home"_s));
        QCOMPARE(app.status(), u"Ready"_s);
    }

    // A lesson used on a machine without a sound card (this one): its
    // video opened and played, a recording played, the lesson left. Nothing
    // reaches the console, neither the sound libraries' own lines on the
    // standard error nor the toolkit's messages.
    void lessonWithoutSoundCardIsQuiet()
    {
        // The message handler is a plain function pointer, so its lambda cannot capture and the
        // list has to be static. A static keeps its content between calls, hence the clear().
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { messages.append(message); });
        // Declared outside the block to outlast the capture, so that a failure is reported only
        // after the capture has ended and the previous handler is back.
        QByteArray printed;
        {
            StderrCapture capture;
            QTemporaryDir config;
            AppRunner app(demoBundle(), config.path());
            QTRY_VERIFY(app.findVisible(u"continue-lesson"_s));
            app.click(app.findVisible(u"continue-lesson"_s));
            QTRY_VERIFY(app.findVisible(u"lesson-video-view"_s));
            QObject *video = app.findVisible(u"lesson-video-view"_s)->property("viewState").value<QObject *>();
            QVERIFY(video);
            QTRY_VERIFY_WITH_TIMEOUT(!video->property("loading").toBool(), 20000);
            QCOMPARE(video->property("error").toString(), QString());
            auto *player = video->property("player").value<QObject *>();
            QVERIFY(QMetaObject::invokeMethod(player, "play"));
            // The position has to pass 0.3, so it is not enough that play() was accepted: playback
            // must advance without a sound card.
            QTRY_VERIFY_WITH_TIMEOUT(player->property("position").toDouble() > 0.3, 20000);
            QVERIFY(QMetaObject::invokeMethod(player, "togglePlay"));
            QTRY_VERIFY(player->property("paused").toBool());

            app.click(app.findVisible(u"tab-interactive"_s));
            QTRY_VERIFY(app.findVisible(u"interactive-lesson-view"_s));
            QObject *page = app.findVisible(u"interactive-lesson-view"_s)->property("viewState").value<QObject *>();
            // Gone with the lesson, and their players with them.
            const QPointer<QObject> pagePlayer = page;
            QQuickItem *letter = nullptr;
            // The names share only the prefix "hotspot-", so find(), which needs a full name, does
            // not serve here. This walk keeps the first visible match in tree order. The
            // std::function gives the lambda a name by which it can call itself.
            const std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
                if (!letter && item->objectName().startsWith(u"hotspot-"_s) && item->isVisible())
                    letter = item;
                for (QQuickItem *child : item->childItems())
                    look(child);
            };
            look(app.window()->contentItem());
            QVERIFY2(letter, "a sound hotspot on the first page");
            QVERIFY(QMetaObject::invokeMethod(letter, "tap"));
            QTRY_VERIFY_WITH_TIMEOUT(page->property("audioPlaying").toBool(), 20000);
            QCOMPARE(page->property("audioError").toString(), QString());

            app.click(app.findVisible(u"lesson-back"_s));
            QTRY_VERIFY(app.findVisible(u"learning-home"_s) && !app.findVisible(u"lesson-screen"_s));
            // The pointer turns null only when the view state is destroyed, so leaving the lesson
            // must free it, not just hide the page.
            QTRY_VERIFY(!pagePlayer);
            // Read while the window is still up, so it covers the standard error until the lesson
            // is left. The message list goes on through the window's teardown, as the handler is
            // restored after this block.
            printed = capture.bytes();
        }
        qInstallMessageHandler(previous);
        QVERIFY2(printed.isEmpty(), printed.constData());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    // In a lesson, Escape in video fullscreen leaves fullscreen only, and in a
    // listening quiz it ends the quiz only; the lesson stays.
    void escapeLeavesTheInnerStateFirst()
    {
        QTemporaryDir config;
        AppRunner app(demoBundle(), config.path());
        QTRY_VERIFY(app.findVisible(u"continue-lesson"_s));
        app.click(app.findVisible(u"continue-lesson"_s));
        QTRY_VERIFY(app.findVisible(u"lesson-video-view"_s));
        QQuickItem *view = app.findVisible(u"lesson-video-view"_s);
        QObject *video = view->property("viewState").value<QObject *>();
        QTRY_VERIFY_WITH_TIMEOUT(!video->property("loading").toBool(), 20000);
        // F on the player (the click is the unit tests').
        QVERIFY(QMetaObject::invokeMethod(app.findVisible(u"lesson-video-player"_s), "focusPlayer"));
        // The key is sent to the window, which hands it to the focused item, so the player needs
        // the focus first.
        QTest::keyClick(app.window(), Qt::Key_F);
        QTRY_VERIFY(video->property("fullscreen").toBool());
        QTest::keyClick(app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!video->property("fullscreen").toBool());
        // The lesson was not popped: still two pages deep, and no
        // transition under way.
        QObject *navigator = app.find(u"navigator"_s);
        QCOMPARE(navigator->property("depth").toInt(), 2);
        QVERIFY(!navigator->property("busy").toBool());
        QVERIFY(app.findVisible(u"lesson-screen"_s));

        app.click(app.findVisible(u"tab-interactive"_s));
        QTRY_VERIFY(app.findVisible(u"interactive-lesson-view"_s));
        QObject *page = app.findVisible(u"interactive-lesson-view"_s)->property("viewState").value<QObject *>();
        app.click(app.findVisible(u"interactive-listen-and-find"_s));
        QTRY_VERIFY(page->property("quizRunning").toBool());
        QTest::keyClick(app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!page->property("quizRunning").toBool());
        QVERIFY(app.findVisible(u"lesson-screen"_s));
        // With neither fullscreen nor a quiz active, the same key now leaves the lesson. This
        // shows that the earlier presses were used up by the inner state and that Escape does
        // reach the lesson.
        QTest::keyClick(app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!app.findVisible(u"lesson-screen"_s));
    }

    // An unreadable record does not count as a failed startup: the home still appears, and the
    // language is "ar", as on a first start.
    void damagedRecordStillStarts()
    {
        QTemporaryDir config;
        storeRecord(config.path(), "{not json");
        AppRunner app(demoBundle(), config.path());
        QTRY_VERIFY(app.findVisible(u"learning-home"_s));
        QObject *progress = app.progress();
        QVERIFY2(progress, "progress");
        QCOMPARE(progress->property("language").toString(), u"ar"_s);
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
