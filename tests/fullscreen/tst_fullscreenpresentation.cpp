#include "fullscreen/fullscreenpresentation.h"
#include "fullscreen/windowfullscreen.h"

#include <QWindow>
#include <QtTest>

#include <memory>

// One presentation over a window, as the page and the video presentations
// use it: the window's requests in order, completions from the event loop,
// and the window's return when the owner goes first.
class TestFullscreenPresentation : public QObject
{
    Q_OBJECT
private:
    QList<bool> m_requests;
    QWindow m_window;

private slots:
    void init()
    {
        m_requests.clear();
        WindowFullscreen::setRequest([this](QWindow *window, bool fullscreen) {
            QCOMPARE(window, &m_window);
            m_requests.append(fullscreen);
        });
    }
    void cleanup() { WindowFullscreen::restoreDefaultRequest(); }

    void beginsAndEndsInTurn()
    {
        FullscreenPresentation presentation;
        int shown = 0, back = 0;
        QVERIFY(presentation.begin(&m_window, [&] { ++shown; }));
        QVERIFY(presentation.isRunning());
        QCOMPARE(presentation.window(), &m_window);
        QCOMPARE(shown, 0);
        QTRY_COMPARE(shown, 1);
        // One at a time: a second request starts nothing.
        QVERIFY(!presentation.begin(&m_window, [&] { ++shown; }));
        presentation.end([&] { ++back; });
        QVERIFY(presentation.isEnding());
        QVERIFY(presentation.isRunning());
        // A second end while ending asks nothing more.
        presentation.end([&] { ++back; });
        QTRY_COMPARE(back, 1);
        QVERIFY(!presentation.isRunning());
        QVERIFY(!presentation.isEnding());
        QCOMPARE(m_requests, (QList<bool>{true, false}));
        QCOMPARE(shown, 1);
        // Over: ending again does nothing.
        presentation.end([&] { ++back; });
        QCoreApplication::processEvents();
        QCOMPARE(back, 1);
        QCOMPARE(m_requests.size(), 2);
    }

    // The owner going away brings the window back, and the completions it
    // captured are never called on it.
    void ownerGoneBringsTheWindowBack_data()
    {
        QTest::addColumn<bool>("ending");
        QTest::newRow("running") << false;
        QTest::newRow("ending") << true;
    }
    void ownerGoneBringsTheWindowBack()
    {
        QFETCH(bool, ending);
        bool called = false;
        auto presentation = std::make_unique<FullscreenPresentation>();
        presentation->begin(&m_window, [&] { called = true; });
        if (ending)
            presentation->end([&] { called = true; });
        presentation.reset();
        QCOMPARE(m_requests, (QList<bool>{true, false}));
        // A later request completes after those two: by then they would
        // have been called.
        bool later = false;
        exitLessonFullscreen(&m_window, [&] { later = true; });
        QTRY_VERIFY(later);
        QVERIFY(!called);
    }

    // A new presentation may begin while the last one's window is coming
    // back; that return does not end the new one.
    void beginWhileEndingKeepsTheNewOneRunning()
    {
        FullscreenPresentation presentation;
        presentation.begin(&m_window);
        bool firstBack = false, secondShown = false;
        presentation.end([&] { firstBack = true; });
        QVERIFY(presentation.begin(&m_window, [&] { secondShown = true; }));
        QTRY_VERIFY(firstBack && secondShown);
        QVERIFY(presentation.isRunning());
        QVERIFY(!presentation.isEnding());
        QCOMPARE(m_requests, (QList<bool>{true, false, true}));
    }
};

QTEST_MAIN(TestFullscreenPresentation)
#include "tst_fullscreenpresentation.moc"
