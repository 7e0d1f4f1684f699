#include "app/applaunch.h"
#include "app/startup/tarvelaappstate.h"
#include "catalog/catalog.h"
#include "json/jsonerror.h"
#include "media/mediaengine.h"
#include "progress/learningprogress.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

// When the window first shows: a first load that ends soon shows its own
// screen (home or error) as the first picture, and no loading screen is ever
// built for it; a long one shows the loading screen after a short wait.
class TestWindowShowing : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QSemaphore m_gate;
    std::atomic<bool> m_catalogFails = false;

    struct Shown
    {
        TarvelaAppState::Status status = TarvelaAppState::Status::Loading;
        qint64 afterMs = -1; // since the window was made
        QString screen; // the screen loader's item then
        QString loadingText; // the loading screen's words, if it showed
        bool loadingScreenBuilt = false; // at any time until then
    };

    // Loads the window while the catalog waits for the gate, which opens
    // after openAfterMs (never when negative); what the state was when the
    // window first became visible.
    Shown showWith(int openAfterMs)
    {
        // The media check is done first, so that only the load decides.
        if (!MediaEngine::initialize().isEmpty())
            return {};
        const QString bundle = QStringLiteral(TARVELA_BUNDLE_DIR);
        AppLaunch::prepare(bundle);
        auto engine = std::make_unique<QQmlApplicationEngine>();
        if (!AppLaunch::loadMainWindow(*engine, bundle))
            return {};
        QElapsedTimer clock;
        clock.start();
        auto *window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
        auto *state = qobject_cast<TarvelaAppState *>(window->property("appState").value<QObject *>());
        auto *screens = window->findChild<QQuickItem *>(u"screen-loader"_s);
        if (!screens)
            return {};
        Shown shown;
        const auto note = [&] {
            if (shown.afterMs >= 0 || !window->isVisible())
                return;
            auto *screen = screens->property("item").value<QQuickItem *>();
            auto *text = window->findChild<QQuickItem *>(u"loading-text"_s);
            shown.status = state->status();
            shown.afterMs = clock.elapsed();
            shown.screen = screen ? screen->objectName() : QString();
            shown.loadingText = text ? text->property("text").toString() : QString();
        };
        // By its type: the loader parents an item before its properties
        // (the object name among them) are set.
        const auto seeScreen = [&] {
            for (QQuickItem *child : screens->childItems())
                shown.loadingScreenBuilt |= QByteArray(child->metaObject()->className()).startsWith("LoadingScreen");
        };
        seeScreen();
        note();
        connect(screens, &QQuickItem::childrenChanged, this, seeScreen);
        connect(window, &QWindow::visibleChanged, this, note);
        if (openAfterMs >= 0)
            QTimer::singleShot(openAfterMs, this, [this] { m_gate.release(); });
        (void)QTest::qWaitFor([&] { return shown.afterMs >= 0; }, 10000);
        // The loader must not outlive the row.
        m_gate.release();
        TarvelaAppState::waitForCatalogLoads();
        m_gate.acquire(m_gate.available());
        return shown;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // The loading screen stays Arabic whatever the learner chose.
        QSettings record(m_config.filePath(u"Tarvela.ini"_s), QSettings::IniFormat);
        record.setValue(LearningProgress::recordKey,
                        uR"({"language":"fr","lastLessonId":null,"completed":[],"favorites":[],"quizResults":{}})"_s);
        record.sync();
        TarvelaAppState::setDefaultLoaders(
            [this](std::stop_token stop) {
                while (!m_gate.tryAcquire(1, 5)) {
                    if (stop.stop_requested())
                        throw JsonReadStopped();
                }
                if (m_catalogFails)
                    throw CatalogError(CatalogError::Kind::Format, "Invalid hit-path command", "sections[0]");
                return std::make_shared<const Catalog>(Catalog::fromJsonText(R"({"sections":[]})", stop));
            },
            [this] { return LearningProgress::load(m_config.filePath(u"Tarvela.ini"_s)); });
    }

    void firstPicture_data()
    {
        QTest::addColumn<int>("openAfterMs");
        QTest::addColumn<bool>("catalogFails");
        QTest::addColumn<TarvelaAppState::Status>("status");
        QTest::addColumn<QString>("screen");

        // Shown once the load has ended and its screen is built.
        QTest::newRow("quick load: home") << 0 << false << TarvelaAppState::Status::Ready << u"navigator"_s;
        QTest::newRow("quick failure: error screen")
            << 0 << true << TarvelaAppState::Status::Failed << u"error-screen"_s;
        // Shown with the loading screen once the wait is over, not never.
        QTest::newRow("long load: loading screen")
            << -1 << false << TarvelaAppState::Status::Loading << u"loading-screen"_s;
    }

    void firstPicture()
    {
        QFETCH(int, openAfterMs);
        QFETCH(bool, catalogFails);
        QFETCH(TarvelaAppState::Status, status);
        QFETCH(QString, screen);
        m_catalogFails = catalogFails;
        const Shown shown = showWith(openAfterMs);
        QVERIFY2(shown.afterMs >= 0, "the window never showed");
        QCOMPARE(shown.status, status);
        QCOMPARE(shown.screen, screen);
        if (status == TarvelaAppState::Status::Loading) {
            // A load still running shows only after the wait, and not long
            // after; the loading screen is in Arabic, whatever was stored.
            QVERIFY2(shown.afterMs >= 300 && shown.afterMs < 3000,
                     qPrintable(u"the loading screen showed after %1 ms"_s.arg(shown.afterMs)));
            QCOMPARE(shown.loadingText, u"نحضّر رحلتك…"_s);
        } else {
            QVERIFY2(!shown.loadingScreenBuilt, "a loading screen was built for a quick load");
        }
    }
};

QTEST_MAIN(TestWindowShowing)
#include "tst_windowshowing.moc"
