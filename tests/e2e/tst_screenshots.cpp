#include "apprunner.h"
#include "media/mediaengine.h"
#include "app/qmlplugins.h"

#include <QtTest>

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
        QTRY_VERIFY(app.findVisible(u"learning-home"_s));
        QObject *progress = app.progress();
        QVERIFY2(progress, "progress");
        QVERIFY(QMetaObject::invokeMethod(progress, "setLanguage", Q_ARG(QString, language)));
        const bool wide = width >= 1040;
        for (int destination = 0; destination < 4; ++destination) {
            const QString entryName = (wide ? u"nav-entry-"_s : u"mobile-nav-"_s) + QString::number(destination);
            QQuickItem *entry = app.findVisible(entryName);
            QVERIFY2(entry, qPrintable(entryName));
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

private:
    // The window once a frame goes by without changing it (the press ripple
    // and the highlight have run their course); null if it never settles.
    static QImage settledShot(QQuickWindow *window)
    {
        QImage last = window->grabWindow();
        for (int frame = 0; frame < 300; ++frame) {
            QSignalSpy frames(window, &QQuickWindow::frameSwapped);
            window->update();
            if (!frames.wait())
                return {};
            QImage shot = window->grabWindow();
            if (shot == last)
                return shot;
            last = std::move(shot);
        }
        return {};
    }

    static QString outputDir() { return QCoreApplication::applicationDirPath() + u"/screenshots"_s; }
};

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
