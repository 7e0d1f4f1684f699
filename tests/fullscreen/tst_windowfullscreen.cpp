#include "fullscreen/windowfullscreen.h"
#include "stderrcapture.h"

#include <QLoggingCategory>

#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

// The two window operations: every call is a request, completion comes
// later from the event loop, and a failing request completes all the same
// after writing its text and a trace.
class TestWindowFullscreen : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { WindowFullscreen::restoreDefaultRequest(); }

    void everyCallIsARequestAndCompletesLater()
    {
        QList<bool> requests;
        WindowFullscreen::setRequest([&](QWindow *, bool fullscreen) { requests.append(fullscreen); });
        QWindow window;
        int completed = 0;
        enterLessonFullscreen(&window, [&] { ++completed; });
        enterLessonFullscreen(&window, [&] { ++completed; });
        exitLessonFullscreen(&window, [&] { ++completed; });
        QCOMPARE(requests, (QList<bool>{true, true, false}));
        QCOMPARE(completed, 0);
        QTRY_COMPARE(completed, 3);
    }

    // On the console whatever the logging rules say, as the start-up line.
    void failingRequestCompletesAndWritesTextThenTrace()
    {
        WindowFullscreen::setRequest([](QWindow *, bool) { throw std::runtime_error("the platform said no"); });
        QLoggingCategory::setFilterRules(u"*.debug=false\n*.info=false"_s);
        QStringList lines;
        bool completed = false;
        {
            StderrCapture console;
            enterLessonFullscreen(nullptr, [&] { completed = true; });
            QTRY_VERIFY(completed);
            lines = QString::fromLocal8Bit(console.bytes()).split(u'\n', Qt::SkipEmptyParts);
        }
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(lines.size() > 2);
        QVERIFY2(lines.first().contains(u"the platform said no"_s), qPrintable(lines.first()));
        // The trace follows, one frame a line.
        QVERIFY(lines.mid(1).join(u'\n').contains(u"tst_windowfullscreen"_s));
    }

    // The window itself: fullscreen, then back to where it stood.
    void windowReturnsToItsState()
    {
        QWindow window;
        window.resize(300, 200);
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const Qt::WindowStates before = window.windowStates();
        enterLessonFullscreen(&window);
        QTRY_VERIFY(window.windowStates() & Qt::WindowFullScreen);
        // A second request while fullscreen keeps the state to return to.
        enterLessonFullscreen(&window);
        exitLessonFullscreen(&window);
        QTRY_VERIFY(!(window.windowStates() & Qt::WindowFullScreen));
        QCOMPARE(window.windowStates(), before);
        // A second exit has nothing to come back from: still maximised.
        bool completed = false;
        exitLessonFullscreen(&window, [&] { completed = true; });
        QTRY_VERIFY(completed);
        QCOMPARE(window.windowStates(), before);
    }
};

QTEST_MAIN(TestWindowFullscreen)
#include "tst_windowfullscreen.moc"
