/*
 * Checks that a window's size and maximised state survive in an ini file between one window and
 * the next. Some cases write the file by hand and look at what restore() makes of it; others let
 * one window save and a second one read. The order under test is restore(), then show(), then a
 * save, either called directly or caused by closing.
 */
#include "app/startup/windowmemory.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QSize minimum(360, 560);

// Starts at 1280x800, a size the rows with unusable values expect to find untouched, and one that
// differs from the sizes restored elsewhere.
std::unique_ptr<QWindow> makeWindow()
{
    auto window = std::make_unique<QWindow>();
    window->setMinimumSize(minimum);
    window->resize(1280, 800);
    return window;
}

} // namespace

class TestWindowMemory : public QObject
{
    Q_OBJECT
private slots:
    void restoresWithinTheMinimumAndTheScreen_data()
    {
        QTest::addColumn<QVariant>("width");
        QTest::addColumn<QVariant>("height");
        QTest::addColumn<QSize>("expected");
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The screen caps the size first and the minimum is applied last, so it wins on a small
        // screen: with 800x500 available, 500x600 becomes 500x500 and then 500x560.
        const QSize fits = QSize(500, 600).boundedTo(screen).expandedTo(minimum);
        QTest::newRow("as kept") << QVariant(fits.width()) << QVariant(fits.height()) << fits;
        QTest::newRow("below the minimum") << QVariant(100) << QVariant(50) << minimum;
        QTest::newRow("beyond the screen") << QVariant(20000) << QVariant(20000) << screen.expandedTo(minimum);
        QTest::newRow("not numbers") << QVariant(u"wide"_s) << QVariant(u"tall"_s) << QSize(1280, 800);
        // One bad value discards the pair: the height of 600 would be usable, yet the window keeps
        // 800.
        QTest::newRow("negative") << QVariant(-400) << QVariant(600) << QSize(1280, 800);
    }
    void restoresWithinTheMinimumAndTheScreen()
    {
        QFETCH(QVariant, width);
        QFETCH(QVariant, height);
        QFETCH(QSize, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"window.ini"_s);
        {
            // The inner scope destroys the QSettings, which writes its values to disk before
            // WindowMemory reads the path.
            QSettings file(path, QSettings::IniFormat);
            file.setValue(u"window/width"_s, width);
            file.setValue(u"window/height"_s, height);
        }
        auto window = makeWindow();
        WindowMemory memory(window.get(), path);
        memory.restore();
        QCOMPARE(window->size(), expected);
    }

    // Closed maximised, the window opens maximised and keeps the normal size
    // it had before for when it is un-maximised; fullscreen (a video, a
    // page) passes, and the window opens as it was before it.
    void theNormalSizeOutlastsOtherStates_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::addColumn<bool>("opensMaximised");
        QTest::newRow("maximised") << Qt::WindowMaximized << true;
        QTest::newRow("fullscreen") << Qt::WindowFullScreen << false;
    }
    void theNormalSizeOutlastsOtherStates()
    {
        QFETCH(Qt::WindowState, state);
        QFETCH(bool, opensMaximised);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"window.ini"_s);
        const QSize normal = QSize(520, 610).expandedTo(minimum);
        {
            auto window = makeWindow();
            WindowMemory memory(window.get(), path);
            memory.restore();
            memory.show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            window->resize(normal);
            QTRY_COMPARE(window->size(), normal);
            // Saves while the window is still in its normal state, so 520x610 is on record before
            // the state changes.
            memory.save();
            window->setWindowStates(state);
            QTRY_VERIFY(window->windowStates() & state);
            // Waits until the size has really changed; closing earlier could store the normal size
            // by accident and prove nothing.
            QTRY_VERIFY(window->size() != normal);
            // Closing saves what changed.
            window->close();
        }
        {
            QSettings file(path, QSettings::IniFormat);
            QCOMPARE(file.value(u"window/maximized"_s).toBool(), opensMaximised);
            // The window had another size when it closed, so finding the normal one here shows
            // that closing did not overwrite it.
            QCOMPARE(QSize(file.value(u"window/width"_s).toInt(), file.value(u"window/height"_s).toInt()), normal);
        }
        // A fresh window at 1280x800, so the normal size can only come from the file.
        auto window = makeWindow();
        WindowMemory memory(window.get(), path);
        memory.restore();
        QCOMPARE(window->size(), normal);
        memory.show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(bool(window->windowStates() & Qt::WindowMaximized), opensMaximised);
    }

    // Nothing is written before the window was shown: a start that failed
    // early keeps the last good size.
    void aWindowNeverShownWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"window.ini"_s);
        auto window = makeWindow();
        WindowMemory memory(window.get(), path);
        window->resize(700, 700);
        memory.save();
        // The folder is new, so a file here could only come from the save() above, despite the
        // resize before it.
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestWindowMemory)
#include "tst_windowmemory.moc"
