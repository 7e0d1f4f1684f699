#include "app/applaunch.h"
#include "app/startup/tarvelaappstate.h"
#include "catalog/catalog.h"
#include "json/jsonerror.h"
#include "media/mediaengine.h"
#include "progress/learningprogress.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

// When the window first shows: a first load that ends soon shows its own
// screen (home or error) as the first picture, with no loading screen
// flashing before it; a long one shows the loading screen after a short
// wait.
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
        Shown shown;
        if (window->isVisible())
            shown = {state->status(), 0};
        connect(window, &QWindow::visibleChanged, this, [&](bool visible) {
            if (visible && shown.afterMs < 0)
                shown = {state->status(), clock.elapsed()};
        });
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

        // Shown once the load has ended and its screen is built.
        QTest::newRow("quick load: home") << 0 << false << TarvelaAppState::Status::Ready;
        QTest::newRow("quick failure: error screen") << 0 << true << TarvelaAppState::Status::Failed;
        // Shown with the loading screen once the wait is over, not never.
        QTest::newRow("long load: loading screen") << -1 << false << TarvelaAppState::Status::Loading;
    }

    void firstPicture()
    {
        QFETCH(int, openAfterMs);
        QFETCH(bool, catalogFails);
        QFETCH(TarvelaAppState::Status, status);
        m_catalogFails = catalogFails;
        const Shown shown = showWith(openAfterMs);
        QVERIFY2(shown.afterMs >= 0, "the window never showed");
        QCOMPARE(shown.status, status);
        // A load still running shows only after the wait, and not long after.
        if (status == TarvelaAppState::Status::Loading)
            QVERIFY2(shown.afterMs >= 300 && shown.afterMs < 3000,
                     qPrintable(u"the loading screen showed after %1 ms"_s.arg(shown.afterMs)));
    }
};

QTEST_MAIN(TestWindowShowing)
#include "tst_windowshowing.moc"
