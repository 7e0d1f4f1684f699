#include "atspiclient.h"
#include "hostilebundle.h"
#include "openlog.h"
#include "progress/learningprogress.h"
#include "sanitizerruntime.h"
#include "teststep.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// While the application opens what a hostile catalog names, its window
// answers within this.
constexpr double pingLimitMs = 100;
// While it makes a screen (a lesson, a page of thousands of hotspots) or
// takes in a 100 MB catalog, the same; a sanitizer build runs those several
// times slower and is only held to telling a stall from a hang.
double buildingLimitMs()
{
    static const double limit = sanitizerRuntime().isEmpty() ? pingLimitMs : 2000;
    return limit;
}

const QString searchName = u"Search lessons…"_s;
const QString pageFailedName = u"Could not load the page."_s;
const QString videoFailedName = u"Could not play the local video. Please retry."_s;
const QString pagesTabName = u"Interactive practice"_s;
const QString retryArabic = u"أعد المحاولة"_s;
const QString loadingName = u"نحضّر رحلتك…"_s;

} // namespace

// The real application, started with the open watch preloaded, on a bundle
// whose catalog aims every path out of it, driven through the accessibility
// bus as a screen reader would; the watch's log must show nothing opened
// outside the bundle, and the window must keep answering.
class TestHostileBundles : public QObject
{
    Q_OBJECT

    // Making a screen, or opening what the catalog names once it is shown.
    enum class Phase { Building, Loading };

    struct Worst
    {
        double ms = 0;
        QString where;
        void take(double ping, const QString &at)
        {
            if (ping > ms) {
                ms = ping;
                where = at;
            }
        }
    };

    // One run of the application and the figures taken while it ran.
    struct Run
    {
        QProcess process;
        AtspiClient atspi;
        QString log;
        Worst building;
        Worst loading;
    };

    QTemporaryDir m_dir;
    QString m_home;
    std::unique_ptr<QProcess> m_accessibilityBus;
    Worst m_building;
    Worst m_loading;

    QStringList allowedPrefixes() const
    {
        return {u"/usr/"_s, u"/etc/"_s, u"/proc/"_s, u"/sys/"_s, u"/dev/null"_s, u"/dev/shm/"_s,
                u"/dev/dri/"_s, u"/dev/snd/"_s, u"/var/cache/fontconfig/"_s, u"/var/lib/dbus/"_s, u"/run/user/"_s,
                m_home + u'/', QFileInfo(QStringLiteral(TARVELA_EXECUTABLE)).canonicalPath() + u'/',
                QFileInfo(qEnvironmentVariable("XAUTHORITY")).canonicalFilePath()};
    }

    std::unique_ptr<Run> start(const QString &bundle, const QString &name)
    {
        auto run = std::make_unique<Run>();
        run->log = m_dir.filePath(name + u".opens"_s);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.insert(QString::fromLatin1(variable), m_home);
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_home + u"/runtime"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
        environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
        environment.insert(u"OPENWATCH_LOG"_s, run->log);
        // The sanitizer's runtime insists on coming first.
        environment.insert(u"LD_PRELOAD"_s, preloadAfterSanitizer(QStringLiteral(OPENWATCH_LIBRARY)));
        environment.insert(u"ASAN_OPTIONS"_s, environment.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        run->process.setProcessEnvironment(environment);
        run->process.setWorkingDirectory(m_home);
        run->process.setProcessChannelMode(QProcess::ForwardedChannels);
        run->process.start(QStringLiteral(TARVELA_EXECUTABLE), {u"--bundle"_s, bundle});
        if (!run->process.waitForStarted())
            return nullptr;
        return run;
    }

    // Pings the window at every look until the node is there; a node that
    // never came is followed by what was there instead.
    std::optional<AtspiNode> waitFor(Run &run, Phase phase, const QString &where,
                                     const std::function<bool(const QString &, const QString &)> &match,
                                     bool intoPages = true)
    {
        QElapsedTimer timer;
        timer.start();
        // A page's graphic holds its hotspots, thousands on a crowded page.
        const auto descend = [intoPages](const QString &role) { return intoPages || role != u"graphic"; };
        while (timer.elapsed() < 60000 && run.process.state() == QProcess::Running) {
            const double ping = run.atspi.ping();
            if (ping < 0) {
                qWarning("%s: the window did not answer", qPrintable(where));
                return std::nullopt;
            }
            (phase == Phase::Building ? run.building : run.loading).take(ping, where);
            if (const auto node = run.atspi.find(match, descend))
                return node;
            QTest::qWait(20);
        }
        int shown = 0;
        run.atspi.find([&shown](const QString &role, const QString &name) {
            if (++shown <= 150)
                qInfo("  %s \"%s\"", qPrintable(role), qPrintable(name.left(80)));
            return false;
        }, descend);
        return std::nullopt;
    }

    static std::function<bool(const QString &, const QString &)> named(const QString &role, const QString &name)
    {
        return [role, name](const QString &r, const QString &n) { return r == role && n == name; };
    }

    // Whatever role the toolkit gives it.
    static std::function<bool(const QString &, const QString &)> called(const QString &name)
    {
        return [name](const QString &, const QString &n) { return n == name; };
    }

    // Up and in the accessibility tree; null when either failed.
    std::unique_ptr<Run> startAndAttach(const QString &bundle, const QString &name)
    {
        std::unique_ptr<Run> run = start(bundle, name);
        if (!run || !run->atspi.isConnected())
            return nullptr;
        QElapsedTimer timer;
        timer.start();
        while (!run->atspi.attach(run->process.processId())) {
            if (timer.elapsed() > 60000 || run->process.state() != QProcess::Running)
                return nullptr;
            QTest::qWait(50);
        }
        return run;
    }

    void finish(Run &run)
    {
        m_building.take(run.building.ms, run.building.where);
        m_loading.take(run.loading.ms, run.loading.where);
        run.process.terminate();
        QVERIFY(run.process.waitForFinished(30000));
    }

    static void verifyAnswers(const Run &run, double loadingLimitMs = pingLimitMs)
    {
        qInfo("worst answer: %.1f ms opening (%s), %.1f ms making a screen (%s)", run.loading.ms,
              qPrintable(run.loading.where), run.building.ms, qPrintable(run.building.where));
        QVERIFY2(run.loading.ms < loadingLimitMs, qPrintable(u"the window took %1 ms to answer while opening (%2)"_s
                                                              .arg(run.loading.ms).arg(run.loading.where)));
        QVERIFY2(run.building.ms < buildingLimitMs(), qPrintable(u"the window took %1 ms to answer (%2)"_s
                                                                   .arg(run.building.ms).arg(run.building.where)));
    }

    void verifyNothingEscaped(const Run &run, const QString &bundle)
    {
        const QStringList opened = OpenLog::read(run.log);
        QVERIFY2(!opened.isEmpty(), "the open watch logged nothing: it is not preloaded");
        const QStringList escapes = OpenLog::escapes(opened, bundle, allowedPrefixes());
        QVERIFY2(escapes.isEmpty(), qPrintable(u"opened outside the bundle:\n"_s + escapes.join(u'\n')));
    }

    // Opens the lesson through the search, as a screen reader user would,
    // and waits for its screen.
    void openLesson(Run &run, const QString &title)
    {
        const auto search = waitFor(run, Phase::Building, u"home"_s, called(searchName));
        QVERIFY2(search, "the lesson search");
        QVERIFY(run.atspi.setText(*search, title));
        const auto tile = waitFor(run, Phase::Building, u"search"_s, named(u"push button"_s, title));
        QVERIFY2(tile, qPrintable(title));
        QVERIFY(run.atspi.press(*tile));
        QVERIFY2(waitFor(run, Phase::Building, title, named(u"heading"_s, title), false), qPrintable(title));
    }

    // The page tab, then its page: the screen is made.
    void openPage(Run &run, const QString &title)
    {
        const auto tab = waitFor(run, Phase::Building, title, named(u"page tab"_s, pagesTabName), false);
        QVERIFY2(tab, qPrintable(title + u": the page tab"_s));
        QVERIFY(run.atspi.press(*tab));
        QVERIFY2(waitFor(run, Phase::Building, title, named(u"graphic"_s, u"Page"_s), false),
                 qPrintable(title + u": the page"_s));
    }

    // Until nothing matches any more.
    bool waitGone(Run &run, Phase phase, const QString &where,
                  const std::function<bool(const QString &, const QString &)> &match)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000 && run.process.state() == QProcess::Running) {
            const double ping = run.atspi.ping();
            if (ping < 0)
                return false;
            (phase == Phase::Building ? run.building : run.loading).take(ping, where);
            if (!run.atspi.find(match, [](const QString &role) { return role != u"graphic"; }))
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    void backHome(Run &run, const QString &title)
    {
        const auto back = waitFor(run, Phase::Building, title, named(u"push button"_s, u"Back"_s), false);
        QVERIFY2(back, "back");
        QVERIFY(run.atspi.press(*back));
        QVERIFY2(waitGone(run, Phase::Building, title, named(u"heading"_s, title)), "back home");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(QStringLiteral(OPENWATCH_LIBRARY)), "the open watch library");
        QVERIFY2(QFile::exists(QStringLiteral(TARVELA_EXECUTABLE)), "the application");
        m_accessibilityBus = AtspiClient::startAccessibilityBus();
        QVERIFY2(m_accessibilityBus, "the accessibility bus (at-spi2-core) under a session bus");
        m_home = m_dir.filePath(u"home"_s);
        QVERIFY(QDir().mkpath(m_home + u"/runtime"_s));
        QVERIFY(QFile::setPermissions(m_home + u"/runtime"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // English names to find things by.
        QSettings settings(m_home + u"/Tarvela/Tarvela.ini"_s, QSettings::IniFormat);
        settings.setValue(LearningProgress::recordKey,
                          uR"({"language":"en","lastLessonId":null,"completed":[],"favorites":[],"quizResults":{}})"_s);
        settings.sync();
    }

    void cleanupTestCase()
    {
        qInfo("worst answer of all runs: %.1f ms opening (%s), %.1f ms making a screen (%s)", m_loading.ms,
              qPrintable(m_loading.where), m_building.ms, qPrintable(m_building.where));
        if (m_accessibilityBus) {
            m_accessibilityBus->terminate();
            m_accessibilityBus->waitForFinished();
        }
        // QDir cannot walk folders deeper than PATH_MAX; rm can.
        QProcess::execute(u"rm"_s, {u"-rf"_s, m_dir.path()});
    }

    void pathsNeverLeaveTheBundle()
    {
        const QString dir = m_dir.filePath(u"paths"_s);
        const QList<HostileLesson> lessons = HostileBundle::writePathBundle(dir);
        QVERIFY2(!lessons.isEmpty(), "the hostile bundle could not be made");
        const QString bundle = dir + u"/bundle"_s;
        std::unique_ptr<Run> run = startAndAttach(bundle, u"paths"_s);
        QVERIFY2(run, "the application on the accessibility bus");

        // The control: a page that loads, so the watch is seen to log it.
        STEP(openLesson(*run, HostileBundle::controlTitle));
        QVERIFY2(waitFor(*run, Phase::Loading, HostileBundle::controlTitle, called(videoFailedName)),
                 "missing video fails");
        STEP(openPage(*run, HostileBundle::controlTitle));
        const QString controlFile = QFileInfo(bundle + u'/' + HostileBundle::controlImage).canonicalFilePath();
        QTRY_VERIFY_WITH_TIMEOUT(OpenLog::read(run->log).contains(controlFile), 60000);
        STEP(backHome(*run, HostileBundle::controlTitle));

        for (const HostileLesson &lesson : lessons) {
            STEP(openLesson(*run, lesson.title));
            QVERIFY2(waitFor(*run, Phase::Loading, lesson.title, called(videoFailedName)),
                     qPrintable(lesson.title + u": the video never failed"_s));
            STEP(openPage(*run, lesson.title));
            QVERIFY2(waitFor(*run, Phase::Loading, lesson.title, called(pageFailedName)),
                     qPrintable(lesson.title + u": the page never failed"_s));
            const auto hotspot = waitFor(*run, Phase::Loading, lesson.title, [](const QString &role, const QString &name) {
                return role == u"push button" && name.startsWith(u"Play recording");
            });
            QVERIFY2(hotspot, qPrintable(lesson.title + u": the hotspot"_s));
            QVERIFY(run->atspi.press(*hotspot));
            // The recording is opened on mpv's thread: the window answers meanwhile.
            QVERIFY(waitFor(*run, Phase::Loading, lesson.title, named(u"push button"_s, u"Back"_s), false));
            STEP(backHome(*run, lesson.title));
        }

        // Thousands of hotspots on one page.
        STEP(openLesson(*run, HostileBundle::crowdedTitle));
        STEP(openPage(*run, HostileBundle::crowdedTitle));
        STEP(backHome(*run, HostileBundle::crowdedTitle));

        QVERIFY2(run->process.state() == QProcess::Running, "the application died");
        finish(*run);
        verifyNothingEscaped(*run, bundle);
        verifyAnswers(*run);
    }

    void catalogBombs_data()
    {
        QTest::addColumn<QByteArray>("catalog");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<double>("answerLimitMs");

        QTest::newRow("100,000 nested arrays") << HostileBundle::deeplyNestedCatalog(100000) << false << pingLimitMs;
        QTest::newRow("huge numbers") << HostileBundle::hugeNumbersCatalog() << false << pingLimitMs;
        QTest::newRow("100 MB string") << HostileBundle::hugeStringCatalog(100 * 1000 * 1000) << true
                                       << buildingLimitMs();
    }

    // The catalog itself is the attack: the window comes up, answers, and
    // shows the curriculum or the error screen.
    void catalogBombs()
    {
        QFETCH(QByteArray, catalog);
        QFETCH(bool, loads);
        QFETCH(double, answerLimitMs);
        const QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-').remove(u',');
        const QString bundle = m_dir.filePath(u"bombs/"_s + tag);
        QVERIFY(HostileBundle::writeBundle(bundle, catalog));
        catalog.clear();
        std::unique_ptr<Run> run = startAndAttach(bundle, tag);
        QVERIFY2(run, "the application on the accessibility bus");
        const QString settled = loads ? searchName : retryArabic;
        // The catalog is read off the UI thread while the loading screen shows.
        QVERIFY(waitFor(*run, Phase::Building, tag, [&](const QString &, const QString &name) {
            return name == loadingName || name == settled;
        }));
        QVERIFY2(waitGone(*run, Phase::Loading, tag, called(loadingName)), "the loading screen stayed");
        QVERIFY2(waitFor(*run, Phase::Building, tag, called(settled)),
                 qPrintable(loads ? u"the curriculum"_s : u"the error screen"_s));
        QVERIFY2(run->process.state() == QProcess::Running, "the application died");
        finish(*run);
        verifyNothingEscaped(*run, bundle);
        verifyAnswers(*run, answerLimitMs);
    }
};

QTEST_GUILESS_MAIN(TestHostileBundles)
#include "tst_hostile.moc"
