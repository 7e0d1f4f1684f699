// A long session of the real application on the demo curriculum, driven
// through its window: 500 lessons opened and closed, 1,000 recordings
// played from hotspots, 200 videos opened to their first frame, 100
// listening practices run to their end and 500 language switches. What
// it leaves behind against an idle home screen: resident memory, live mpv
// cores and threads, and every line the toolkit or a library printed.
// `--lessons N` runs a longer (or shorter) session in the same proportions.
//
// The window is the application's own (AppLaunch, as main.cpp starts it),
// drawn through OpenGL; it needs a display:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" bench_soak

#include "app/applaunch.h"
#include "app/qmlplugins.h"
#include "media/mpvcore.h"
#include "platform/allocator.h"
#include "windowitems.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// With kRecordingsPerLesson at 2 this gives the 1,000 recordings; `--lessons` replaces it, and the
// other totals scale with it because each follows from the step number.
constexpr int kDefaultLessons = 500;
// All but the last recording of a lesson are stopped by hand, so at 2 each lesson covers both
// endings: one stopped, one cut off.
constexpr int kRecordingsPerLesson = 2;
// Of every five lessons opened, two have a video and one runs a practice:
// 200 videos and 100 practices.
constexpr int kCycle = 5;
// Limit for a single wait on the window, not for a lesson. Start-up passes a longer limit of its
// own, and settle() works out another.
constexpr int kTimeoutMs = 20000;

// ---------------------------------------------------------------------------
// The console. File descriptor 2 becomes a pipe whose lines are counted
// (libraries write there directly); the toolkit's messages come through a
// handler that counts warnings and criticals. Both are passed on to the
// real standard error, where this program's own progress goes too.

std::FILE *g_log = stderr;
// Raised by the reader thread of ConsoleWatch and read by main, hence atomic.
std::atomic<int> g_stderrLines{0};
// A message handler runs on whichever thread logs, so these two are atomic as well.
std::atomic<int> g_qtWarnings{0};
std::atomic<int> g_qtOtherLines{0};

// Writes to g_log, never to stderr: while ConsoleWatch is active, descriptor 2 is its pipe, and a
// progress line sent there would be counted as a library's output. The reader itself calls this
// for each line it takes, so writing to the pipe would also feed it its own output without end.
void say(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(g_log, format, arguments);
    va_end(arguments);
    std::fputc('\n', g_log);
    std::fflush(g_log);
}

// Lives around the whole run: the constructor swaps descriptor 2 for a pipe and starts a thread
// that drains it, and stop() puts the real one back. The pipe has to be drained all the time, or a
// library that prints a lot would block once it is full.
class ConsoleWatch
{
public:
    ConsoleWatch()
    {
        // Whatever stdio still holds belongs before the switch and must not be counted.
        std::fflush(stderr);
        m_real = dup(2);
        int ends[2];
        if (m_real < 0 || pipe2(ends, O_CLOEXEC) != 0)
            return;
        // A second duplicate, so that the log stream and m_real stay independent: m_real is still
        // needed in stop(). It is set before the reader starts, because the reader logs through
        // it.
        g_log = fdopen(dup(m_real), "w");
        dup2(ends[1], 2);
        // Descriptor 2 is now this process's one write end. Were this copy left open, replacing
        // descriptor 2 in stop() would not end the pipe, and the join there would wait forever.
        close(ends[1]);
        m_reader = std::thread([this, from = ends[0]] { read(from); });
    }
    ~ConsoleWatch() { stop(); }

    // Standard error is the real one again once the pipe is drained.
    void stop()
    {
        // Makes a second call harmless: main stops the watch explicitly and the destructor calls
        // this again. It also covers a constructor that returned before starting the thread.
        if (!m_reader.joinable())
            return;
        // Flushed while descriptor 2 is still the pipe, so that buffered text is counted like the
        // rest.
        std::fflush(stderr);
        dup2(m_real, 2); // the pipe's last writer goes: the reader sees its end
        // The reader ends after it has read everything left in the pipe, so the line count is
        // final once this returns.
        m_reader.join();
    }

private:
    // Runs on the reader thread until the pipe ends. Reads do not respect line boundaries, so an
    // unfinished line waits in `pending`: "ab\ncd" logs "ab" and keeps "cd", and a following
    // "ef\n" completes it to "cdef".
    void read(int from)
    {
        QByteArray pending;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(from, buffer, sizeof buffer);
            // A signal that interrupts the read is not the end of the pipe.
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            pending.append(buffer, got);
            // Takes out each complete line with its newline; the loop ends when only an unfinished
            // line, or nothing, is left.
            for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
                line(pending.left(end));
        }
        // Text that never got its newline before the pipe closed still counts as a line.
        if (!pending.isEmpty())
            line(pending);
        close(from);
    }

    void line(const QByteArray &text)
    {
        ++g_stderrLines;
        say("[printed] %s", text.constData());
    }

    int m_real = -1;
    std::thread m_reader;
};

// Replaces the toolkit's own printing while installed. It logs through say(), past the pipe, so a
// toolkit message is not counted a second time as a line on standard error.
void countMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug and info messages are passed on and tallied apart; they do not enter the warnings
    // figure.
    const bool counted = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
    if (counted)
        ++g_qtWarnings;
    else
        ++g_qtOtherLines;
    say("[qt %s] %s", counted ? "warning" : "message", qPrintable(message));
}

// ---------------------------------------------------------------------------
// The process

double residentMb()
{
    // The kernel reports the size in kB, as in "VmRSS:   204800 kB": the text after the colon is
    // trimmed, its first word taken and divided by 1024, which gives 200.0. -1 stands for a file
    // or line that could not be read.
    QFile file(u"/proc/self/status"_s);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Thread names and how many carry each.
std::map<QString, int> threadNames()
{
    std::map<QString, int> names;
    const QDir tasks(u"/proc/self/task"_s);
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A thread may end between the listing and this read. Its file then fails to open and it
        // is left out, so the names can add up to less than threadCount().
        QFile comm(tasks.filePath(task + u"/comm"_s));
        if (comm.open(QIODevice::ReadOnly))
            ++names[QString::fromUtf8(comm.readAll().trimmed())];
    }
    return names;
}

int threadCount()
{
    // The kernel keeps one directory here for each live thread of the process, the main thread
    // included.
    return int(QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

QString describe(const std::map<QString, int> &names)
{
    QStringList out;
    // The map is ordered by name, so two descriptions can be compared by eye. Three threads called
    // "pool" and one called "main" read "main, pool x3".
    for (const auto &[name, count] : names)
        out.append(count > 1 ? u"%1 x%2"_s.arg(name).arg(count) : name);
    return out.join(u", "_s);
}

// Where resident memory lies: anonymous, file-backed and shared pages, and
// of the heap, what is in use and what is free but still held.
struct MemoryParts {
    double anonMb = 0, fileMb = 0, shmemMb = 0, heapUsedMb = 0, heapFreeMb = 0;
};

// Explains a change in resident memory rather than measuring it: the parts are only logged, while
// the RESULT lines use residentMb(). A part whose line is absent stays 0.
MemoryParts memoryParts()
{
    MemoryParts parts;
    QFile file(u"/proc/self/status"_s);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            // Same kB to MB reading as in residentMb(), but cut at the colon, since the three
            // labels differ in length.
            const auto value = [&line] { return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toDouble() / 1024.0; };
            if (line.startsWith("RssAnon:"))
                parts.anonMb = value();
            else if (line.startsWith("RssFile:"))
                parts.fileMb = value();
            else if (line.startsWith("RssShmem:"))
                parts.shmemMb = value();
        }
    }
    const struct mallinfo2 heap = mallinfo2();
    // glibc counts blocks it mapped one by one (hblkhd) apart from those inside its arenas
    // (uordblks); memory in use is the sum of the two.
    parts.heapUsedMb = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    parts.heapFreeMb = double(heap.fordblks) / (1024.0 * 1024.0);
    return parts;
}

QString describe(const MemoryParts &parts)
{
    return u"anonymous %1, files %2, shared %3; heap in use %4, free in heap %5 (MB)"_s.arg(parts.anonMb, 0, 'f', 1)
        .arg(parts.fileMb, 0, 'f', 1).arg(parts.shmemMb, 0, 'f', 1).arg(parts.heapUsedMb, 0, 'f', 1)
        .arg(parts.heapFreeMb, 0, 'f', 1);
}

// The state of the process at one settled moment. settle() fills it by position, so the order of
// the members matters there.
struct Snapshot {
    double rssMb = 0;
    int threads = 0;
    int cores = 0;
    std::map<QString, int> names;
    MemoryParts parts;
};

// ---------------------------------------------------------------------------
// The curriculum, as the bench needs to know it

struct LessonInfo {
    QString id;
    QString section;
    bool hasVideo = false;
};

// Keeps only what the driver needs to reach a lesson: its id, the section whose chip shows it, and
// whether it has a video. An empty list, from a missing file or one without usable lessons, makes
// run() give up before any window is made.
QList<LessonInfo> readLessons(const QString &bundle)
{
    QFile file(bundle + u"/assets/catalog.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<LessonInfo> lessons;
    const QJsonArray sections = QJsonDocument::fromJson(file.readAll()).object().value(u"sections").toArray();
    for (const QJsonValue &section : sections) {
        for (const QJsonValue &lesson : section[u"lessons"].toArray()) {
            const QJsonObject object = lesson.toObject();
            // Each step plays recordings from a page, so a lesson without pages cannot be used.
            if (object.value(u"pages").toArray().isEmpty())
                continue;
            lessons.append({object.value(u"id").toString(), section[u"id"].toString(),
                            !object.value(u"videos").toArray().isEmpty()});
        }
    }
    return lessons;
}

// ---------------------------------------------------------------------------
// The window, driven by objectName with real clicks

class Driver
{
public:
    explicit Driver(QQuickWindow *window) : m_window(window) {}

    QQuickWindow *window() const { return m_window; }
    QString failure() const { return m_failure; }
    bool failed() const { return !m_failure.isEmpty(); }
    // Keeps the first reason only, since later failures tend to follow from it. Returns false so
    // that a caller can write `return fail(...)`. A failure is never cleared: from then on
    // waitFor() refuses at once, and the run unwinds without sitting through more timeouts.
    bool fail(const QString &why)
    {
        if (m_failure.isEmpty())
            m_failure = why;
        return false;
    }

    QQuickItem *top() const { return Bench::topItem(m_window); }

    QList<QQuickItem *> findAll(const std::function<bool(const QString &)> &matches) const
    {
        return Bench::findItems(m_window, matches);
    }

    // Several items may carry the same name, for example on a screen that is hidden but still
    // exists; the first visible one counts. Null if there is none at this moment; waitForVisible()
    // is the variant that waits.
    QQuickItem *findVisible(const QString &name) const
    {
        for (QQuickItem *item : findAll([&](const QString &n) { return n == name; }))
            if (item->isVisible())
                return item;
        return nullptr;
    }

    // Whether a point of the item shows: inside the window and inside
    // every clipping ancestor.
    bool shows(QQuickItem *item, QPointF point) const
    {
        // The right and bottom edges are outside: in a window 800 wide, x = 799 shows and x = 800
        // does not.
        const QPointF inScene = item->mapToScene(point);
        if (inScene.x() < 0 || inScene.y() < 0 || inScene.x() >= m_window->width() || inScene.y() >= m_window->height())
            return false;
        for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
            // Items that do not clip let their children draw beyond them, so only clipping
            // ancestors can hide the point.
            if (parent->clip() && !QRectF(0, 0, parent->width(), parent->height()).contains(item->mapToItem(parent, point)))
                return false;
        }
        return true;
    }
    QPointF centre(QQuickItem *item) const { return {item->width() / 2, item->height() / 2}; }

    // Scrolls the nearest scrolling view holding the item until it shows.
    void scrollIntoView(QQuickItem *item)
    {
        for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
            // Matched by class name through the meta-object, which also catches the views derived
            // from it.
            if (!parent->inherits("QQuickFlickable"))
                continue;
            // The item's middle relative to the view's top edge, so it already includes the
            // current scroll position.
            const double y = item->mapToItem(parent, QPointF(0, item->height() / 2)).y();
            const double originY = parent->property("originY").toDouble();
            const double most = originY + std::max(0.0, parent->property("contentHeight").toDouble() - parent->height());
            // Puts the item's middle a third of the way down the view. With contentY 300, the item
            // at 900 and a view 600 high, the target is 300 + 900 - 200 = 1000, which leaves the
            // item at 200.
            const double target = parent->property("contentY").toDouble() + y - parent->height() / 3;
            // The limits keep the view from resting beyond its content. `most` is never below
            // originY, even when the content is shorter than the view, as std::clamp requires.
            parent->setProperty("contentY", std::clamp(target, originY, most));
            return;
        }
    }

    // Runs the event loop while it polls `done`, so the application goes on working between
    // checks. A timeout is recorded as the failure under the name in `what`.
    bool waitFor(const std::function<bool()> &done, const QString &what, int timeoutMs = kTimeoutMs)
    {
        if (failed())
            return false;
        if (QTest::qWaitFor(done, timeoutMs))
            return true;
        return fail(u"timed out waiting for "_s + what);
    }

    QQuickItem *waitForVisible(const QString &name)
    {
        QQuickItem *found = nullptr;
        // On a timeout, or after an earlier failure, the result is null and the reason is already
        // recorded, so callers only need to check the pointer.
        waitFor([&] { return (found = findVisible(name)) != nullptr; }, name);
        return found;
    }

    void clickAt(QQuickItem *item, QPointF point)
    {
        // Sent to the window rather than to the item: whatever lies on top at that point receives
        // it, as with a user's click.
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(point).toPoint());
    }

    // A click on the item's centre, scrolled into view first.
    bool click(const QString &name)
    {
        QQuickItem *item = waitForVisible(name);
        if (!item)
            return false;
        // Scrolls only when needed, then waits until the centre really shows, because a click
        // outside the visible part would reach something else or nothing.
        if (!shows(item, centre(item))) {
            scrollIntoView(item);
            if (!waitFor([&] { return shows(item, centre(item)); }, name + u" in view"_s))
                return false;
        }
        clickAt(item, centre(item));
        return true;
    }

private:
    QQuickWindow *m_window;
    QString m_failure;
};

int enumValue(QObject *object, const char *name)
{
    // -1 for a missing object equals none of the QuizStage values, so comparisons with them simply
    // fail.
    return object ? object->property(name).toInt() : -1;
}

// InteractiveLessonViewState::QuizStage
enum QuizStage { None = 0, Asking = 1, Answered = 2, Finished = 3 };

// Turns step numbers into sessions with lessons. Each public step returns false on failure with
// the reason kept in the driver, and expects the idle home screen at its start, which it restores
// at its end.
class Soak
{
public:
    Soak(QQuickWindow *window, QObject *appState, QList<LessonInfo> lessons)
        : m_appState(appState), m_driver(window), m_lessons(std::move(lessons))
    {
        // Split once, so that lesson() can pick the kind its step calls for; the order of the
        // catalog is kept within both lists.
        for (const LessonInfo &lesson : m_lessons)
            (lesson.hasVideo ? m_withVideo : m_withoutVideo).append(lesson);
    }

    Driver &driver() { return m_driver; }
    // Raised only after the action has been seen to work. run() sets them back to zero after the
    // warm-up.
    int recordings = 0, videos = 0, practices = 0, switches = 0, lessonsOpened = 0;

    // The learner's progress exists once the start-up has loaded it.
    bool waitForHome()
    {
        // The window shows once the media engine has started.
        if (!m_driver.waitFor([&] { return m_driver.window()->isVisible() && homeIdle(); }, u"the idle home screen"_s,
                              120000))
            return false;
        m_progress = m_appState->property("progress").value<QObject *>();
        return m_progress || m_driver.fail(u"no progress in the application state"_s);
    }

    // One lesson opened, used and closed; `step` chooses what it does.
    bool lesson(int step)
    {
        // Remainders 0 and 2 open a video, 1 runs a practice, 3 and 4 do neither. Five hundred
        // steps therefore give 200 videos and 100 practices.
        const bool video = step % kCycle == 0 || step % kCycle == 2;
        const QList<LessonInfo> &pool = video ? m_withVideo : m_withoutVideo;
        if (pool.isEmpty())
            return m_driver.fail(u"the curriculum has no lesson %1 a video"_s.arg(video ? u"with"_s : u"without"_s));
        // Moves on by one lesson per cycle and wraps around at the end of the list. Step 7 is a
        // video step (7 % 5 = 2) and takes entry 7 / 5 = 1, as step 5 does.
        const LessonInfo &lesson = pool.at((step / kCycle) % pool.size());
        if (!openLesson(lesson))
            return false;
        ++lessonsOpened;
        if (video) {
            if (!firstFrame())
                return false;
            ++videos;
            // A lesson with a video needs the switch to its interactive tab before the page viewer
            // can be used.
            if (!m_driver.click(u"tab-interactive"_s))
                return false;
        }
        QObject *page = pageState();
        if (!page)
            return false;
        for (int i = 0; i < kRecordingsPerLesson; ++i) {
            // The first is stopped from the controls, the second is still
            // sounding when the language changes and the lesson closes.
            if (!playRecording(page, step * kRecordingsPerLesson + i))
                return false;
            ++recordings;
            if (i + 1 < kRecordingsPerLesson && !stopRecording(page))
                return false;
        }
        if (!switchLanguage())
            return false;
        ++switches;
        if (step % kCycle == 1) {
            // Looked up again after the language change instead of relying on the pointer taken
            // before it.
            if (!practice(pageState(), step))
                return false;
            ++practices;
        }
        return closeLesson();
    }

private:
    QObject *navigator() const { return m_driver.findVisible(u"navigator"_s); }
    bool navigatorIdle() const
    {
        // The navigator is busy while it slides from one screen to another. Both screens can be
        // visible then, so nothing is treated as arrived until it rests.
        QObject *stack = navigator();
        return stack && !stack->property("busy").toBool();
    }
    bool homeIdle() const
    {
        return navigatorIdle() && m_driver.findVisible(u"learning-home"_s) && !m_driver.findVisible(u"lesson-screen"_s);
    }

    bool openLesson(const LessonInfo &lesson)
    {
        QQuickItem *home = m_driver.findVisible(u"learning-home"_s);
        if (!home)
            return m_driver.fail(u"no home screen to open a lesson from"_s);
        // The home screen lists the lessons of one section, so the chip is clicked only if another
        // section is chosen. Without the wait, the search for the lesson could run against the old
        // list.
        if (home->property("sectionId").toString() != lesson.section) {
            if (!m_driver.click(u"section-chip-"_s + lesson.section))
                return false;
            if (!m_driver.waitFor([&] { return home->property("sectionId").toString() == lesson.section; },
                                  u"section %1 chosen"_s.arg(lesson.section)))
                return false;
        }
        if (!m_driver.click(u"lesson-"_s + lesson.id))
            return false;
        return m_driver.waitFor([&] { return navigatorIdle() && m_driver.findVisible(u"lesson-screen"_s)
                                             && !m_driver.findVisible(u"learning-home"_s); },
                                u"lesson %1 shown"_s.arg(lesson.id));
    }

    bool closeLesson()
    {
        return m_driver.click(u"lesson-back"_s)
               && m_driver.waitFor([&] { return homeIdle(); }, u"the home after closing a lesson"_s);
    }

    // The video tab's view showing a frame of its file.
    bool firstFrame()
    {
        // A counter above zero means that a picture was shown, which a visible but still empty
        // surface would not prove.
        QQuickItem *surface = m_driver.waitForVisible(u"lesson-video-surface"_s);
        return surface && m_driver.waitFor([&] { return surface->property("framesShown").toInt() > 0; },
                                           u"the video's first frame"_s);
    }

    QObject *pageState()
    {
        QQuickItem *view = m_driver.waitForVisible(u"interactive-lesson-view"_s);
        QObject *state = view ? view->property("viewState").value<QObject *>() : nullptr;
        if (!state)
            m_driver.fail(u"no page viewer state"_s);
        return state;
    }

    // Gathered anew for each use. Items that are hidden or have no width yet are dropped, as there
    // would be no point in them to click.
    QList<QQuickItem *> soundHotspots()
    {
        QList<QQuickItem *> found = m_driver.findAll([](const QString &n) { return n.startsWith(u"hotspot-"); });
        found.removeIf([](QQuickItem *item) { return !item->isVisible() || item->width() <= 0; });
        return found;
    }

    // A real click inside the hotspot's shape.
    bool clickHotspot(QQuickItem *hotspot)
    {
        // Tries the 11 x 11 inner points of a 12-step grid, row by row, and clicks the first that
        // lies in the shape and shows. The centre alone would not do: an outline may have a hole
        // there, or the point may be scrolled out of sight. In a hotspot 120 wide the columns are
        // 10 apart, from 10 to 110.
        constexpr int kSteps = 12;
        for (int row = 1; row < kSteps; ++row) {
            for (int column = 1; column < kSteps; ++column) {
                const QPointF point(hotspot->width() * column / kSteps, hotspot->height() * row / kSteps);
                if (hotspot->contains(point) && m_driver.shows(hotspot, point)) {
                    m_driver.clickAt(hotspot, point);
                    return true;
                }
            }
        }
        return m_driver.fail(hotspot->objectName() + u" shows no point of its shape"_s);
    }

    bool playRecording(QObject *page, int which)
    {
        QQuickItem *hotspot = nullptr;
        if (!m_driver.waitFor([&] {
                const QList<QQuickItem *> all = soundHotspots();
                // Wraps around the hotspots present: with four of them, number 6 takes the one at
                // index 2.
                hotspot = all.isEmpty() ? nullptr : all.at(which % all.size());
                return hotspot != nullptr;
            }, u"a sound hotspot"_s))
            return false;
        const QString id = hotspot->objectName().mid(int(std::strlen("hotspot-")));
        if (!clickHotspot(hotspot))
            return false;
        return m_driver.waitFor([&] {
            // Both conditions are needed: playing alone could still be an earlier recording, and
            // the id alone does not show that sound has started.
            return page->property("activeHotspotId").toString() == id && page->property("audioPlaying").toBool();
        }, u"recording of hotspot %1 playing"_s.arg(id));
    }

    bool stopRecording(QObject *page)
    {
        return m_driver.click(u"interactive-stop-audio"_s)
               && m_driver.waitFor([&] { return !page->property("audioPlaying").toBool(); }, u"the recording stopped"_s);
    }

    bool switchLanguage()
    {
        static const QStringList languages = {u"ar"_s, u"fr"_s, u"en"_s};
        // Goes round ar, fr, en and back to ar. A language outside the list gives index -1 and so
        // starts at ar.
        const QString next = languages.at((languages.indexOf(m_progress->property("language").toString()) + 1) % 3);
        QQuickItem *picker = m_driver.waitForVisible(u"language-picker"_s);
        if (!picker || !m_driver.click(u"language-picker"_s))
            return false;
        // Made when first opened; it takes clicks once it has opened.
        QObject *menu = picker->findChild<QObject *>(u"language-menu"_s);
        if (!menu)
            return m_driver.fail(u"no language-menu in the language picker"_s);
        const QString option = u"language-option-"_s + next;
        if (!m_driver.waitFor([&] { return menu->property("opened").toBool(); }, u"the language menu open"_s)
            || !m_driver.click(option))
            return false;
        return m_driver.waitFor([&] {
            // Waits for the menu to be gone as well, since an open popup could take the next
            // click.
            return m_progress->property("language").toString() == next && !menu->property("visible").toBool();
        }, u"the language %1 in force"_s.arg(next));
    }

    // Every question: listen, answer, go on; then back from the score.
    bool practice(QObject *page, int step)
    {
        if (!page || !m_driver.click(u"interactive-listen-and-find"_s)
            || !m_driver.waitFor([&] { return enumValue(page, "quizStage") == Asking; }, u"the practice started"_s))
            return false;
        for (int question = 0; enumValue(page, "quizStage") != Finished; ++question) {
            // A bound for a practice that never reaches its score; otherwise the loop would go on
            // for good, as each single wait succeeds.
            if (question > 100)
                return m_driver.fail(u"the practice never ends"_s);
            if (!m_driver.click(u"practice-listen"_s)
                || !m_driver.waitFor([&] { return page->property("audioPlaying").toBool(); }, u"the question's recording"_s))
                return false;
            const QList<QQuickItem *> answers = soundHotspots();
            if (answers.isEmpty())
                return m_driver.fail(u"no hotspot to answer with"_s);
            // Any hotspot will do, right or wrong: the practice has to move on after either.
            // Adding the step and the question varies the choice.
            if (!clickHotspot(answers.at((step + question) % answers.size()))
                || !m_driver.waitFor([&] { return enumValue(page, "quizStage") == Answered; }, u"the answer taken"_s))
                return false;
            // Read before the click on "next", so that the wait can tell the following question
            // from the current one. After the last question there is no further index, and
            // Finished ends the wait instead.
            const int index = page->property("quizIndex").toInt();
            if (!m_driver.click(u"practice-next"_s)
                || !m_driver.waitFor([&] {
                       const int stage = enumValue(page, "quizStage");
                       return stage == Finished || (stage == Asking && page->property("quizIndex").toInt() == index + 1);
                   }, u"the next question"_s))
                return false;
        }
        return m_driver.click(u"practice-back"_s)
               && m_driver.waitFor([&] { return enumValue(page, "quizStage") == None; }, u"the score closed"_s);
    }

    // Owned by the engine's objects, not by this class: neither these pointers nor the driver's
    // window may be used once the engine is gone.
    QObject *m_appState;
    QObject *m_progress = nullptr;
    Driver m_driver;
    QList<LessonInfo> m_lessons, m_withVideo, m_withoutVideo;
};

// Runs the event loop until the thread count and the live mpv cores have
// not changed for longer than an idle pool thread lives (the toolkit's
// pools let theirs go after their expiry time).
Snapshot settle()
{
    // With Qt's default expiry of 30,000 ms the counts must hold still for 32 s, and the whole
    // wait ends after 320 s at the latest.
    const int quietMs = QThreadPool::globalInstance()->expiryTimeout() + 2000;
    QElapsedTimer quiet;
    quiet.start();
    int threads = threadCount(), cores = MpvCore::liveCores();
    const bool settled = QTest::qWaitFor([&] {
        const int nowThreads = threadCount(), nowCores = MpvCore::liveCores();
        if (nowThreads != threads || nowCores != cores) {
            threads = nowThreads;
            cores = nowCores;
            // Any change starts the quiet period over, even one that returns to an earlier count.
            quiet.restart();
        }
        return quiet.elapsed() >= quietMs;
    }, 10 * quietMs);
    // Only noted, not a failure: the figures are taken anyway, and the log tells that they come
    // from a process still in motion.
    if (!settled)
        say("the thread count or the live cores kept changing for %d s", 10 * quietMs / 1000);
    return {residentMb(), threadCount(), MpvCore::liveCores(), threadNames(), memoryParts()};
}

// `ok` is set only at the very end of run(), so each early return counts as a failure without
// having to say so.
struct Outcome {
    bool ok = false;
    double elapsedS = 0;
    Snapshot firstHome, baseline, end;
};

Outcome run(int argc, char **argv, const QString &bundle, int lessonCount)
{
    Outcome outcome;
    const QList<LessonInfo> lessons = readLessons(bundle);
    if (lessons.isEmpty()) {
        say("no lessons in %s/assets/catalog.json", qPrintable(bundle));
        return outcome;
    }
    // Settings go to a temporary directory that is deleted afterwards: the run starts from a fresh
    // record and leaves the user's own alone. The variable has to be set before the application
    // looks up its paths, and the directory is declared before the application so that it outlives
    // it.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // A desktop session has one; without it the toolkit warns at start.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Access for the owner alone is what the XDG specification demands of this directory.
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }

    // As main.cpp starts the application.
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(u"Tarvela"_s);
    QGuiApplication::setApplicationName(u"Tarvela"_s);
    AppLaunch::prepare(bundle);
    // On the heap so that it can be destroyed at a chosen moment. Declared after the application,
    // so on an early return it still goes first, as QML objects need a living application.
    auto engine = std::make_unique<QQmlApplicationEngine>();
    if (!AppLaunch::loadMainWindow(*engine, bundle)) {
        say("the main window did not load");
        return outcome;
    }
    auto *window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
    QObject *state = window ? window->property("appState").value<QObject *>() : nullptr;
    if (!state) {
        say("no application state in the window");
        return outcome;
    }
    Soak soak(window, state, lessons);
    if (!soak.waitForHome()) {
        say("FAILED: %s", qPrintable(soak.driver().failure()));
        return outcome;
    }
    say("home shown; settling...");
    // Taken before any lesson, so the difference from it includes everything the first use of the
    // screens loads.
    outcome.firstHome = settle();
    // One round of each kind first: what the first use of a screen loads
    // for good (components, shaders, codecs) is not growth.
    for (int step = 0; step < 2 * kCycle; ++step) {
        if (!soak.lesson(step)) {
            say("FAILED in the warm-up: %s", qPrintable(soak.driver().failure()));
            return outcome;
        }
    }
    say("warmed up; settling on the idle home...");
    outcome.baseline = settle();
    say("idle home: %.1f MB resident, %d threads (%s), %d mpv cores", outcome.baseline.rssMb, outcome.baseline.threads,
        qPrintable(describe(outcome.baseline.names)), outcome.baseline.cores);
    say("  %s", qPrintable(describe(outcome.baseline.parts)));

    // The totals logged at the end then cover the measured lessons alone.
    soak.recordings = soak.videos = soak.practices = soak.switches = soak.lessonsOpened = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    for (int step = 0; step < lessonCount; ++step) {
        if (!soak.lesson(step)) {
            say("FAILED at lesson %d: %s", step, qPrintable(soak.driver().failure()));
            return outcome;
        }
        // Intermediate values are taken on the spot without settling, so they show the trend and
        // are not comparable to the snapshots.
        if ((step + 1) % 25 == 0)
            say("%d lessons in %.0f s: %.1f MB resident, %d threads, %d mpv cores", step + 1, elapsed.elapsed() / 1000.0,
                residentMb(), threadCount(), MpvCore::liveCores());
    }
    outcome.elapsedS = elapsed.elapsed() / 1000.0;
    say("%d lessons, %d recordings, %d videos, %d practices, %d language switches in %.0f s", soak.lessonsOpened,
        soak.recordings, soak.videos, soak.practices, soak.switches, outcome.elapsedS);
    say("settling on the idle home...");
    // Measured on the same screen and after the same quiet period as the baseline, with the
    // application still running; only then is the difference between them growth.
    outcome.end = settle();
    say("at the end: %.1f MB resident, %d threads (%s), %d mpv cores", outcome.end.rssMb, outcome.end.threads,
        qPrintable(describe(outcome.end.names)), outcome.end.cores);
    say("  %s", qPrintable(describe(outcome.end.parts)));
    // Torn down here while the console is still watched, so that messages printed during
    // destruction count too. The window and state that `soak` points to are gone after this.
    engine.reset();
    outcome.ok = true;
    return outcome;
}

} // namespace

int main(int argc, char **argv)
{
    // As the program itself does, first thing.
    Allocator::limitArenas();
    Allocator::mapLargeBlocksApart();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_soak drives the application's window and needs a display; run it as\n"
                             "  QT_QPA_PLATFORM=xcb xvfb-run -a -s \"-screen 0 1280x800x24\" bench_soak\n");
        // 2 means the program could not be started as called; 1 is kept for a session that failed.
        return 2;
    }
    int lessonCount = kDefaultLessons;
    for (int i = 1; i < argc; ++i) {
        // Other arguments are passed over, not refused, because the application object receives
        // the same list and may know them. The number after the option is skipped in the same way
        // on the next turn.
        if (std::strcmp(argv[i], "--lessons") != 0)
            continue;
        char *end = nullptr;
        const long given = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
        // A missing value becomes 0 and is refused before `end` is looked at, which would be null
        // then. "12x" parses as 12 but stops at the x, so it is refused too.
        if (given <= 0 || given > 1000000 || *end != '\0') {
            std::fprintf(stderr, "bench_soak: --lessons needs a number of lessons from 1 to 1000000\n");
            return 2;
        }
        lessonCount = int(given);
    }
    const QString bundle = QStringLiteral(TARVELA_BUNDLE_DIR);
    Outcome outcome;
    {
        // The watch encloses the handler and the whole run, including the destruction of the
        // application inside run().
        ConsoleWatch console;
        qInstallMessageHandler(countMessage);
        outcome = run(argc, argv, bundle, lessonCount);
        // Null brings back the toolkit's default handler.
        qInstallMessageHandler(nullptr);
        // Has to come before the counters are read below: the reader may still hold lines until it
        // is joined.
        console.stop();
    }
    // No RESULT line appears for a failed session, so a partial run cannot be taken for a
    // measurement.
    if (!outcome.ok)
        return 1;
    // The two counts do not overlap, as toolkit messages bypass the pipe.
    const int warnings = g_qtWarnings + g_stderrLines;
    std::fprintf(stderr, "%d toolkit warnings, %d lines on standard error, %d other toolkit messages\n",
                 g_qtWarnings.load(), g_stderrLines.load(), g_qtOtherLines.load());
    // A difference from the warmed-up idle home: 210.0 MB there and 215.5 MB at the end print as
    // 5.5. It is negative if memory was given back.
    std::printf("RESULT rss_growth_mb %.1f MB\n", outcome.end.rssMb - outcome.baseline.rssMb);
    std::printf("RESULT mpv_cores_leaked %d cores\n", outcome.end.cores - outcome.baseline.cores);
    std::printf("RESULT threads_leaked %d threads\n", outcome.end.threads - outcome.baseline.threads);
    std::printf("RESULT warnings %d lines\n", warnings);
    // Includes the warm-up, so it also shows the lasting cost of using each screen for the first
    // time.
    std::printf("RESULT rss_growth_mb_from_first_home %.1f MB\n", outcome.end.rssMb - outcome.firstHome.rssMb);
    std::printf("RESULT elapsed_s %.0f s\n", outcome.elapsedS);
    return 0;
}
