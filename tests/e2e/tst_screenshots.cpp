#include "apprunner.h"
#include "media/mediaengine.h"
#include "app/qmlplugins.h"
#include "threads/freedmemory.h"

#include <QElapsedTimer>
#include <QImageReader>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

// Screenshots of every home destination in the three languages at both
// widths, rendered through OpenGL under a virtual display; saved in the
// build tree for people to look at.
class TestScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs a display with OpenGL (run under xvfb-run)");
        QVERIFY(MediaEngine::initialize().isEmpty());
        QVERIFY(QDir().mkpath(outputDir()));
    }

    void home_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        for (const char *language : {"ar", "fr", "en"}) {
            for (int width : {1280, 800})
                QTest::addRow("%s-%s", language, width > 1040 ? "wide" : "narrow") << QString::fromLatin1(language) << width;
        }
    }
    void home()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        QTemporaryDir config;
        AppRunner app(qEnvironmentVariable("TARVELA_BUNDLE"), config.path());
        QVERIFY(app.window());
        app.window()->resize(width, 800);
        // The display takes the new size later; the narrow layout only follows it.
        QTRY_COMPARE(app.window()->width(), width);
        QTRY_VERIFY(app.findVisible(u"learning-home"_s));
        QObject *progress = app.progress();
        QVERIFY2(progress, "progress");
        QVERIFY(QMetaObject::invokeMethod(progress, "setLanguage", Q_ARG(QString, language)));
        const bool wide = width >= 1040;
        for (int destination = 0; destination < 4; ++destination) {
            const QString entryName = (wide ? u"nav-entry-"_s : u"mobile-nav-"_s) + QString::number(destination);
            QTRY_VERIFY2(app.findVisible(entryName), qPrintable(entryName));
            QQuickItem *entry = app.findVisible(entryName);
            app.click(entry);
            QTRY_VERIFY(app.findVisible(u"destination-"_s + QString::number(destination)));
            const QImage shot = settledShot(app.window());
            QVERIFY2(!shot.isNull(), "the window kept changing");
            QCOMPARE(shot.width(), width);
            const QString name = u"home-%1-%2-%3.png"_s.arg(language, wide ? u"wide"_s : u"narrow"_s).arg(destination);
            QVERIFY(shot.save(outputDir() + u'/' + name));
            if (wide) {
                // The white side panel stands at the reading start: right in Arabic.
                const QColor start = shot.pixelColor(language == u"ar" ? width - 20 : 20, 700);
                const QColor end = shot.pixelColor(language == u"ar" ? 20 : width - 20, 700);
                QCOMPARE(start, QColor(Qt::white));
                QVERIFY2(end != QColor(Qt::white), qPrintable(name));
            }
        }
    }

    // At the device pixel ratio this run was started with (QT_SCALE_FACTOR:
    // 1, 1.5 and 2 are registered): the window renders at full device
    // resolution, the page image is decoded for the device pixels it
    // covers (not blown up from a smaller decode), and no text line is cut
    // off, on the home screen and on a lesson's page, in each language.
    void deviceScale_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("logicalSize");
        const qreal scale = scaleFactor();
        for (const char *language : {"ar", "fr", "en"}) {
            // The virtual screen is 1280 x 800 device pixels.
            QTest::addRow("%s-screen", language)
                << QString::fromLatin1(language) << QSize(qRound(1280 / scale), qRound(800 / scale));
            // The smallest window the program allows.
            if (scale == 1)
                QTest::addRow("%s-smallest", language) << QString::fromLatin1(language) << QSize(360, 560);
        }
    }
    void deviceScale()
    {
        QFETCH(QString, language);
        QFETCH(QSize, logicalSize);
        const qreal scale = scaleFactor();
        const QString tag = u"x"_s + QString::number(scale).replace(u'.', u'_')
                            + (logicalSize.width() == 360 ? u"-smallest"_s : QString());
        QTemporaryDir config;
        AppRunner app(qEnvironmentVariable("TARVELA_BUNDLE"), config.path());
        QVERIFY(app.window());
        QCOMPARE(app.window()->minimumSize(), QSize(360, 560));
        app.window()->resize(logicalSize.expandedTo(app.window()->minimumSize()));
        QTRY_COMPARE(app.window()->size(), logicalSize.expandedTo(app.window()->minimumSize()));
        QTRY_VERIFY(app.findVisible(u"learning-home"_s));
        QCOMPARE(app.window()->effectiveDevicePixelRatio(), scale);
        QVERIFY(QMetaObject::invokeMethod(app.progress(), "setLanguage", Q_ARG(QString, language)));

        QImage shot = settledShot(app.window());
        QVERIFY2(!shot.isNull(), "the window kept changing");
        QCOMPARE(shot.size(), (QSizeF(app.window()->size()) * scale).toSize());
        QVERIFY(shot.save(outputDir() + u"/scale-%1-home-%2.png"_s.arg(tag, language)));
        verifyNoTextCut(app.window()->contentItem(), u"home"_s);
        verifyControlsInside(app.window(), u"home"_s);

        app.click(app.findVisible(u"continue-lesson"_s));
        QTRY_VERIFY(app.findVisible(u"tab-interactive"_s));
        // The lesson slides in; its tabs are where they stay once it stops.
        QTRY_VERIFY(!app.find(u"navigator"_s)->property("busy").toBool());
        app.click(app.findVisible(u"tab-interactive"_s));
        QTRY_VERIFY(app.findVisible(u"page-image"_s));
        QQuickItem *image = app.findVisible(u"page-image"_s);
        QTRY_VERIFY_WITH_TIMEOUT(image->property("status").toInt() == 1 /* Ready */, 20000);
        const QSizeF shownDevice = QSizeF(image->width(), image->height()) * scale;
        // As sharp as the file allows: decoded to the device pixels shown,
        // or whole when the file has fewer.
        const QSize natural = QImageReader(qEnvironmentVariable("TARVELA_BUNDLE") + u'/'
                                           + image->property("source").toString()).size();
        QVERIFY(natural.isValid());
        const int wantedWidth = std::min(qFloor(shownDevice.width()), natural.width());
        QTRY_VERIFY2_WITH_TIMEOUT(image->property("decodedSize").toSize().width() >= wantedWidth,
                                  qPrintable(u"decoded %1 px wide for %2 device pixels of a %3 px file"_s
                                                 .arg(image->property("decodedSize").toSize().width())
                                                 .arg(shownDevice.width())
                                                 .arg(natural.width())),
                                  10000);
        shot = settledShot(app.window());
        QVERIFY2(!shot.isNull(), "the page kept changing");
        QVERIFY(shot.save(outputDir() + u"/scale-%1-page-%2.png"_s.arg(tag, language)));
        verifyNoTextCut(app.window()->contentItem(), u"page"_s);
        verifyControlsInside(app.window(), u"page"_s);
    }

    // Leaving a lesson lets the renderer's caches go a moment later; the
    // lesson and the home then draw as they did before.
    void drawsAlikeAfterALessonsCachesWent()
    {
        QTemporaryDir config;
        AppRunner app(qEnvironmentVariable("TARVELA_BUNDLE"), config.path());
        QVERIFY(app.window());
        app.window()->resize(1280, 800);
        QTRY_COMPARE(app.window()->width(), 1280);
        QTRY_VERIFY(app.findVisible(u"learning-home"_s));
        QImage pageBefore, homeBefore;
        for (int visit = 0; visit < 2; ++visit) {
            const int returnsBefore = FreedMemory::returns();
            app.click(app.findVisible(u"continue-lesson"_s));
            QTRY_VERIFY(app.findVisible(u"tab-interactive"_s));
            QTRY_VERIFY(!app.find(u"navigator"_s)->property("busy").toBool());
            app.click(app.findVisible(u"tab-interactive"_s));
            QTRY_VERIFY(app.findVisible(u"page-image"_s));
            QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(u"page-image"_s)->property("status").toInt() == 1 /* Ready */,
                                     20000);
            // Quiet for a while, not for one frame: a tooltip's or a scroll
            // bar's delay would pass for a settled window in one visit only.
            const QImage page = settledShot(app.window(), quietForMs);
            QVERIFY2(!page.isNull(), "the page kept changing");
            app.click(app.findVisible(u"lesson-back"_s));
            QTRY_VERIFY(app.findVisible(u"learning-home"_s));
            QTRY_VERIFY_WITH_TIMEOUT(FreedMemory::returns() > returnsBefore, 10000);
            const QImage home = settledShot(app.window(), quietForMs);
            QVERIFY2(!home.isNull(), "the home kept changing");
            if (visit == 0) {
                // Kept beside the later shots, to compare when they differ.
                QVERIFY(page.save(outputDir() + u"/before-release-page.png"_s));
                QVERIFY(home.save(outputDir() + u"/before-release-home.png"_s));
                pageBefore = page;
                homeBefore = home;
                continue;
            }
            QVERIFY(page.save(outputDir() + u"/after-release-page.png"_s));
            QVERIFY(home.save(outputDir() + u"/after-release-home.png"_s));
            // Alike to a level or two at the edges of shapes: rebuilt batches
            // may be merged otherwise, and their edges then round otherwise.
            // A lost glyph, picture or shape differs by far more.
            const Difference pageChange = difference(page, pageBefore);
            QVERIFY2(pageChange.alike(), qPrintable(u"the page draws otherwise after the caches went: "_s
                                                     + pageChange.text()));
            const Difference homeChange = difference(home, homeBefore);
            QVERIFY2(homeChange.alike(), qPrintable(u"the home draws otherwise after the caches went: "_s
                                                     + homeChange.text()));
        }
    }

private:
    static qreal scaleFactor()
    {
        return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    }

    // Every control the keyboard can reach stands across the window's width,
    // unless it sits in a list that scrolls sideways: nothing is pushed off
    // the side of a narrow window.
    static void verifyControlsInside(QQuickWindow *window, const QString &where)
    {
        const qreal width = window->width();
        const std::function<void(QQuickItem *, bool)> look = [&](QQuickItem *item, bool scrollsSideways) {
            if (!item->isVisible() || item->opacity() <= 0)
                return;
            if (item->inherits("QQuickFlickable")
                && item->property("contentWidth").toReal() > item->width() + 1)
                scrollsSideways = true;
            if (item->activeFocusOnTab() && !scrollsSideways && item->width() > 0) {
                const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
                QVERIFY2(box.left() >= -1 && box.right() <= width + 1,
                         qPrintable(u"%1: %2 (%3) spans %4 to %5 in a window %6 wide"_s.arg(
                             where, item->objectName(), QString::fromLatin1(item->metaObject()->className()),
                             QString::number(box.left()), QString::number(box.right()), QString::number(width))));
            }
            for (QQuickItem *child : item->childItems())
                look(child, scrollsSideways);
        };
        look(window->contentItem(), false);
    }

    // A visible single-line text that neither wraps nor elides must fit its
    // box; one that elides says so through `truncated` only when it has to.
    static void verifyNoTextCut(QQuickItem *root, const QString &where)
    {
        const std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
            if (!item->isVisible() || item->opacity() <= 0)
                return;
            if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) {
                const bool wraps = item->property("wrapMode").toInt() != 0;
                const bool elides = item->property("elide").toInt() != 3 /* ElideNone */;
                const qreal contentWidth = item->property("contentWidth").toReal();
                // Unsized texts take their content's width.
                if (!wraps && !elides && item->width() > 0)
                    QVERIFY2(contentWidth <= item->width() + 1.5,
                             qPrintable(u"%1: \"%2\" is %3 wide in a box of %4"_s.arg(
                                 where, item->property("text").toString(), QString::number(contentWidth),
                                 QString::number(item->width()))));
            }
            for (QQuickItem *child : item->childItems())
                look(child);
        };
        look(root);
    }

    static constexpr int quietForMs = 800;

    // The window once a frame goes by without changing it (the press ripple
    // and the highlight have run their course), or once it has not changed
    // for quietMs; null if it never settles.
    static QImage settledShot(QQuickWindow *window, int quietMs = 0)
    {
        QImage last = window->grabWindow();
        QElapsedTimer unchanged;
        unchanged.start();
        for (int frame = 0; frame < 600; ++frame) {
            QSignalSpy frames(window, &QQuickWindow::frameSwapped);
            window->update();
            if (!frames.wait())
                return {};
            QImage shot = window->grabWindow();
            if (shot == last && unchanged.elapsed() >= quietMs)
                return shot;
            if (shot != last)
                unchanged.restart();
            last = std::move(shot);
        }
        return {};
    }

    struct Difference {
        bool sameSize = true;
        int pixels = 0;
        QRect box;
        int largest = 0; // in any channel, 0 to 255

        bool alike() const { return sameSize && largest <= 8; }
        QString text() const
        {
            if (!sameSize)
                return u"the shots differ in size"_s;
            return u"%1 pixels in %2,%3 %4x%5, by up to %6 (shots before-release-*.png and after-release-*.png in %7)"_s
                .arg(pixels).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()).arg(largest).arg(outputDir());
        }
    };

    static Difference difference(const QImage &a, const QImage &b)
    {
        Difference found;
        if (a.size() != b.size()) {
            found.sameSize = false;
            return found;
        }
        const QImage first = a.convertToFormat(QImage::Format_ARGB32);
        const QImage second = b.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < first.height(); ++y) {
            for (int x = 0; x < first.width(); ++x) {
                const QRgb p = first.pixel(x, y), q = second.pixel(x, y);
                if (p == q)
                    continue;
                ++found.pixels;
                found.box |= QRect(x, y, 1, 1);
                found.largest = std::max({found.largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            }
        }
        return found;
    }

    static QString outputDir() { return QCoreApplication::applicationDirPath() + u"/screenshots"_s; }
};

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
