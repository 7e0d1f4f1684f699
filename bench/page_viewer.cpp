// The interactive page viewer on a generated page of a thousand sound
// hotspots with glyph-like outlines: the time to build their shapes, the
// time a real click takes to reach a hotspot, and frame times while the
// page is zoomed in and panned, against the same page without hotspots.
// Needs a display with OpenGL:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" bench_page_viewer

#include "catalog/assetbundle.h"
#include "benchsupport.h"
#include "catalog/coursemodel.h"
#include "interactive_lesson/hotspotlayer.h"
#include "interactive_lesson/hotspottarget.h"
#include "interactive_lesson/interactivelessonviewstate.h"
#include "media/mediaengine.h"
#include "interactive_lesson/pageimage.h"
#include "interactive_lesson/pagetransform.h"
#include "catalog/qmlassets.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

Q_IMPORT_QML_PLUGIN(Tarvela_InteractiveLessonPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_StringsPlugin)

using namespace Qt::StringLiterals;

using Bench::Clock;
using Bench::nowNs;
using Bench::median;

namespace {

constexpr double kPageWidth = 2000, kPageHeight = 2800;
constexpr int kColumns = 25, kRows = 40;
// 560 wide, the page box is 784 high: it fits the virtual screen.
constexpr int kViewWidth = 560;
constexpr int kTimeoutMs = 5000;
constexpr int kBuildRounds = 7;
constexpr int kWarmUpTaps = 10;
constexpr int kTaps = 240;
constexpr double kZoom = 5;
constexpr int kFrameRounds = 3;
constexpr int kFramesPerRound = 50;
// Steps of a pan before it turns back: 25 x 8 px stays far from the edges.
constexpr int kPanLeg = 25;
const QPointF kPanStep(8, 6);

const QString kImage = u"assets/pages/page.png"_s;
const QString kRecording = u"assets/sounds/tap.ogg"_s;

void log(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

void result(const char *figure, double value, const char *unit, int decimals = 1)
{
    std::printf("RESULT %s %.*f %s\n", figure, decimals, value, unit);
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// The page

// A closed contour around centre, swelling into a few lobes like a letter:
// 19 curves and 19 lines in turn, 40 commands with its M and Z.
void appendContour(QByteArray &letters, QList<double> &operands, QPointF centre, QSizeF radii, int lobes,
                   double phase)
{
    constexpr int segments = 38;
    const auto at = [&](double step, double swell) {
        const double angle = 2 * std::numbers::pi * step / segments + phase;
        const double r = swell * (1 + 0.12 * std::sin(lobes * angle));
        return QPointF(centre.x() + radii.width() * r * std::cos(angle),
                       centre.y() + radii.height() * r * std::sin(angle));
    };
    const auto point = [&](QPointF p) { operands << p.x() << p.y(); };
    letters += 'M';
    point(at(0, 1));
    for (int step = 1; step <= segments; ++step) {
        if (step % 2) {
            letters += 'Q';
            point(at(step - 0.5, 1.1));
        } else {
            letters += 'L';
        }
        point(at(step, 1));
    }
    letters += 'Z';
}

HitPath contours(HitPath::FillRule rule, const std::vector<std::pair<QPointF, QSizeF>> &parts, int lobes,
                 double phase)
{
    QByteArray letters;
    QList<double> operands;
    for (const auto &[centre, radii] : parts)
        appendContour(letters, operands, centre, radii, lobes, phase);
    return HitPath(rule, letters, operands);
}

// Every tenth hotspot has a dot of its own that overlaps its letter (two
// outlines to unite); one has a hole beside its centre (even-odd). The
// centre of each is inside its shape.
QList<HitPath> outlinesFor(int index, const QRectF &rect)
{
    using Rule = HitPath::FillRule;
    const QPointF centre = rect.center();
    const QSizeF letter(rect.width() * 0.33, rect.height() * 0.32);
    const int lobes = 2 + index % 4;
    const double phase = index * 0.37;
    if (index == 500) {
        const QPointF hole = centre + QPointF(letter.width() * 0.45, -letter.height() * 0.3);
        return {contours(Rule::EvenOdd, {{centre, letter}, {hole, letter * 0.3}}, lobes, phase)};
    }
    QList<HitPath> outlines{contours(Rule::NonZero, {{centre, letter}}, lobes, phase)};
    if (index % 10 == 3) {
        const QPointF dot = centre - QPointF(0, letter.height() * 0.8);
        outlines.append(contours(Rule::NonZero, {{dot, letter * 0.35}}, 3, phase));
    }
    return outlines;
}

LessonPage makePage(const QString &id, bool withHotspots)
{
    LessonPage page;
    page.id = id;
    page.width = kPageWidth;
    page.height = kPageHeight;
    page.image = kImage;
    if (!withHotspots)
        return page;
    const double cellWidth = kPageWidth / kColumns, cellHeight = kPageHeight / kRows;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int index = row * kColumns + column;
            const QRectF rect = QRectF(column * cellWidth, row * cellHeight, cellWidth, cellHeight).adjusted(4, 4, -4, -4);
            SoundHotspot hotspot;
            hotspot.id = u"h%1"_s.arg(index);
            hotspot.x = rect.x();
            hotspot.y = rect.y();
            hotspot.width = rect.width();
            hotspot.height = rect.height();
            hotspot.audio = kRecording;
            hotspot.hitPaths = outlinesFor(index, rect);
            page.soundHotspots.append(hotspot);
        }
    }
    return page;
}

// A printed page: lines of dark strokes, a few pictures.
QImage makePageImage()
{
    QImage image(1000, 1400, QImage::Format_RGB32);
    image.fill(QColor(0xfb, 0xf8, 0xf1));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int line = 0; line < 40; ++line) {
        const int y = 60 + line * 32;
        for (int x = 940; x > 60;) {
            const int word = 20 + (x * 7 + line * 13) % 70;
            painter.fillRect(QRect(x - word, y, word, 14 + line % 3), QColor(40, 36, 32));
            x -= word + 14;
        }
    }
    for (int picture = 0; picture < 6; ++picture) {
        painter.setBrush(QColor::fromHsv(picture * 60, 120, 220));
        painter.setPen(QPen(Qt::black, 3));
        painter.drawEllipse(QPointF(150 + picture * 140, 700), 55, 80);
    }
    return image;
}

// A bundle with the page image and one short recording.
void makeBundle(const QTemporaryDir &dir)
{
    if (!dir.isValid() || !QDir().mkpath(dir.filePath(u"assets/pages"_s)) || !QDir().mkpath(dir.filePath(u"assets/sounds"_s)))
        throw std::runtime_error("cannot make the temporary bundle");
    if (!makePageImage().save(dir.filePath(kImage)))
        throw std::runtime_error("cannot write the page image");
    // The taps play it: a valid one keeps the failure text (and the layout
    // shift it brings) out of the way.
    const int exitCode = QProcess::execute(u"ffmpeg"_s, {"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f",
                                                         "lavfi", "-i", "sine=frequency=500:duration=0.3", "-c:a",
                                                         "libopus", dir.filePath(kRecording)});
    if (exitCode != 0)
        throw std::runtime_error("could not generate the recording (is ffmpeg installed?)");
}

// ---------------------------------------------------------------------------
// The viewer in a window

// Watches frames from the render thread. A frame counts for a change only
// when its synchronisation began after arm(): a frame already being drawn
// does not show the change.
class FrameProbe
{
public:
    explicit FrameProbe(QQuickWindow *window)
    {
        QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [this] {
            if (m_armed.load())
                m_synced.store(true);
        }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            const qint64 at = nowNs();
            m_lastSwap.store(at);
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                m_threaded.store(true);
            if (m_synced.load() && m_armed.exchange(false))
                m_frameAt.store(at);
        }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::sceneGraphInitialized, window, [this] {
            if (QOpenGLContext *context = QOpenGLContext::currentContext()) {
                const auto *name = context->functions()->glGetString(GL_RENDERER);
                m_renderer = name ? QString::fromLatin1(reinterpret_cast<const char *>(name)) : QString();
            }
        }, Qt::DirectConnection);
    }

    QString renderer() const { return m_renderer; }
    bool threaded() const { return m_threaded.load(); }

    void arm()
    {
        m_frameAt.store(-1);
        m_synced.store(false);
        m_armed.store(true);
    }

    // Milliseconds from startNs to the first frame after arm().
    double waitForFrame(qint64 startNs)
    {
        if (!QTest::qWaitFor([this] { return m_frameAt.load() >= 0; }, kTimeoutMs))
            throw std::runtime_error("no frame showed the pan within 5 s");
        return double(m_frameAt.load() - startNs) / 1e6;
    }

    // Until no frame has been swapped for quietMs.
    void settle(int quietMs = 200)
    {
        const bool quiet = QTest::qWaitFor([&] { return (nowNs() - m_lastSwap.load()) / 1000000 >= quietMs; }, 10000);
        if (!quiet)
            log(u"the window kept drawing for 10 s"_s);
    }

private:
    std::atomic<bool> m_armed{false}, m_synced{false}, m_threaded{false};
    std::atomic<qint64> m_frameAt{-1}, m_lastSwap{0};
    QString m_renderer;
};

class Viewer
{
public:
    explicit Viewer(const std::shared_ptr<AssetBundle> &bundle)
    {
        m_window = std::make_unique<QQuickView>();
        m_probe = std::make_unique<FrameProbe>(m_window.get());
        m_window->engine()->addImportPath(u"qrc:/"_s);
        QmlAssets::provide(*m_window->engine(), bundle);
        QQmlComponent component(m_window->engine());
        component.setData("import QtQuick\nimport Tarvela.InteractiveLesson\nInteractiveLessonView { language: \"en\" }\n",
                          QUrl());
        m_view = qobject_cast<QQuickItem *>(component.create());
        if (!m_view)
            throw std::runtime_error("the viewer does not load: " + component.errorString().toStdString());
        m_view->setParentItem(m_window->contentItem());
        m_view->setWidth(kViewWidth);
        // The page in the lesson screen, not the fullscreen presentation's.
        m_state = m_view->property("viewState").value<InteractiveLessonViewState *>();
        m_viewport = m_view->property("viewport").value<QQuickItem *>();
        m_layer = m_viewport ? m_viewport->property("hotspots").value<HotspotLayer *>() : nullptr;
        m_image = m_viewport ? m_viewport->findChild<PageImage *>(u"page-image"_s) : nullptr;
        if (!m_state || !m_layer || !m_viewport || !m_image)
            throw std::runtime_error("the viewer lacks its state, hotspot layer, viewport or page image");
    }

    // The probe goes last: the render thread reports frames until the
    // window is gone.
    ~Viewer()
    {
        delete m_view;
        m_window.reset();
    }

    // Shows the window with only the page box in it: the controls stay above.
    void show(const LessonPage &page)
    {
        setPage(page);
        m_window->resize(kViewWidth, int(std::ceil(m_viewport->height())));
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get(), 10000))
            throw std::runtime_error("the window was never exposed");
        m_view->setY(-m_viewport->y());
        if (m_window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
            throw std::runtime_error("the scene graph is not OpenGL");
        waitForImage();
    }

    void setPage(const LessonPage &page)
    {
        m_view->setProperty("page", QVariant::fromValue(page));
        if (m_layer->soundCount() != page.soundHotspots.size())
            throw std::runtime_error("the page did not reach the hotspot layer");
    }

    void waitForImage()
    {
        if (!QTest::qWaitFor([this] { return m_image->status() != PageImage::Status::Loading; }, kTimeoutMs)
            || m_image->status() != PageImage::Status::Ready)
            throw std::runtime_error("the page image did not load");
        m_probe->settle();
    }

    // The centre of a sound hotspot, in the window.
    QPoint centreOf(int index) const
    {
        const HotspotTarget *target = m_layer->soundTarget(index);
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    QQuickView *window() const { return m_window.get(); }
    FrameProbe &probe() const { return *m_probe; }
    InteractiveLessonViewState *state() const { return m_state; }
    HotspotLayer *layer() const { return m_layer; }
    QSizeF viewportSize() const { return m_viewport->size(); }

private:
    std::unique_ptr<QQuickView> m_window;
    std::unique_ptr<FrameProbe> m_probe;
    QQuickItem *m_view = nullptr;
    InteractiveLessonViewState *m_state = nullptr;
    HotspotLayer *m_layer = nullptr;
    QQuickItem *m_viewport = nullptr;
    PageImage *m_image = nullptr;
};

// ---------------------------------------------------------------------------
// The figures

// A blank page first each round, so that a round times building the
// thousand targets and their shapes, not tearing the last ones down.
double buildMs(Viewer &viewer)
{
    std::vector<double> rounds;
    for (int round = 0; round < kBuildRounds; ++round) {
        viewer.setPage(makePage(u"blank-%1"_s.arg(round), false));
        QTest::qWait(50);
        const LessonPage page = makePage(u"dense-%1"_s.arg(round), true);
        const qint64 start = nowNs();
        viewer.setPage(page);
        int elements = 0;
        for (int i = 0; i < viewer.layer()->soundCount(); ++i)
            elements += viewer.layer()->soundTarget(i)->shape().elementCount();
        rounds.push_back(double(nowNs() - start) / 1e6);
        log(u"build %1: %2 ms (%3 path elements)"_s.arg(round).arg(rounds.back(), 0, 'f', 1).arg(elements));
    }
    return median(rounds);
}

struct TapFigures
{
    std::vector<double> click, hover, resting, targetAt;
};

// Clicks on a layer, timed from the press to soundTapped, which comes
// inside the release.
class Clicker
{
public:
    explicit Clicker(Viewer &viewer) : m_viewer(viewer)
    {
        QObject::connect(viewer.layer(), &HotspotLayer::soundTapped, &m_context, [this](int index) {
            m_tappedAt = nowNs();
            m_tapped = index;
        });
    }

    double click(int index)
    {
        const QPoint at = m_viewer.centreOf(index);
        m_tapped = -1;
        m_tappedAt = -1;
        const qint64 start = nowNs();
        QTest::mouseClick(m_viewer.window(), Qt::LeftButton, Qt::NoModifier, at);
        if (m_tappedAt < 0 && !QTest::qWaitFor([this] { return m_tappedAt >= 0; }, kTimeoutMs))
            throw std::runtime_error(u"a click at hotspot %1 tapped nothing"_s.arg(index).toStdString());
        if (m_tapped != index)
            throw std::runtime_error(u"a click at hotspot %1 tapped %2"_s.arg(index).arg(m_tapped).toStdString());
        return double(m_tappedAt - start) / 1e6;
    }

    // The pointer moving onto a hotspot, where it then rests.
    double hover(int index)
    {
        const qint64 start = nowNs();
        QTest::mouseMove(m_viewer.window(), m_viewer.centreOf(index));
        return double(nowNs() - start) / 1e6;
    }

    double targetAt(int index)
    {
        HotspotLayer *layer = m_viewer.layer();
        const QPointF at = layer->mapFromScene(QPointF(m_viewer.centreOf(index)));
        const qint64 start = nowNs();
        const HotspotTarget *found = layer->targetAt(at);
        const double ms = double(nowNs() - start) / 1e6;
        if (found != layer->soundTarget(index))
            throw std::runtime_error("targetAt disagrees with the click");
        return ms;
    }

private:
    Viewer &m_viewer;
    QObject m_context;
    int m_tapped = -1;
    qint64 m_tappedAt = -1;
};

// Clicks spread over the page. A click where the pointer was not already
// carries the move Qt makes of it, with its hover over every target; the
// same click once the pointer rests on the hotspot shows the press and
// release alone.
TapFigures tapMs(Viewer &viewer)
{
    Clicker clicker(viewer);
    const int count = viewer.layer()->soundCount();
    TapFigures figures;
    for (int i = 0; i < kWarmUpTaps + kTaps; ++i) {
        const int index = (i * 397) % count;
        const int other = (index + count / 2 + 13) % count;
        const double click = clicker.click(index);
        const double lookup = clicker.targetAt(index);
        // Let the playback and the highlight's frame go by.
        QTest::qWait(20);
        const double hover = clicker.hover(other);
        const double resting = clicker.click(other);
        QTest::qWait(20);
        if (i < kWarmUpTaps)
            continue;
        figures.click.push_back(click);
        figures.targetAt.push_back(lookup);
        figures.hover.push_back(hover);
        figures.resting.push_back(resting);
    }
    if (!viewer.state()->audioError().isEmpty())
        log(u"note: the recording failed to play: "_s + viewer.state()->audioError());
    log(u"clicks: median %1 ms, slowest %2 ms over %3"_s.arg(median(figures.click), 0, 'f', 3)
            .arg(*std::max_element(figures.click.begin(), figures.click.end()), 0, 'f', 3)
            .arg(figures.click.size()));
    return figures;
}

enum class Scene { Hotspots, Plain, Outlines };

const char *nameOf(Scene scene)
{
    switch (scene) {
    case Scene::Hotspots:
        return "hotspots";
    case Scene::Plain:
        return "plain";
    case Scene::Outlines:
        return "outlines";
    }
    return "";
}

// Zoomed in about the middle of the page, panned a few pixels a frame, back
// and forth; each frame timed from the pan to the swap that shows it.
std::vector<double> panFrames(Viewer &viewer, Scene scene, int round)
{
    const bool hotspots = scene != Scene::Plain;
    viewer.setPage(makePage(u"%1-%2"_s.arg(QLatin1String(hotspots ? "dense" : "plain")).arg(round), hotspots));
    viewer.state()->setShowHotspots(scene == Scene::Outlines);
    PageTransform *transform = viewer.state()->pageTransform();
    transform->reset();
    const QSizeF viewport = viewer.viewportSize();
    transform->zoomAbout(QPointF(viewport.width() / 2, viewport.height() / 2), kZoom);
    if (transform->zoom() != kZoom)
        throw std::runtime_error("the page did not zoom in");
    viewer.waitForImage();

    FrameProbe &probe = viewer.probe();
    std::vector<double> frames;
    for (int frame = 0; frame < kFramesPerRound; ++frame) {
        const QPointF step = (frame / kPanLeg) % 2 ? -kPanStep : kPanStep;
        const qint64 start = nowNs();
        probe.arm();
        if (!transform->panBy(step))
            throw std::runtime_error("the pan reached an edge of the page");
        frames.push_back(probe.waitForFrame(start));
    }
    return frames;
}

int run()
{
    QTemporaryDir dir;
    makeBundle(dir);
    const auto bundle = std::make_shared<AssetBundle>(dir.path());

    const LessonPage dense = makePage(u"dense"_s, true);
    int commands = 0, unions = 0;
    for (const SoundHotspot &hotspot : dense.soundHotspots) {
        for (const HitPath &path : *hotspot.hitPaths)
            commands += int(path.commandCount());
        unions += int(hotspot.hitPaths->size()) - 1;
    }
    log(u"%1 hotspots, %2 outline commands, %3 unions, page %4 x %5"_s.arg(dense.soundHotspots.size())
            .arg(commands)
            .arg(unions)
            .arg(kPageWidth)
            .arg(kPageHeight));

    double build = 0;
    TapFigures taps;
    {
        Viewer viewer(bundle);
        viewer.show(makePage(u"blank"_s, false));
        log(u"OpenGL renderer \"%1\", %2 render loop, page box %3 x %4"_s.arg(viewer.probe().renderer())
                .arg(QLatin1String(viewer.probe().threaded() ? "threaded" : "basic"))
                .arg(viewer.viewportSize().width())
                .arg(viewer.viewportSize().height()));
        build = buildMs(viewer);
        viewer.waitForImage();
        taps = tapMs(viewer);
    }

    // A window of its own: no pointer has been in it, so no hover follows
    // the pan.
    Viewer viewer(bundle);
    viewer.show(makePage(u"plain"_s, false));
    std::vector<double> frames[3];
    for (int round = 0; round < kFrameRounds; ++round) {
        for (const Scene scene : {Scene::Hotspots, Scene::Plain, Scene::Outlines}) {
            std::vector<double> more = panFrames(viewer, scene, round);
            log(u"frames, %1, round %2: median %3 ms"_s.arg(QLatin1String(nameOf(scene))).arg(round).arg(median(more), 0, 'f', 2));
            frames[int(scene)].insert(frames[int(scene)].end(), more.begin(), more.end());
        }
    }

    const double withHotspots = median(frames[int(Scene::Hotspots)]);
    const double plain = median(frames[int(Scene::Plain)]);
    result("build_ms", build, "ms");
    result("tap_ms_median", median(taps.click), "ms", 3);
    result("tap_ms_median_pointer_resting", median(taps.resting), "ms", 3);
    result("hover_ms_median", median(taps.hover), "ms", 3);
    result("target_at_ms_median", median(taps.targetAt), "ms", 4);
    result("frame_ms_median", withHotspots, "ms", 2);
    result("frame_ms_median_plain", plain, "ms", 2);
    result("frame_ratio", withHotspots / plain, "x", 2);
    result("frame_ms_median_outlines", median(frames[int(Scene::Outlines)]), "ms", 2);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("no display: bench_page_viewer needs X with OpenGL; run it as\n"
                   "  QT_QPA_PLATFORM=xcb xvfb-run -a -s \"-screen 0 1280x800x24\" bench_page_viewer\n",
                   stderr);
        return 2;
    }
    if (const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM"); !platform.isEmpty() && platform != u"xcb") {
        std::fprintf(stderr, "QT_QPA_PLATFORM is %s; the frame figures need an xcb window\n", qPrintable(platform));
        return 2;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    if (const QString problem = MediaEngine::initialize(); !problem.isEmpty()) {
        std::fprintf(stderr, "media engine: %s\n", qPrintable(problem));
        return 1;
    }
    try {
        return run();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "FAILED: %s\n", error.what());
        return 1;
    }
}
