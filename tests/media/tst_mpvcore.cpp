#include "catalog/assetbundle.h"
#include "media/mediaengine.h"
#include "media/mpvcore.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <mpv/client.h>

#include <memory>
#include <vector>

// The one wrapper of an mpv core, on the real libmpv: calls made while the
// core is being set up, replies, an owner that goes inside a handler, and
// the bundle kept as long as the core.
class TestMpvCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(MediaEngine::initialize().isEmpty());
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("assets/sounds")));
        // A WAV header with no samples: loads, and ends at once.
        QByteArray wav("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\0\0\0\0", 44);
        QFile file(m_dir.filePath(QStringLiteral("assets/sounds/empty.wav")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(wav), wav.size());
    }

    // Calls wait for the core and go out in the order they were made; a
    // loadfile's reply tells its playlist entry.
    void callsMadeWhileCreatingGoOutInOrder()
    {
        MpvCore core(bundle(), {{"vid", "no"}, {"idle", "yes"}}, {}, {});
        QCOMPARE(core.state(), MpvCore::State::Creating);
        std::vector<QString> replies;
        int64_t entry = -1;
        core.setProperty("volume", "37", [&](const MpvCore::Reply &reply) {
            replies.push_back(QStringLiteral("volume %1").arg(reply.error));
        });
        core.command({"loadfile", "asset:///sounds/empty.wav"}, [&](const MpvCore::Reply &reply) {
            replies.push_back(QStringLiteral("loadfile %1").arg(reply.error));
            entry = reply.playlistEntry;
        });
        core.setProperty("no-such-property", "1", [&](const MpvCore::Reply &reply) {
            replies.push_back(QStringLiteral("unknown %1").arg(reply.error < 0 ? "refused" : "taken"));
        });
        QVERIFY(replies.empty()); // never from inside the call
        QTRY_COMPARE(replies.size(), size_t(3));
        QCOMPARE(core.state(), MpvCore::State::Ready);
        QCOMPARE(replies, (std::vector<QString>{"volume 0", "loadfile 0", "unknown refused"}));
        QVERIFY(entry >= 0);
    }

    // A released core answers later calls with an error, from the event
    // loop, and delivers nothing else.
    void releasedCoreAnswersLaterWithAnError()
    {
        int events = 0;
        MpvCore core(bundle(), {{"vid", "no"}, {"idle", "yes"}}, {{1, "volume", MPV_FORMAT_DOUBLE}},
                     [&events](const mpv_event &) { ++events; });
        QSignalSpy ready(&core, &MpvCore::ready);
        QVERIFY(ready.wait());
        QTRY_VERIFY(events > 0); // the observed volume's first report
        core.release();
        QVERIFY(!core.shared());
        const int before = events;
        std::optional<int> error;
        core.command({"stop"}, [&error](const MpvCore::Reply &reply) { error = reply.error; });
        QVERIFY(!error);
        QTRY_VERIFY(error.has_value());
        QVERIFY(*error < 0);
        QCOMPARE(events, before);
    }

    // A handler may delete the core's owner, and the core with it.
    void ownerDeletedInsideAHandler()
    {
        auto *owner = new QObject;
        QPointer<QObject> alive(owner);
        auto *core = new MpvCore(bundle(), {{"vid", "no"}, {"idle", "yes"}},
                                 {{1, "volume", MPV_FORMAT_DOUBLE}, {2, "mute", MPV_FORMAT_FLAG}},
                                 [owner](const mpv_event &) { delete owner; }, owner);
        core->setProperty("volume", "20");
        core->setProperty("mute", "yes");
        QTRY_VERIFY(!alive);
    }

    // The render context's hold keeps the core, and the core its bundle,
    // past the owner; the last holder lets both go.
    void bundleLastsAsLongAsTheCore()
    {
        auto made = bundle();
        const std::weak_ptr<const AssetBundle> watched = made;
        auto core = std::make_unique<MpvCore>(std::move(made), MpvCore::Options{{"vid", "no"}}, std::vector<MpvCore::Observed>{},
                                              MpvCore::EventHandler{});
        QSignalSpy ready(core.get(), &MpvCore::ready);
        QVERIFY(ready.wait());
        std::shared_ptr<mpv_handle> held = core->shared();
        QVERIFY(held);
        core.reset();
        QVERIFY(!watched.expired());
        held.reset();
        // Destroyed on a worker thread, then the bundle goes.
        QTRY_VERIFY(watched.expired());
    }

private:
    std::shared_ptr<const AssetBundle> bundle() const { return std::make_shared<const AssetBundle>(m_dir.path()); }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestMpvCore)
#include "tst_mpvcore.moc"
