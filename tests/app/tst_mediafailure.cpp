/*
 * Follows a broken media library from the engine's own error text, through the main window loaded
 * in this process, to the built program run as a child. The cases that load a window or start the
 * program each use a temporary config folder, so the user's settings stay out of it.
 */
#include "app/applaunch.h"
#include "media/mediaengine.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Started where libmpv is broken (a library of the right name without its
// functions comes first on the search path): the program says why on
// stderr and ends with 1 before its window is ever shown.
class TestMediaFailure : public QObject
{
    Q_OBJECT

private slots:
    void checkNamesTheProblem()
    {
        const QString problem = MediaEngine::initialize();
        QVERIFY2(problem.contains(QLatin1String("mpv_create")), qPrintable(problem));
    }

    void windowIsNeverShown()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const QString bundle = QString::fromLocal8Bit(TARVELA_BUNDLE_DIR);
        AppLaunch::prepare(bundle);
        QQmlApplicationEngine engine;
        // Loading must succeed even here: the failure is expected to end the event loop, not to
        // stop the window from being made.
        QVERIFY(AppLaunch::loadMainWindow(engine, bundle));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QVERIFY(window);
        QSignalSpy shown(window, &QWindow::visibleChanged);
        // Nothing in this test quits the loop, so exec() returns only if the application itself
        // exits, and it must do so with 1.
        QCOMPARE(QCoreApplication::exec(), 1);
        QVERIFY(!window->isVisible());
        QCOMPARE(shown.count(), 0);
    }

    void programEndsWithTheReason()
    {
        QTemporaryDir config;
        QProcess program;
        // Starting from the full system environment keeps the library search path, so the child
        // meets the same broken library.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TARVELA_BUNDLE_DIR "/tarvela"), {});
        QVERIFY(program.waitForFinished(60000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(errors.contains(QLatin1String("Tarvela cannot start its media engine:")), qPrintable(errors));
    }
};

QTEST_MAIN(TestMediaFailure)
#include "tst_mediafailure.moc"
