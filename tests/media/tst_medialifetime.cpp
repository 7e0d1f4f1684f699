#include "media/mediaengine.h"
#include "media/mpvcore.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Cores against the application object's lifetime: every core a player let
// go is destroyed by the time the application object has gone, not later
// during static destruction when mpv's threads may find the rest gone.
class TestMediaLifetime : public QObject
{
    Q_OBJECT

    static std::unique_ptr<QCoreApplication> makeApplication()
    {
        static int argc = 1;
        static char name[] = "tst_medialifetime";
        static char *argv[] = {name, nullptr};
        return std::make_unique<QCoreApplication>(argc, argv);
    }

private slots:
    void coresGoWithTheApplication_data()
    {
        QTest::addColumn<int>("cores");
        QTest::addColumn<bool>("waitUntilReady");
        QTest::newRow("one ready core") << 1 << true;
        QTest::newRow("cores still being made") << 3 << false;
    }

    void coresGoWithTheApplication()
    {
        QFETCH(int, cores);
        QFETCH(bool, waitUntilReady);
        auto application = makeApplication();
        QVERIFY(MediaEngine::initialize().isEmpty());
        const int before = MpvCore::liveCores();
        for (int i = 0; i < cores; ++i) {
            auto core = std::make_unique<MpvCore>(nullptr, MpvCore::Options{{"vid", "no"}},
                                                  std::vector<MpvCore::Observed>{}, MpvCore::EventHandler{});
            if (waitUntilReady) {
                QSignalSpy ready(core.get(), &MpvCore::ready);
                QVERIFY(ready.wait());
                QCOMPARE(MpvCore::liveCores(), before + 1);
            }
        }
        application.reset();
        QCOMPARE(MpvCore::liveCores(), before);
    }
};

QTEST_APPLESS_MAIN(TestMediaLifetime)
#include "tst_medialifetime.moc"
