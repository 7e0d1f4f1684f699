#include "catalog.h"
#include "coursecatalog.h"
#include "learningprogress.h"
#include "startuplog.h"
#include "tarvelaappstate.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
QStringList startupLines;
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(u"[Tarvela startup] "_s))
        startupLines.append(message);
}
} // namespace

// The start-up attempt: two phases side by side, the outcome only once both
// have ended, and retries.
class TestStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    int m_catalogCalls = 0;
    int m_progressCalls = 0;
    bool m_catalogFails = false;
    bool m_progressFails = false;
    QStringList m_order;

    void install()
    {
        TarvelaAppState::setDefaultLoaders(
            [this] {
                ++m_catalogCalls;
                m_order.append(u"catalog"_s);
                if (m_catalogFails)
                    throw CatalogError(CatalogError::Kind::Format, "Invalid hit-path command",
                                       "sections[0].lessons[0].pages[0].hotspots[0].hitPaths[0].commands[0]");
                return std::make_shared<const Catalog>(Catalog::fromJsonText(R"({"sections":[]})"));
            },
            [this] {
                ++m_progressCalls;
                m_order.append(u"preferences"_s);
                if (m_progressFails)
                    throw PreferencesError("cannot open the store");
                return LearningProgress::load(m_config.filePath(u"Tarvela.ini"_s));
            });
    }

private slots:
    void init()
    {
        m_catalogCalls = m_progressCalls = 0;
        m_catalogFails = m_progressFails = false;
        m_order.clear();
        startupLines.clear();
        qInstallMessageHandler(collect);
        install();
    }
    void cleanup() { qInstallMessageHandler(nullptr); }

    void outcome_data()
    {
        QTest::addColumn<bool>("catalogFails");
        QTest::addColumn<bool>("progressFails");
        QTest::addColumn<QStringList>("failedPhases");
        QTest::newRow("both succeed") << false << false << QStringList{};
        QTest::newRow("catalog fails") << true << false << QStringList{u"catalog"_s};
        QTest::newRow("preferences fail") << false << true << QStringList{u"preferences"_s};
        QTest::newRow("both fail") << true << true << QStringList{u"catalog"_s, u"preferences"_s};
    }
    void outcome()
    {
        QFETCH(bool, catalogFails);
        QFETCH(bool, progressFails);
        QFETCH(QStringList, failedPhases);
        m_catalogFails = catalogFails;
        m_progressFails = progressFails;
        TarvelaAppState state;
        QSignalSpy changes(&state, &TarvelaAppState::statusChanged);
        state.componentComplete();
        // Nothing runs before the event loop: the loading screen shows first.
        QCOMPARE(state.status(), TarvelaAppState::Status::Loading);
        QCOMPARE(m_catalogCalls + m_progressCalls, 0);
        QTRY_VERIFY(state.status() != TarvelaAppState::Status::Loading);
        // A quick failure of one phase never cuts the other short.
        QCOMPARE(m_order, (QStringList{u"catalog"_s, u"preferences"_s}));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(state.status(), failedPhases.isEmpty() ? TarvelaAppState::Status::Ready : TarvelaAppState::Status::Failed);
        QCOMPARE(state.catalog() != nullptr, failedPhases.isEmpty());
        QCOMPARE(state.progress() != nullptr, failedPhases.isEmpty());
        QCOMPARE(startupLines.size(), failedPhases.size());
        for (int i = 0; i < failedPhases.size(); ++i)
            QVERIFY(startupLines[i].startsWith(u"[Tarvela startup] "_s + failedPhases[i] + u" failed: "_s));
    }

    void logLineCarriesErrorTextAndTrace()
    {
        m_catalogFails = true;
        TarvelaAppState state;
        state.componentComplete();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Failed);
        QCOMPARE(startupLines.size(), 1);
        QCOMPARE(startupLines.first(),
                 u"[Tarvela startup] catalog failed: Invalid hit-path command\n"
                 "#0 assets/catalog.json at sections[0].lessons[0].pages[0].hotspots[0].hitPaths[0].commands[0]"_s);
    }

    void retryRunsBothPhasesAgainAndKeepsTheErrorMeanwhile()
    {
        m_progressFails = true;
        TarvelaAppState state;
        state.componentComplete();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Failed);
        QList<TarvelaAppState::Status> seen;
        connect(&state, &TarvelaAppState::statusChanged, this, [&] { seen.append(state.status()); });

        // Still failing: retrying, then failed again, with a new line.
        startupLines.clear();
        state.retry();
        QCOMPARE(state.status(), TarvelaAppState::Status::Retrying);
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Failed);
        QCOMPARE(startupLines.size(), 1);
        QCOMPARE(m_catalogCalls, 2);
        QCOMPARE(m_progressCalls, 2);

        // The cause is gone: the next retry reaches the home.
        m_progressFails = false;
        state.retry();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Ready);
        QCOMPARE(seen, (QList<TarvelaAppState::Status>{TarvelaAppState::Status::Retrying, TarvelaAppState::Status::Failed,
                                                       TarvelaAppState::Status::Retrying, TarvelaAppState::Status::Ready}));
        QCOMPARE(state.attempts(), 3);
    }

    void retryIsIgnoredUnlessFailed()
    {
        TarvelaAppState state;
        state.componentComplete();
        state.retry();
        QTRY_COMPARE(state.status(), TarvelaAppState::Status::Ready);
        state.retry();
        QCOMPARE(state.status(), TarvelaAppState::Status::Ready);
        QCOMPARE(state.attempts(), 1);
        QCOMPARE(m_catalogCalls, 1);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
