#include "atspiclient.h"
#include "interactive_lesson/viewertexts.h"
#include "lesson_video/videotexts.h"
#include "progress/learningprogress.h"
#include "sanitizerruntime.h"
#include "strings/appstrings.h"
#include "widgets/widgettexts.h"
#include "teststep.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Long enough for a screen to be made in a sanitizer build.
constexpr int factTimeoutMs = 30000;
// A key that moves the focus has moved it by then.
constexpr int keyTimeoutMs = 10000;

using Match = std::function<bool(const QString &role, const QString &name)>;

Match named(const QString &role, const QString &name)
{
    return [role, name](const QString &r, const QString &n) { return r == role && n == name; };
}

Match called(const QString &name)
{
    return [name](const QString &, const QString &n) { return n == name; };
}

// The lesson the journey takes, as the demo curriculum names it.
struct Lesson
{
    QString title;
    QString sectionTitle;
    QString pageTitle;
    QString firstLabel;
    QString firstRecording;
    int recordings = 0;
};

Lesson demoLesson(const QString &bundle, const QString &language)
{
    QFile file(bundle + u"/assets/catalog.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonArray sections = QJsonDocument::fromJson(file.readAll()).object().value(u"sections"_s).toArray();
    for (const QJsonValue &section : sections) {
        for (const QJsonValue &lessonValue : section[u"lessons"_s].toArray()) {
            const QJsonObject lesson = lessonValue.toObject();
            if (lesson[u"id"_s].toString() != u"letters-ba-ta-tha")
                continue;
            const QJsonObject page = lesson[u"pages"_s].toArray().first().toObject();
            const QJsonArray hotspots = page[u"hotspots"_s].toArray();
            return {lesson[u"title"_s][language].toString(), section[u"title"_s][language].toString(),
                    page[u"title"_s][language].toString(), hotspots.first()[u"label"_s].toString(),
                    QFileInfo(bundle + u'/' + hotspots.first()[u"audio"_s].toString()).canonicalFilePath(),
                    int(hotspots.size())};
        }
    }
    return {};
}

} // namespace

// The real application driven with the keyboard alone, through the keys
// the display receives, and read as a screen reader reads it: at every step
// the focused control's role and name, and what is announced. From the home
// to a lesson's page, a hotspot, a listening practice to its score, the
// progress screen showing that score, and the lesson's video played and
// paused, in the language chosen with the language picker.
class TestKeyboardJourney : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_accessibilityBus;
    std::unique_ptr<QProcess> m_app;
    std::unique_ptr<AtspiClient> m_atspi;
    QString m_language;
    QString m_openLog;

    QString bundle() const { return QFileInfo(QStringLiteral(TARVELA_EXECUTABLE)).absolutePath(); }
    QString text(const QString &key) const { return AppStrings(m_language).call(key); }
    QString viewerText(const QString &key) const { return ViewerTexts::text(m_language, key); }
    QString videoText(const QString &key) const { return VideoTexts::text(m_language, key); }

    QString describe(const std::optional<AtspiNode> &node) const
    {
        if (!node)
            return u"(nothing)"_s;
        return m_atspi->role(*node) + u" \""_s + m_atspi->name(*node) + u'"';
    }

    bool start(const QString &home)
    {
        m_app = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.insert(QString::fromLatin1(variable), home);
        environment.insert(u"XDG_RUNTIME_DIR"_s, home + u"/runtime"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
        environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
        m_openLog = home + u"/opens.log"_s;
        environment.insert(u"OPENWATCH_LOG"_s, m_openLog);
        environment.insert(u"LD_PRELOAD"_s, preloadAfterSanitizer(QStringLiteral(OPENWATCH_LIBRARY)));
        // The application's own leaks are not this test's subject.
        environment.insert(u"ASAN_OPTIONS"_s, environment.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        m_app->setProcessEnvironment(environment);
        m_app->setWorkingDirectory(home);
        m_app->setProcessChannelMode(QProcess::ForwardedChannels);
        m_app->start(QStringLiteral(TARVELA_EXECUTABLE), {});
        if (!m_app->waitForStarted())
            return false;
        m_atspi = std::make_unique<AtspiClient>();
        if (!m_atspi->isConnected())
            return false;
        QElapsedTimer timer;
        timer.start();
        while (!m_atspi->attach(m_app->processId())) {
            if (timer.elapsed() > 60000 || m_app->state() != QProcess::Running)
                return false;
            QTest::qWait(50);
        }
        return m_atspi->listenToAnnouncements();
    }

    void stop()
    {
        m_atspi.reset();
        if (!m_app)
            return;
        m_app->terminate();
        if (!m_app->waitForFinished(30000))
            m_app->kill();
        m_app.reset();
    }

    // Whether the application has opened that file, by the open watch's log.
    bool opened(const QString &path) const
    {
        QFile log(m_openLog);
        return log.open(QIODevice::ReadOnly) && log.readAll().split('\n').contains(QFile::encodeName(path));
    }

    // Until a node matches.
    std::optional<AtspiNode> waitFor(const Match &match, int timeoutMs = factTimeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            if (const auto node = m_atspi->findShown(match))
                return node;
            QTest::qWait(20);
        } while (timer.elapsed() < timeoutMs && m_app->state() == QProcess::Running);
        return std::nullopt;
    }

    bool waitGone(const Match &match)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            if (!m_atspi->findShown(match))
                return true;
            QTest::qWait(20);
        } while (timer.elapsed() < factTimeoutMs && m_app->state() == QProcess::Running);
        return false;
    }

    // Until the keyboard focus is on a node that matches.
    std::optional<AtspiNode> waitFocus(const Match &match, int timeoutMs = factTimeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            if (const auto node = m_atspi->focused(); node && match(m_atspi->role(*node), m_atspi->name(*node)))
                return node;
            QTest::qWait(20);
        } while (timer.elapsed() < timeoutMs && m_app->state() == QProcess::Running);
        return std::nullopt;
    }

    // The focus must be on that control: the role and name a screen reader says.
    void expectFocus(const QString &role, const QString &name, const char *where)
    {
        const auto node = waitFocus(named(role, name));
        QVERIFY2(node, qPrintable(u"%1: the focus should be on %2 \"%3\", it is on %4"_s.arg(
                                      QString::fromUtf8(where), role, name, describe(m_atspi->focused()))));
    }

    void press(quint32 keysym, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QVERIFY2(m_atspi->key(keysym, modifiers), "the registry did not make the key");
    }

    // Tab (or Shift+Tab) until the focus reaches a control that matches;
    // every press must move the focus somewhere, and the walk must get
    // there before it has gone through too many controls.
    void tabTo(const Match &match, const char *what, bool backwards = false, int limit = 40)
    {
        std::optional<AtspiNode> at = m_atspi->focused();
        QStringList walked;
        for (int step = 0; step < limit; ++step) {
            press(AtspiKey::tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            std::optional<AtspiNode> now;
            QElapsedTimer timer;
            timer.start();
            do {
                now = m_atspi->focused();
                if (now && (!at || !(*now == *at)))
                    break;
                QTest::qWait(20);
            } while (timer.elapsed() < keyTimeoutMs);
            QVERIFY2(now && (!at || !(*now == *at)),
                     qPrintable(u"%1: Tab left the focus on %2 after %3"_s.arg(QString::fromUtf8(what), describe(now),
                                                                              walked.join(u" → "_s))));
            at = now;
            const QString role = m_atspi->role(*now);
            const QString name = m_atspi->name(*now);
            walked.append(role + u" \""_s + name + u'"');
            if (match(role, name))
                return;
        }
        QFAIL(qPrintable(u"%1: not reached by Tab through %2"_s.arg(QString::fromUtf8(what), walked.join(u" → "_s))));
    }

    // Arrow keys through a list (a menu) until the focus reaches the entry.
    void arrowTo(quint32 keysym, const Match &match, const char *what, int limit = 10)
    {
        for (int step = 0; step < limit; ++step) {
            if (const auto node = m_atspi->focused(); node && match(m_atspi->role(*node), m_atspi->name(*node)))
                return;
            const std::optional<AtspiNode> at = m_atspi->focused();
            press(keysym);
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < keyTimeoutMs) {
                const auto now = m_atspi->focused();
                if (now && (!at || !(*now == *at)))
                    break;
                QTest::qWait(20);
            }
        }
        QFAIL(qPrintable(u"%1: not reached with the arrows; the focus is on %2"_s.arg(QString::fromUtf8(what),
                                                                                    describe(m_atspi->focused()))));
    }

    // Under Xvfb no window manager gives the window the keyboard: one
    // click on the home's title (which does nothing) does.
    void takeKeyboard()
    {
        const auto title = waitFor(named(u"heading"_s, text(u"learn"_s)));
        QVERIFY2(title, "the home's title");
        const QRect box = m_atspi->extents(*title);
        QVERIFY2(!box.isEmpty(), "the title's place on the screen");
        QVERIFY(m_atspi->click(box.center()));
    }

    // The interface language through the header's picker: Enter opens it,
    // the arrows reach the language, Enter chooses it.
    void chooseLanguage(const QString &language)
    {
        STEP(tabTo(named(u"combo box"_s, text(u"language"_s)), "the language picker"));
        press(AtspiKey::enter);
        const QString entry = WidgetTexts::text(language, language == u"ar" ? u"arabic" : u"english");
        // The menu lists Arabic, French, English, and opens on the one in force.
        STEP(arrowTo(language == u"ar" ? AtspiKey::up : AtspiKey::down, named(u"menu item"_s, entry),
                     "the language's entry"));
        press(AtspiKey::enter);
        m_language = language;
        // The window speaks the new language, and the keyboard is back on the picker.
        STEP(expectFocus(u"combo box"_s, text(u"language"_s), "after choosing the language"));
        QVERIFY2(waitFor(named(u"heading"_s, text(u"learn"_s))), "the home's title in the new language");
    }

    // From the home: the section's chip, then its first lesson.
    void openLesson(const Lesson &lesson)
    {
        STEP(tabTo(named(u"radio button"_s, lesson.sectionTitle), "the section's chip"));
        const auto chip = m_atspi->focused();
        QVERIFY(!m_atspi->has(*chip, AtspiState::checked));
        press(AtspiKey::space);
        QTRY_VERIFY2_WITH_TIMEOUT(m_atspi->has(*chip, AtspiState::checked), "Space did not choose the section",
                                  factTimeoutMs);
        STEP(tabTo(named(u"push button"_s, lesson.title), "the lesson's row"));
        press(AtspiKey::enter);
        QVERIFY2(waitFor(named(u"heading"_s, lesson.title)), "the lesson screen");
        // The first Tab after opening lands on the way back: it has the keyboard.
        STEP(expectFocus(u"push button"_s, text(u"back"_s), "the lesson screen"));
    }

    // Escape leaves the lesson; the home has the keyboard again.
    void leaveLesson(const Lesson &lesson)
    {
        press(AtspiKey::escape);
        QVERIFY2(waitGone(named(u"heading"_s, lesson.title)), "Escape did not leave the lesson");
        // The keyboard is back where the lesson was opened from.
        STEP(expectFocus(u"push button"_s, lesson.title, "back home"));
    }

    // One question: listen, Tab to the letter, Enter answers; the feedback
    // is shown and announced. A right answer is counted.
    void answer(const Lesson &lesson, int question, int &rights)
    {
        const QString counter = viewerText(u"question"_s) + u" %1 / %2"_s.arg(question).arg(lesson.recordings);
        QVERIFY2(waitFor(named(u"label"_s, counter)), qPrintable(counter));
        STEP(expectFocus(u"push button"_s, viewerText(u"quizPrompt"_s), "the question"));
        press(AtspiKey::space);
        const QString choice = ViewerTexts::chooseAnswer(m_language) + u' ' + lesson.firstLabel;
        STEP(tabTo(named(u"push button"_s, choice), "the letter to answer with"));
        m_atspi->clearAnnouncements();
        press(AtspiKey::enter);
        const QString right = viewerText(u"rightAnswer"_s);
        const QString wrong = viewerText(u"wrongAnswer"_s);
        const auto feedback = waitFor([&](const QString &role, const QString &name) {
            return role == u"alert message" && (name == right || name == wrong);
        });
        QVERIFY2(feedback, qPrintable(u"%1: no feedback shown"_s.arg(counter)));
        const QString said = m_atspi->name(*feedback);
        QTRY_VERIFY2_WITH_TIMEOUT(m_atspi->announcements().contains(said),
                                  qPrintable(u"%1: \"%2\" shown, not announced (heard: %3)"_s.arg(
                                      counter, said, m_atspi->announcements().join(u" | "_s))),
                                  factTimeoutMs);
        rights += said == right;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(QStringLiteral(TARVELA_EXECUTABLE)), "the application");
        QVERIFY2(!demoLesson(bundle(), u"en"_s).firstRecording.isEmpty(), "the demo lesson in the bundle");
        QVERIFY2(QFile::exists(QStringLiteral(OPENWATCH_LIBRARY)), "the open watch library");
        m_accessibilityBus = AtspiClient::startAccessibilityBus();
        QVERIFY2(m_accessibilityBus, "the accessibility bus (at-spi2-core) under a session bus");
    }

    void cleanup() { stop(); }

    void cleanupTestCase()
    {
        if (m_accessibilityBus) {
            m_accessibilityBus->terminate();
            m_accessibilityBus->waitForFinished();
        }
    }

    void journey_data()
    {
        QTest::addColumn<QString>("startLanguage");
        QTest::addColumn<QString>("language");
        // Each row leaves the language it starts in through the picker.
        QTest::newRow("Arabic") << u"en"_s << u"ar"_s;
        QTest::newRow("English") << QString() << u"en"_s;
    }

    void journey()
    {
        QFETCH(QString, startLanguage);
        QFETCH(QString, language);
        const QString home = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(home + u"/runtime"_s));
        QVERIFY(QFile::setPermissions(home + u"/runtime"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // No record: the first start, in Arabic.
        m_language = startLanguage.isEmpty() ? u"ar"_s : startLanguage;
        if (!startLanguage.isEmpty()) {
            QSettings settings(home + u"/Tarvela/Tarvela.ini"_s, QSettings::IniFormat);
            settings.setValue(LearningProgress::recordKey,
                              uR"({"language":"%1","lastLessonId":null,"completed":[],"favorites":[],"quizResults":{}})"_s
                                  .arg(startLanguage));
            settings.sync();
        }
        QVERIFY2(start(home), "the application on the accessibility bus");
        STEP(takeKeyboard());
        STEP(chooseLanguage(language));
        const Lesson lesson = demoLesson(bundle(), language);

        // A lesson, its pages tab, its page.
        STEP(openLesson(lesson));
        STEP(tabTo(named(u"page tab"_s, text(u"interactive"_s)), "the pages tab"));
        press(AtspiKey::enter);
        QVERIFY2(waitFor(named(u"graphic"_s, lesson.pageTitle)), "the page");

        // A hotspot plays.
        const QString play = ViewerTexts::playRecording(language) + u' ' + lesson.firstLabel;
        STEP(tabTo(named(u"push button"_s, play), "the first letter"));
        QVERIFY2(!opened(lesson.firstRecording), "the letter's recording was opened before it was asked for");
        press(AtspiKey::enter);
        QTRY_VERIFY2_WITH_TIMEOUT(opened(lesson.firstRecording), "Enter did not play the letter's recording",
                                  factTimeoutMs);
        STEP(expectFocus(u"push button"_s, play, "after playing the letter"));

        // The practice: always the same letter, so exactly one answer is right.
        STEP(tabTo(named(u"push button"_s, viewerText(u"startQuiz"_s)), "the practice's start", true));
        press(AtspiKey::enter);
        int rights = 0;
        for (int question = 1; question <= lesson.recordings; ++question) {
            STEP(answer(lesson, question, rights));
            // Back to the practice's Next, past the page's own Next (to
            // the next page), just before the practice's end button.
            STEP(tabTo(named(u"push button"_s, viewerText(u"endQuiz"_s)), "the practice's end", true));
            STEP(tabTo(named(u"push button"_s, viewerText(u"nextQuestionName"_s)), "the next question", true, 1));
            m_atspi->clearAnnouncements();
            press(AtspiKey::enter);
        }
        QCOMPARE(rights, 1);
        const QString score = viewerText(u"score"_s) + u" : %1 / %2"_s.arg(rights).arg(lesson.recordings);
        QVERIFY2(waitFor(named(u"alert message"_s, score)), qPrintable(u"the score \"%1\""_s.arg(score)));
        QTRY_VERIFY2_WITH_TIMEOUT(m_atspi->announcements().contains(score),
                                  qPrintable(u"announced: "_s + m_atspi->announcements().join(u" | "_s)),
                                  factTimeoutMs);
        STEP(expectFocus(u"push button"_s, viewerText(u"backToLesson"_s), "the finished practice"));
        press(AtspiKey::enter);
        STEP(expectFocus(u"push button"_s, viewerText(u"startQuiz"_s), "the closed practice"));
        // Every recording played.
        QVERIFY2(!m_atspi->findShown(called(ViewerTexts::audioFailure(language))), "a recording failed");

        // Home, and the progress screen shows the score.
        STEP(leaveLesson(lesson));
        STEP(tabTo(named(u"page tab"_s, text(u"progress"_s)), "the progress destination"));
        press(AtspiKey::enter);
        const QString result = lesson.pageTitle + u", "_s + lesson.title + u", "_s + text(u"quizScore"_s)
                               + u": %1 / %2"_s.arg(rights).arg(lesson.recordings);
        QVERIFY2(waitFor(called(result)), qPrintable(u"the progress screen's \"%1\""_s.arg(result)));
        STEP(expectFocus(u"page tab"_s, text(u"progress"_s), "the progress screen"));
        QVERIFY2(m_atspi->has(*m_atspi->focused(), AtspiState::selected), "the progress entry is not selected");

        // Back to the curriculum, the lesson again, its video.
        press(AtspiKey::up);
        STEP(expectFocus(u"page tab"_s, text(u"favorites"_s), "up the navigation"));
        press(AtspiKey::up);
        STEP(expectFocus(u"page tab"_s, text(u"learn"_s), "up the navigation"));
        press(AtspiKey::enter);
        STEP(tabTo(named(u"push button"_s, lesson.title), "the lesson's row"));
        press(AtspiKey::enter);
        QVERIFY2(waitFor(named(u"heading"_s, lesson.title)), "the lesson screen");
        STEP(expectFocus(u"push button"_s, text(u"back"_s), "the lesson screen"));
        const QString player = videoText(u"videoPlayer"_s);
        STEP(tabTo(named(u"panel"_s, player), "the video player"));
        const auto video = m_atspi->focused();
        QTRY_COMPARE_WITH_TIMEOUT(m_atspi->description(*video), videoText(u"paused"_s), factTimeoutMs);
        press(AtspiKey::space);
        QTRY_COMPARE_WITH_TIMEOUT(m_atspi->description(*video), videoText(u"playing"_s), factTimeoutMs);
        // A key shows the controls again while it plays: Tab reaches the
        // play button, which now reads the other way.
        STEP(tabTo(named(u"push button"_s, videoText(u"pause"_s)), "the pause button", false, 3));
        // The clock moves; a second in, and before the end, Enter pauses.
        const auto seconds = [](const QString &clock) {
            const QRegularExpressionMatch parts =
                QRegularExpression(u"^(\\d+):(\\d\\d) / (\\d+):(\\d\\d)$"_s).match(clock);
            return parts.hasMatch() ? std::pair(parts.captured(1).toInt() * 60 + parts.captured(2).toInt(),
                                                parts.captured(3).toInt() * 60 + parts.captured(4).toInt())
                                    : std::pair(-1, -1);
        };
        const auto clock = waitFor([&](const QString &role, const QString &name) {
            return role == u"label" && seconds(name).first >= 1;
        });
        QVERIFY2(clock, "the video's clock never passed its first second");
        press(AtspiKey::enter);
        QTRY_COMPARE_WITH_TIMEOUT(m_atspi->description(*video), videoText(u"paused"_s), factTimeoutMs);
        STEP(expectFocus(u"push button"_s, videoText(u"play"_s), "the paused video"));
        const auto [position, duration] = seconds(m_atspi->name(*clock));
        QVERIFY2(position >= 1 && position < duration,
                 qPrintable(u"paused at "_s + m_atspi->name(*clock) + u", not where Enter paused it"_s));
        STEP(leaveLesson(lesson));
        QVERIFY2(m_app->state() == QProcess::Running, "the application died");
    }
};

QTEST_GUILESS_MAIN(TestKeyboardJourney)
#include "tst_keyboardjourney.moc"
