// The home screen of the real window on curricula of growing size: time
// from an input event (keystroke in the search field, favourite toggle,
// language switch) to the next frame on screen, and resident memory once
// the home has shown.
//
// Curricula: the bundle's own demo, 300 lessons with outlined pages (about
// 40 MB of JSON) and 5,000 lessons. Each runs in a child process of its own
// (the same program, told by BENCH_HOME_SCALE_CURRICULUM), so that each
// memory figure is its own. Needs a display with OpenGL:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" bench_home_scale

#include "app/applaunch.h"
#include "catalog/assetbundle.h"
#include "benchsupport.h"
#include "windowitems.h"
#include "catalog/catalog.h"
#include "home_scale_curricula.h"
#include "media/mediaengine.h"
#include "app/qmlplugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

using Bench::Clock;
using Bench::nowNs;
using Bench::median;

namespace {

// The parent puts this name and kBundleVariable into the environment of each child. main() takes a
// value that is not empty as the sign to run as a child.
constexpr const char *kCurriculumVariable = "BENCH_HOME_SCALE_CURRICULUM";
constexpr const char *kBundleVariable = "BENCH_HOME_SCALE_BUNDLE";
// Set: the child only loads the course model, without a window.
constexpr const char *kModelOnlyVariable = "BENCH_HOME_SCALE_MODEL_ONLY";
// The longest an event may take to show a frame; a slower one is recorded as having shown none.
constexpr int kEventTimeoutMs = 5000;
// Three rounds of a ten-character query give up to 30 keystroke samples and 3 of clearing.
constexpr int kKeystrokeRounds = 3;
constexpr int kFavoriteClicks = 10;
constexpr int kLanguageCycles = 2;
// Ten characters; the shared word of the generated titles.
constexpr const char *kQuery = "vocabulary";
// The demo has three lessons; one holds this.
constexpr const char *kDemoQuery = "the letter";

// ---------------------------------------------------------------------------
// Child: the real window on one curriculum

double procStatusMb(const char *key)
{
    QFile file(u"/proc/self/status"_s);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Takes the line that starts with key, colon included, and converts its first number from kB:
    // "VmRSS: 204800 kB" gives 200 MB. A missing file or key gives -1, which cannot be taken for a
    // size.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Bytes handed out by malloc and not freed, in MB.
double heapInUseMb()
{
    // uordblks counts the blocks in use inside malloc's arenas and hblkhd the large ones that are
    // mapped separately. Without the second, big buffers would be missing from the figure.
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void result(const char *figure, const QString &curriculum, double value, const char *unit)
{
    // runCurriculumChild() parses this line as exactly four fields parted by single spaces, so no
    // argument may hold a space. The curriculum becomes the end of the name, as in
    // keystroke_ms_median_300. Flushing at once hands the figure to the parent even if the child
    // is killed later.
    std::printf("RESULT %s_%s %.1f %s\n", figure, qPrintable(curriculum), value, unit);
    std::fflush(stdout);
}

// Watches the window's frames from the render thread. A frame counts for
// an event only when its synchronisation began after the event was sent:
// a frame already being rendered then does not show the event's effect.
class FrameProbe : public QObject
{
public:
    // The window's signals are connected directly, so the handlers run on the thread that emits
    // them, which is the render thread in the threaded loop. The marks and times they share with
    // the waiting thread are therefore atomic, and the loop is ended through a queued call, which
    // runs on the probe's own thread, where m_loop is set and cleared.
    explicit FrameProbe(QQuickWindow *window) : m_window(window)
    {
        connect(window, &QQuickWindow::beforeSynchronizing, this, [this] {
            if (m_armed.load())
                m_synced.store(true);
        }, Qt::DirectConnection);
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            const qint64 at = nowNs();
            m_lastSwap.store(at);
            // The probe belongs to the thread that created it, so a swap reported on another one
            // shows that the threaded render loop is in use.
            if (QThread::currentThread() != thread())
                m_renderThread.store(true);
            // The exchange lets one swap answer the event; the frames after it find m_armed false
            // and leave m_frameAt alone. A swap whose synchronisation came before arm() finds
            // m_synced false and is passed over.
            if (m_synced.load() && m_armed.exchange(false)) {
                m_frameAt.store(at);
                QMetaObject::invokeMethod(this, [this] {
                    if (m_loop)
                        m_loop->quit();
                }, Qt::QueuedConnection);
            }
        }, Qt::DirectConnection);
        connect(window, &QQuickWindow::sceneGraphInitialized, this, [this] {
            // glGetString needs a current context, which the rendering thread has at this point.
            // Without OpenGL the name stays empty.
            if (QOpenGLContext *context = QOpenGLContext::currentContext()) {
                const auto *renderer = context->functions()->glGetString(GL_RENDERER);
                m_renderer = renderer ? QString::fromLatin1(reinterpret_cast<const char *>(renderer)) : QString();
            }
        }, Qt::DirectConnection);
    }

    QString renderer() const { return m_renderer; }
    bool threaded() const { return m_renderThread.load(); }

    // Milliseconds from start to the first frame whose synchronisation
    // followed arm(); nothing when none came in time.
    std::optional<double> waitForFrame(qint64 start)
    {
        if (m_frameAt.load() < 0) {
            // start is a nowNs() time from before the event, so the time spent handling the event
            // comes off the wait: after 1,200 ms there are 3,800 ms left. If nothing is left, the
            // loop is skipped and m_frameAt alone decides.
            const qint64 remaining = kEventTimeoutMs - (nowNs() - start) / 1000000;
            if (remaining > 0) {
                QEventLoop loop;
                m_loop = &loop;
                QTimer::singleShot(int(remaining), &loop, &QEventLoop::quit);
                // The frame may have come while the loop was being set up.
                if (m_frameAt.load() < 0)
                    loop.exec();
                // Cleared before the loop is destroyed: a quit queued by a late frame may still
                // run in some later event loop and must then find null.
                m_loop = nullptr;
            }
        }
        m_armed.store(false);
        const qint64 at = m_frameAt.load();
        // A frame that did come, but more than kEventTimeoutMs after start, counts as none as
        // well. This happens when handling the event alone took longer than the limit.
        if (at < 0 || (at - start) / 1e6 > kEventTimeoutMs)
            return std::nullopt;
        return (at - start) / 1e6;
    }

    void arm()
    {
        // m_armed is set last, so that a handler which sees it finds the frame time and the mark
        // of the previous event already reset.
        m_frameAt.store(-1);
        m_synced.store(false);
        m_armed.store(true);
    }

    // Runs the event loop until no frame has been swapped for quietMs;
    // false when the window kept drawing for maxMs.
    bool settle(int quietMs = 250, int maxMs = 5000)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        QEventLoop loop;
        QTimer tick;
        bool quiet = false;
        connect(&tick, &QTimer::timeout, &loop, [&] {
            // Quiet means quietMs since the call as well as since the last swap. Without the first
            // condition, a call right after an event could return on older silence, before the
            // first frame of that event. With the default, a last swap 100 ms after the call ends
            // the wait at about 350 ms.
            quiet = elapsed.elapsed() >= quietMs && (nowNs() - m_lastSwap.load()) / 1000000 >= quietMs;
            if (quiet || elapsed.elapsed() >= maxMs)
                loop.quit();
        });
        tick.start(10);
        loop.exec();
        return quiet;
    }

    void wait(int ms)
    {
        // Events are handled during the wait, so the window goes on loading and drawing, which it
        // could not do during a sleep.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    QQuickWindow *m_window;
    std::atomic<bool> m_armed{false}, m_synced{false}, m_renderThread{false};
    // Both are nowNs() times; m_frameAt is -1 as long as no frame has answered the armed event.
    std::atomic<qint64> m_frameAt{-1}, m_lastSwap{0};
    QString m_renderer;
    // Not owned: it points to the local loop of waitForFrame() while that waits and is null at
    // other times.
    QEventLoop *m_loop = nullptr;
};

// Finds items by object name and sends them mouse and key events through QTest, timing them with
// the probe. The window and the probe are borrowed and must outlive it. Item pointers hold just
// until the scene drops the item, so callers look items up again after a change.
class HomeDriver
{
public:
    HomeDriver(QQuickWindow *window, FrameProbe &probe) : m_window(window), m_probe(probe) {}

    QQuickItem *top() const { return Bench::topItem(m_window); }

    QList<QQuickItem *> findAll(const std::function<bool(const QString &)> &matches) const
    {
        return Bench::findItems(m_window, matches);
    }

    QQuickItem *findVisible(const QString &name) const
    {
        // isVisible() is also true for an item that is scrolled away, and a click at its centre
        // would then hit something else, hence the second test. If several items share the name,
        // the first one that passes is returned.
        for (QQuickItem *item : findAll([&](const QString &n) { return n == name; }))
            if (item->isVisible() && inView(item))
                return item;
        return nullptr;
    }

    QQuickItem *waitForVisible(const QString &name, int timeoutMs = kEventTimeoutMs)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        // Looks the name up afresh every 20 ms, since the item may not exist yet at the first
        // look, and handles events in between so that it can appear. Returns null after timeoutMs.
        while (elapsed.elapsed() < timeoutMs) {
            if (QQuickItem *item = findVisible(name))
                return item;
            m_probe.wait(20);
        }
        return nullptr;
    }

    static bool isFlickable(const QObject *object)
    {
        // Compares names along the whole chain of base classes, so list and grid views, which
        // derive from QQuickFlickable, match too. The class itself is private to Qt Quick, so
        // there is no public type to cast to.
        for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass())
            if (qstrcmp(meta->className(), "QQuickFlickable") == 0)
                return true;
        return false;
    }

    // Whether the item's centre shows: inside the window and inside every
    // clipping ancestor (list and scroll views).
    bool inView(QQuickItem *item) const
    {
        const QPointF centre(item->width() / 2, item->height() / 2);
        const QPointF inScene = item->mapToScene(centre);
        // Left and top edges belong to the window, right and bottom ones do not: in a window 1280
        // wide, x = 1279 shows and x = 1280 does not. A partly hidden item passes if its centre
        // shows, which is where clicks land.
        if (inScene.x() < 0 || inScene.y() < 0 || inScene.x() >= m_window->width() || inScene.y() >= m_window->height())
            return false;
        for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
            if (!parent->clip())
                continue;
            const QPointF inParent = item->mapToItem(parent, centre);
            if (!QRectF(0, 0, parent->width(), parent->height()).contains(inParent))
                return false;
        }
        return true;
    }

    // Scrolls the nearest scroll view holding the item until its centre shows.
    void scrollIntoView(QQuickItem *item)
    {
        for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
            if (!isFlickable(parent))
                continue;
            // y is the centre's place within the viewport, so contentY + y is its place in the
            // content. Taking off a third of the height puts the item a third of the way down:
            // contentY 100, y 900 and height 600 give a target of 800.
            const double y = item->mapToItem(parent, QPointF(0, item->height() / 2)).y();
            const double originY = parent->property("originY").toDouble();
            // The last position that still fills the view: content of 2,000 in a view of 600 with
            // origin 0 gives 1,400. The max() covers content shorter than the view, where the
            // upper bound would fall below originY and std::clamp would be undefined.
            const double most = originY + std::max(0.0, parent->property("contentHeight").toDouble() - parent->height());
            const double target = parent->property("contentY").toDouble() + y - parent->height() / 3;
            parent->setProperty("contentY", std::clamp(target, originY, most));
            return;
        }
    }

    QPoint centreOf(QQuickItem *item) const
    {
        // Scene coordinates are those of the window, which is what the QTest mouse functions
        // expect.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    void click(QQuickItem *item)
    {
        const QPoint at = centreOf(item);
        QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, at);
    }

    // A click measured from its press to the first frame after its release.
    std::optional<double> measuredClick(QQuickItem *item)
    {
        const QPoint at = centreOf(item);
        const qint64 start = nowNs();
        QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, at);
        // Armed between press and release, so a frame that was synchronised for the press alone
        // does not end the measurement. The clock has been running since before the press.
        m_probe.arm();
        QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, at);
        return m_probe.waitForFrame(start);
    }

    std::optional<double> measuredKey(char key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const qint64 start = nowNs();
        // Armed before the key is sent, so that a frame drawn while the key is still being handled
        // is not missed. The handling itself counts, as start was taken earlier.
        m_probe.arm();
        QTest::keyClick(m_window, key, modifiers);
        return m_probe.waitForFrame(start);
    }

    // The same measurement for keys that have no character, such as Backspace.
    std::optional<double> measuredKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const qint64 start = nowNs();
        m_probe.arm();
        QTest::keyClick(m_window, key, modifiers);
        return m_probe.waitForFrame(start);
    }

private:
    QQuickWindow *m_window;
    FrameProbe &m_probe;
};

QString enumKey(QObject *object, const char *name)
{
    // Turns an enum property into the name of its current value, so that callers can compare names
    // without knowing the type. An unknown property, one that is no enum or a value without a name
    // gives an empty string.
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return {};
    const QMetaProperty property = meta->property(index);
    return QString::fromLatin1(property.enumerator().valueToKey(property.read(object).toInt()));
}

struct Samples
{
    // In order; nothing for an event that showed no frame in time.
    std::vector<std::optional<double>> events;

    void add(const std::optional<double> &value) { events.push_back(value); }
    int failures() const { return int(std::count(events.begin(), events.end(), std::nullopt)); }
};

// Carries out the steps of one curriculum and reports their figures. A failure is logged and kept
// in m_failed, which is never reset: the memory figures at the end are still printed, and
// runWindowChild() turns the mark into the exit code.
class ChildRun
{
public:
    ChildRun(QString curriculum, QQuickWindow *window, FrameProbe &probe)
        : m_curriculum(std::move(curriculum)), m_window(window), m_probe(probe), m_driver(window, probe)
    {}

    bool failed() const { return m_failed; }

    void fail(const QString &why)
    {
        std::fprintf(stderr, "[%s] FAILED: %s\n", qPrintable(m_curriculum), qPrintable(why));
        m_failed = true;
    }

    void log(const QString &text) { std::fprintf(stderr, "[%s] %s\n", qPrintable(m_curriculum), qPrintable(text)); }

    // Events without a frame in time count as slower than every other: the
    // median stays exact while they are fewer than half, and the run fails.
    void report(const char *figure, const Samples &samples)
    {
        const int total = int(samples.events.size());
        const int failures = samples.failures();
        if (failures > 0)
            fail(u"%1: %2 of %3 events showed no frame within %4 ms"_s.arg(QLatin1String(figure))
                     .arg(failures)
                     .arg(total)
                     .arg(kEventTimeoutMs));
        // With half of the events missing, the middle of the sorted list would touch an infinite
        // value. One missing of four is still fine: 10, 12, 14 and infinity give (12 + 14) / 2 =
        // 13.
        if (total == 0 || failures * 2 >= total) {
            fail(u"%1: no median"_s.arg(QLatin1String(figure)));
            return;
        }
        std::vector<double> values;
        for (const std::optional<double> &event : samples.events)
            values.push_back(event.value_or(std::numeric_limits<double>::infinity()));
        const double middle = median(values);
        // The slowest value is computed when nothing failed; otherwise it would be infinite, so
        // the limit is shown in its place.
        log(u"%1: median %2 ms, slowest %3 over %4 events"_s.arg(QLatin1String(figure))
                .arg(middle, 0, 'f', 1)
                .arg(failures ? u"> %1 ms"_s.arg(kEventTimeoutMs)
                              : u"%1 ms"_s.arg(*std::max_element(values.begin(), values.end()), 0, 'f', 1))
                .arg(total));
        // "keystroke" becomes keystroke_ms_median here, and result() adds the curriculum, which
        // gives the names that main() looks for.
        result((std::string(figure) + "_ms_median").c_str(), m_curriculum, middle, "ms");
    }

    static QString listed(const Samples &samples, std::size_t from = 0)
    {
        QStringList out;
        // from lets keystrokes() list just the latest round of samples it collects across rounds:
        // with ten keys per round, the second starts at index 10.
        for (std::size_t i = from; i < samples.events.size(); ++i) {
            const std::optional<double> &event = samples.events[i];
            out.append(event ? QString::number(*event, 'f', 0) : u">%1"_s.arg(kEventTimeoutMs));
        }
        return out.join(u' ');
    }

    bool waitForHome()
    {
        // The state object may be a named child of the window or the value of its appState
        // property; either will do.
        QObject *state = m_window->findChild<QObject *>(u"app-state"_s);
        if (!state)
            state = m_window->property("appState").value<QObject *>();
        if (!state) {
            fail(u"no object named app-state"_s);
            return false;
        }
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 300000) {
            const QString status = enumKey(state, "status");
            // Ready alone is not enough: the home must also be on screen before anything on it can
            // be clicked. Failed ends the wait at once instead of after the full 300 s.
            if (status == u"Ready" && m_driver.findVisible(u"learning-home"_s)) {
                log(u"home shown after %1 ms"_s.arg(elapsed.elapsed()));
                return true;
            }
            if (status == u"Failed") {
                fail(u"the curriculum did not load (status Failed)"_s);
                return false;
            }
            m_probe.wait(20);
        }
        fail(u"no home screen within 300 s"_s);
        return false;
    }

    QQuickItem *searchField()
    {
        QQuickItem *field = nullptr;
        // Each pass scrolls a field that is out of view, lets the window settle and tests it
        // again. After three passes without success the run is marked as failed and null is
        // returned.
        for (int attempt = 0; attempt < 3 && !field; ++attempt) {
            for (QQuickItem *item : m_driver.findAll([](const QString &n) { return n == u"lesson-search"; })) {
                if (!item->isVisible())
                    continue;
                if (!m_driver.inView(item)) {
                    m_driver.scrollIntoView(item);
                    m_probe.settle();
                }
                if (m_driver.inView(item)) {
                    field = item;
                    break;
                }
            }
        }
        if (!field)
            fail(u"no visible lesson-search"_s);
        return field;
    }

    bool focusSearch(QQuickItem *field)
    {
        // Keys sent without focus would be timed without reaching the field, so focus is forced if
        // the click did not give it. settle() lets the frames caused by the focus change pass
        // before a key is measured.
        m_driver.click(field);
        m_probe.settle();
        if (!field->hasActiveFocus()) {
            log(u"the click left the search field without focus; forcing it"_s);
            field->forceActiveFocus();
            m_probe.settle();
        }
        if (!field->hasActiveFocus()) {
            fail(u"lesson-search takes no focus"_s);
            return false;
        }
        return true;
    }

    bool typeQuery(const QByteArray &query, Samples *samples)
    {
        QQuickItem *field = searchField();
        if (!field || !focusSearch(field))
            return false;
        for (char c : query) {
            const std::optional<double> ms = m_driver.measuredKey(c);
            // samples is null when the typing just prepares another measurement, as in
            // favorites().
            if (samples)
                samples->add(ms);
            // Waits for the window to become quiet, so that late frames of this key are not
            // counted for the next one.
            m_probe.settle();
        }
        // A lost key could still have been followed by a frame and so have a time. Comparing the
        // text shows that every character arrived.
        const QString text = field->property("text").toString();
        if (text != QString::fromLatin1(query)) {
            fail(u"the search field holds \"%1\" after typing \"%2\""_s.arg(text, QString::fromLatin1(query)));
            return false;
        }
        return true;
    }

    // Select all, then Backspace; the latter is measured.
    bool clearQuery(Samples *samples)
    {
        QQuickItem *field = searchField();
        if (!field)
            return false;
        // A field that still has the focus from typing is not clicked again.
        if (!field->hasActiveFocus() && !focusSearch(field))
            return false;
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        m_probe.settle();
        const std::optional<double> ms = m_driver.measuredKey(Qt::Key_Backspace);
        if (samples)
            samples->add(ms);
        m_probe.settle();
        if (!field->property("text").toString().isEmpty()) {
            fail(u"the search field did not clear"_s);
            return false;
        }
        return true;
    }

    int shownRows() const
    {
        int rows = 0;
        // Takes one favourite button per lesson row. Rows outside the view count as well, because
        // isVisible() ignores scrolling and clipping; each true adds 1.
        for (QQuickItem *item : m_driver.findAll([](const QString &n) { return n.startsWith(u"favorite-"); }))
            rows += item->isVisible();
        return rows;
    }

    // A frame that changes nothing: what every figure includes at least.
    void idleFrames()
    {
        Samples samples;
        for (int i = 0; i < 10; ++i) {
            const qint64 start = nowNs();
            m_probe.arm();
            // Asks for a frame although no item has changed. The probe is armed first, since the
            // frame may start right away.
            m_window->update();
            samples.add(m_probe.waitForFrame(start));
            m_probe.settle();
        }
        log(u"idle frames in ms: %1"_s.arg(listed(samples)));
        report("idle_frame", samples);
    }

    void keystrokes(const QByteArray &query)
    {
        Samples typing, clearing;
        QElapsedTimer elapsed;
        elapsed.start();
        for (int round = 0; round < kKeystrokeRounds && !m_failed; ++round) {
            const std::size_t from = typing.events.size();
            // A round that fails returns without a report, so samples from a field with the wrong
            // text never reach a median.
            if (!typeQuery(query, &typing))
                return;
            log(u"round %1: \"%2\" builds %3 lesson rows; keystrokes in ms: %4"_s.arg(round + 1)
                    .arg(QString::fromLatin1(query))
                    .arg(shownRows())
                    .arg(listed(typing, from)));
            if (!clearQuery(&clearing))
                return;
            // Enough samples for a median when each keystroke takes seconds.
            if (elapsed.elapsed() > 120000)
                break;
        }
        report("keystroke", typing);
        report("clear", clearing);
    }

    QQuickItem *firstFavoriteButton()
    {
        // Returns the topmost button in view. If none is, it scrolls to the topmost one and
        // searches again, up to four times, because the scroll may have replaced the items found
        // before.
        for (int attempt = 0; attempt < 4; ++attempt) {
            QList<QQuickItem *> buttons = m_driver.findAll([](const QString &n) { return n.startsWith(u"favorite-"); });
            buttons.removeIf([](QQuickItem *item) { return !item->isVisible() || item->width() <= 0; });
            if (buttons.isEmpty())
                return nullptr;
            // Sorts by place on screen, so the choice does not depend on the order in which the
            // items were found.
            std::sort(buttons.begin(), buttons.end(), [](QQuickItem *a, QQuickItem *b) {
                return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
            });
            for (QQuickItem *button : buttons)
                if (m_driver.inView(button))
                    return button;
            m_driver.scrollIntoView(buttons.first());
            m_probe.settle();
        }
        return nullptr;
    }

    void favorites(const QByteArray &query)
    {
        if (!typeQuery(query, nullptr))
            return;
        QQuickItem *first = firstFavoriteButton();
        if (!first) {
            fail(u"no visible favorite-<lessonId> button after typing a query"_s);
            return;
        }
        // Rows may be rebuilt by each toggle: find the button by name each time.
        const QString name = first->objectName();
        log(u"toggling %1"_s.arg(name));
        Samples samples;
        for (int i = 0; i < kFavoriteClicks; ++i) {
            QQuickItem *button = m_driver.findVisible(name);
            if (!button) {
                fail(name + u" is no longer visible"_s);
                return;
            }
            samples.add(m_driver.measuredClick(button));
            m_probe.settle();
        }
        log(u"favourite toggles in ms: %1"_s.arg(listed(samples)));
        report("favorite", samples);
        // Leaves the field empty again, so that languages() starts from the unfiltered home.
        clearQuery(nullptr);
    }

    void languages()
    {
        Samples samples;
        for (int cycle = 0; cycle < kLanguageCycles; ++cycle) {
            // The cycle ends on ar and begins with en, so from the second switch on each one
            // really changes the language, also where one cycle meets the next. Two cycles give
            // six samples.
            for (const QString language : {u"en"_s, u"fr"_s, u"ar"_s}) {
                QQuickItem *picker = m_driver.findVisible(u"language-picker"_s);
                if (!picker) {
                    fail(u"no visible language-picker"_s);
                    return;
                }
                // Opening the menu is not part of the figure; the click on the option is what gets
                // measured.
                m_driver.click(picker);
                QQuickItem *option = m_driver.waitForVisible(u"language-option-"_s + language);
                if (!option) {
                    fail(u"the language menu shows no language-option-"_s + language);
                    return;
                }
                // Let the opening transition end.
                m_probe.settle();
                samples.add(m_driver.measuredClick(option));
                // The menu closes with a transition of its own.
                m_probe.settle();
                QElapsedTimer closing;
                closing.start();
                // Waits until the option is gone, at most kEventTimeoutMs, so that a menu still
                // closing does not get in the way of the next click on the picker.
                while (m_driver.findVisible(u"language-option-"_s + language) && closing.elapsed() < kEventTimeoutMs)
                    m_probe.wait(20);
                m_probe.settle();
            }
        }
        log(u"language switches (en fr ar ...) in ms: %1"_s.arg(listed(samples)));
        report("language", samples);
    }

    void memory(const char *figure)
    {
        // Prints VmRSS as the figure and the rest to the log. It is called under three names: once
        // the home has settled, after the events, and after malloc_trim().
        const double rss = procStatusMb("VmRSS:");
        log(u"%1: VmRSS %2 MB (anonymous %3, files %4), peak %5 MB"_s.arg(QLatin1String(figure))
                .arg(rss, 0, 'f', 1)
                .arg(procStatusMb("RssAnon:"), 0, 'f', 1)
                .arg(procStatusMb("RssFile:"), 0, 'f', 1)
                .arg(procStatusMb("VmHWM:"), 0, 'f', 1));
        result(figure, m_curriculum, rss, "MB");
    }

    // What the resident memory is made of: heap and other private memory,
    // and pages of mapped files (libraries, fonts).
    void memoryParts()
    {
        result("rss_anon_mb", m_curriculum, procStatusMb("RssAnon:"), "MB");
        result("rss_file_mb", m_curriculum, procStatusMb("RssFile:"), "MB");
        // VmHWM is the highest resident size so far. As this runs before the first measured event,
        // it covers start-up and loading.
        result("rss_peak_mb", m_curriculum, procStatusMb("VmHWM:"), "MB");
        result("heap_in_use_mb", m_curriculum, heapInUseMb(), "MB");
    }

private:
    QString m_curriculum;
    QQuickWindow *m_window;
    FrameProbe &m_probe;
    HomeDriver m_driver;
    bool m_failed = false;
};

int runWindowChild(int argc, char *argv[])
{
    const QString curriculum = qEnvironmentVariable(kCurriculumVariable);
    const QString bundle = qEnvironmentVariable(kBundleVariable);
    QTemporaryDir config;
    if (!config.isValid())
        return 1;
    // Gives the run an empty settings folder of its own, so that the user's settings neither
    // affect the figures nor get changed. It has to be set before the application starts to read
    // settings, and config is declared first so that the folder outlasts the application.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(u"Tarvela"_s);
    QGuiApplication::setApplicationName(u"Tarvela"_s);
    // A blinking cursor would draw a frame every half second while typing.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    if (QGuiApplication::platformName() != u"xcb") {
        std::fprintf(stderr, "needs the xcb platform, got %s\n", qPrintable(QGuiApplication::platformName()));
        return 2;
    }
    const QString mediaError = MediaEngine::initialize();
    if (!mediaError.isEmpty()) {
        std::fprintf(stderr, "media engine: %s\n", qPrintable(mediaError));
        return 1;
    }

    AppLaunch::prepare(bundle);
    QQmlApplicationEngine engine;
    if (!AppLaunch::loadMainWindow(engine, bundle))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    // Declared after the engine, which owns the window, so that the probe is destroyed before the
    // window it watches.
    FrameProbe probe(window);
    window->resize(1280, 800);
    window->requestActivate();
    if (!QTest::qWaitForWindowExposed(window, 10000)) {
        std::fputs("the window was never exposed\n", stderr);
        return 1;
    }
    // Exposure is required, since a window that is not exposed draws no frames. Activation is not,
    // as QTest sends keys to the window directly.
    if (!QTest::qWaitForWindowActive(window, 5000))
        std::fputs("the window did not become active; key events go to it regardless\n", stderr);

    ChildRun run(curriculum, window, probe);
    if (!run.waitForHome())
        return 1;
    if (window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
        run.log(u"WARNING: the scene graph is not OpenGL"_s);
    run.log(u"%1x%2, OpenGL renderer \"%3\", %4 render loop"_s.arg(window->width())
                .arg(window->height())
                .arg(probe.renderer(), probe.threaded() ? u"threaded"_s : u"basic"_s));
    if (window->width() < 1040)
        run.log(u"WARNING: the window is narrower than the wide layout"_s);

    // Let start-up work (parse thread, first frames, icon decoding) finish.
    if (!probe.settle(500, 10000))
        run.log(u"the window kept drawing for 10 s after the home showed"_s);
    // settle() notices frames but not work that draws nothing, such as that of other threads, so
    // another second passes before memory is read.
    probe.wait(1000);
    probe.settle();
    run.memory("rss_mb");
    run.memoryParts();

    const bool demo = curriculum == u"demo";
    const QByteArray query = demo ? kDemoQuery : kQuery;
    run.idleFrames();
    run.keystrokes(query);
    // main() expects the favourite and language figures for this curriculum alone. Each step needs
    // the state the one before leaves, so a failure skips the rest.
    if (curriculum == u"300") {
        if (!run.failed())
            run.favorites(query);
        if (!run.failed())
            run.languages();
    }

    run.memory("rss_mb_end");
    // Gives free heap pages back to the system, so the drop between the two figures is roughly
    // memory the program had freed but malloc still held: 400 MB before and 350 MB after would
    // mean about 50 MB.
    malloc_trim(0);
    run.memory("rss_mb_end_trimmed");
    return run.failed() ? 1 : 0;
}

// How much of the heap the course model alone holds once loaded.
int runModelChild(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString curriculum = qEnvironmentVariable(kCurriculumVariable);
    AssetBundle bundle(qEnvironmentVariable(kBundleVariable));
    // Taken once the bundle exists, so that its construction is not counted. The second reading
    // comes while the catalog is still alive, and what loading allocated and freed again is not in
    // the difference.
    const double before = heapInUseMb();
    try {
        const Catalog catalog = Catalog::load(bundle);
        const double held = heapInUseMb() - before;
        std::fprintf(stderr, "[%s] the course model alone holds %.1f MB of heap\n", qPrintable(curriculum), held);
        result("model_heap_mb", curriculum, held, "MB");
    } catch (const std::exception &error) {
        std::fprintf(stderr, "[%s] the catalog does not load: %s\n", qPrintable(curriculum), error.what());
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Parent: curricula, children, figures

bool writeFile(const QString &path, const std::string &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

// A bundle beside the built one: its own catalog, the same fonts and icon.
bool makeBundle(const QString &root, const QString &builtBundle, const CurriculumShape &shape, double *catalogMb)
{
    // root must be a new folder: QFile::link() and QFile::copy() refuse a target that exists, and
    // the function then returns false.
    if (!QDir().mkpath(root + u"/assets/branding"_s))
        return false;
    // The fonts are linked, not copied, so the built bundle has to stay in place while the
    // children run.
    if (!QFile::link(builtBundle + u"/fonts"_s, root + u"/fonts"_s))
        return false;
    if (!QFile::copy(builtBundle + u"/assets/branding/app-icon-1024.png"_s, root + u"/assets/branding/app-icon-1024.png"_s))
        return false;
    const GeneratedCurriculum curriculum = generateCurriculum(shape, kQuery);
    const std::string &json = curriculum.json;
    *catalogMb = double(json.size()) / 1e6;
    // 50 sections of 6 lessons make 300, and 100 sections of 50 make 5,000.
    const int lessons = shape.sections * shape.lessonsPerSection;
    std::fprintf(stderr, "%d lessons in %d sections: %.1f MB; \"%s\" is in %d of them\n", lessons, shape.sections,
                 *catalogMb, kQuery, curriculum.matching);
    return writeFile(root + u"/assets/catalog.json"_s, json);
}

std::map<std::string, double> runCurriculumChild(const QString &name, const QString &bundle, bool modelOnly, bool *ok)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts from the parent's environment, so that the display and platform settings checked in
    // main() reach the child.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kCurriculumVariable), name);
    environment.insert(QString::fromLatin1(kBundleVariable), bundle);
    if (modelOnly)
        environment.insert(QString::fromLatin1(kModelOnlyVariable), u"1"_s);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    // Half an hour at most. A child that runs longer is killed and *ok becomes false, but the
    // figures it had already printed are still read below.
    const bool finished = child.waitForFinished(30 * 60 * 1000);
    if (!finished)
        child.kill();
    *ok = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    std::map<std::string, double> figures;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // Other output is skipped. "RESULT rss_mb_300 412.5 MB" stores 412.5 under rss_mb_300; the
        // unit is dropped, so main() has to supply it again.
        if (parts.size() == 4 && parts[0] == "RESULT")
            figures[parts[1].toStdString()] = parts[2].toDouble();
    }
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    // Decided before any application object exists: the window child needs a QGuiApplication, and
    // a process can have just one application object at a time.
    if (!qEnvironmentVariableIsEmpty(kCurriculumVariable))
        return qEnvironmentVariableIsEmpty(kModelOnlyVariable) ? runWindowChild(argc, argv) : runModelChild(argc, argv);

    QCoreApplication app(argc, argv);
    // The checks come before the slow generating. An unsuitable display or platform exits with 2,
    // a failed preparation or run with 1.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("bench_home_scale needs a display with OpenGL; run it as\n"
                   "  QT_QPA_PLATFORM=xcb xvfb-run -a -s \"-screen 0 1280x800x24\" bench_home_scale\n",
                   stderr);
        return 2;
    }
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != u"xcb") {
        std::fprintf(stderr, "QT_QPA_PLATFORM is %s; the figures need the window on xcb\n", qPrintable(platform));
        return 2;
    }
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        std::fputs("QT_QUICK_BACKEND is set; the figures need the OpenGL scene graph\n", stderr);
        return 2;
    }
    const QString builtBundle = QStringLiteral(TARVELA_BUNDLE_DIR);
    if (!QFileInfo::exists(builtBundle + u"/assets/catalog.json"_s) || !QFileInfo(builtBundle + u"/fonts"_s).isDir()) {
        std::fprintf(stderr, "no built bundle at %s (build the tarvela_bundle target)\n", qPrintable(builtBundle));
        return 1;
    }

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::fputs("generating the curricula...\n", stderr);
    double catalogMb300 = 0, catalogMb5000 = 0;
    // Outlines fill the 300-lesson catalog; the 5,000-lesson one is mostly text.
    if (!makeBundle(dir.filePath(u"300"_s), builtBundle, {50, 6, 8, 14, 40}, &catalogMb300)
        || !makeBundle(dir.filePath(u"5000"_s), builtBundle, {100, 50, 2, 6, 0}, &catalogMb5000)) {
        std::fputs("cannot write the curricula\n", stderr);
        return 1;
    }

    std::map<std::string, double> figures;
    bool allOk = true;
    for (const auto &[name, bundle] : {std::pair{u"demo"_s, builtBundle}, std::pair{u"300"_s, dir.filePath(u"300"_s)},
                                       std::pair{u"5000"_s, dir.filePath(u"5000"_s)}}) {
        std::fprintf(stderr, "--- curriculum %s\n", qPrintable(name));
        bool ok = false, modelOk = false;
        // merge() keeps an entry that is already there, but the names do not clash, since each
        // ends in its curriculum and the model child prints a figure of its own. A failed child
        // does not stop the others; it makes the final exit code 1.
        figures.merge(runCurriculumChild(name, bundle, false, &ok));
        figures.merge(runCurriculumChild(name, bundle, true, &modelOk));
        if (!ok || !modelOk) {
            std::fprintf(stderr, "the %s run failed\n", qPrintable(name));
            allOk = false;
        }
    }
    // Both must be present, because operator[] would create a missing one as 0 and give a false
    // difference. 310 MB against 250 MB gives 60.
    if (figures.count("rss_mb_demo") && figures.count("rss_mb_300"))
        figures["rss_over_demo_mb"] = figures["rss_mb_300"] - figures["rss_mb_demo"];

    struct Figure
    {
        const char *name, *unit;
        double target; // 0: none
    };
    const Figure required[] = {
        {"keystroke_ms_median_300", "ms", 16},  {"keystroke_ms_median_5000", "ms", 50},
        {"favorite_ms_median_300", "ms", 16},   {"language_ms_median_300", "ms", 100},
        {"rss_mb_demo", "MB", 0},               {"rss_mb_300", "MB", 0},
        {"rss_over_demo_mb", "MB", 100},
    };
    std::fputs("--- figures (targets are not enforced)\n", stderr);
    // Prints the required figures in a fixed order. A missing one makes the program exit with 1,
    // while a target that is not met is just noted.
    for (const Figure &figure : required) {
        // The favourite and language figures exist for 300 lessons only.
        std::string printed = figure.name;
        // Cuts the four characters "_300", so favorite_ms_median_300 prints as favorite_ms_median.
        // The keystroke figure keeps its ending to stay apart from the one for 5,000 lessons. The
        // lookup still uses the full name.
        if (printed.ends_with("_median_300") && !printed.starts_with("keystroke"))
            printed.resize(printed.size() - 4);
        const auto found = figures.find(figure.name);
        if (found == figures.end()) {
            std::fprintf(stderr, "%s: not measured\n", printed.c_str());
            allOk = false;
            continue;
        }
        std::printf("RESULT %s %.1f %s\n", printed.c_str(), found->second, figure.unit);
        if (figure.target > 0)
            std::fprintf(stderr, "%s: %.1f %s, target <= %.0f %s: %s\n", printed.c_str(), found->second, figure.unit,
                         figure.target, figure.unit, found->second <= figure.target ? "met" : "NOT met");
        // Removed so that the loop at the end does not print it a second time.
        figures.erase(found);
    }
    std::printf("RESULT catalog_mb_300 %.1f MB\n", catalogMb300);
    std::printf("RESULT catalog_mb_5000 %.1f MB\n", catalogMb5000);
    // What is left was measured but is not required. The unit comes from the name:
    // clear_ms_median_300 contains "_ms_" and is a time, while heap_in_use_mb_300 does not and is
    // in MB.
    for (const auto &[name, value] : figures)
        std::printf("RESULT %s %.1f %s\n", name.c_str(), value, name.find("_ms_") != std::string::npos ? "ms" : "MB");
    return allOk ? 0 : 1;
}
