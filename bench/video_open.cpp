// How long a lesson video takes to show its first frame, from the view's
// creation to the frame on screen, beside what mpv alone needs to open the
// same file without showing it (core creation to the first decoded frame).
// At 720p also beside mpv's own window (vo=gpu) on the same display, timed
// like the view: from the making of its core to its first frame presented
// (the view's figure holds the making of its own core). Files of 640x360
// and 1280x720 are made by ffmpeg. Then the CPU share of the whole process
// while the 720p video plays for 10 s.
//
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" bench_video_open

#include "catalog/assetbundle.h"
#include "media/assetstream.h"
#include "benchsupport.h"
#include "catalog/coursemodel.h"
#include "lesson_video/lessonvideoviewstate.h"
#include "media/mediaengine.h"
#include "media/mpvcore.h"
#include "lesson_video/mpvvideoplayer.h"
#include "catalog/qmlassets.h"
#include "lesson_video/videosurface.h"

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <mpv/client.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Tarvela_LessonVideoPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_StringsPlugin)

using namespace Qt::StringLiterals;
using Bench::median;
using Bench::nowNs;

namespace {

constexpr int kRuns = 9;
constexpr int kTimeoutMs = 20000;

bool makeVideo(const QString &path, const QString &size)
{
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, {u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s, u"-f"_s,
                               u"lavfi"_s, u"-i"_s, u"testsrc=size=%1:rate=25"_s.arg(size), u"-f"_s, u"lavfi"_s,
                               u"-i"_s, u"sine=frequency=440"_s, u"-t"_s, u"20"_s, u"-c:v"_s, u"libx264"_s,
                               u"-preset"_s, u"veryfast"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s,
                               u"-shortest"_s, path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// mpv alone: a core with no video output, the file loaded paused, until
// its first frame is decoded. -1 on failure. It calls mpv directly and
// waits for it on purpose: this figure is mpv's own, the yardstick the
// view is measured against, so none of the application's layer is in it.
double mpvOpenMs(const AssetBundle &bundle, const QString &asset)
{
    const qint64 start = nowNs();
    QString problem;
    mpv_handle *core =
        MpvCore::createNow(&bundle, {{"vo", "null"}, {"hwdec", "no"}, {"pause", "yes"}, {"keep-open", "yes"}}, &problem);
    if (!core)
        return -1;
    const QByteArray uri = AssetStream::uri(asset).toUtf8();
    const char *command[] = {"loadfile", uri.constData(), nullptr};
    double elapsed = -1;
    if (mpv_command(core, command) >= 0) {
        for (;;) {
            const mpv_event *event = mpv_wait_event(core, kTimeoutMs / 1000.0);
            if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) {
                elapsed = (nowNs() - start) / 1e6;
                break;
            }
            if (event->event_id == MPV_EVENT_NONE || event->event_id == MPV_EVENT_END_FILE)
                break;
        }
    }
    MpvCore::destroyNow(core);
    return elapsed;
}

struct GpuWindowTimes {
    double fromCore = -1;     // core creation to the first frame presented
    double fromLoadfile = -1; // loadfile to the first frame presented
};

// mpv showing the file in a window of its own (vo=gpu, the same display
// and size as the view), from the making of its core until the first
// frame is on screen, as the view is timed from its creation, which makes
// its core; the part from loadfile on is kept too. After a load mpv hands
// the first frame to its video output and waits until the output has
// presented it (drawn and swapped the buffers) before it announces
// MPV_EVENT_PLAYBACK_RESTART, so that event is the picture shown.
// video-latency-hacks would skip the wait: it is set off. Its window is
// made during the load. Both times stay -1 on failure.
GpuWindowTimes mpvGpuFirstFrameMs(const AssetBundle &bundle, const QString &asset)
{
    GpuWindowTimes times;
    const qint64 made = nowNs();
    QString problem;
    mpv_handle *core = MpvCore::createNow(&bundle,
                                          {{"vo", "gpu"},
                                           {"hwdec", "no"},
                                           {"pause", "yes"},
                                           {"keep-open", "yes"},
                                           {"video-latency-hacks", "no"},
                                           // The display's own OpenGL, as the view's: mpv
                                           // refuses a software rasteriser (llvmpipe) unless told.
                                           {"gpu-context", "x11egl"},
                                           {"gpu-sw", "yes"},
                                           {"autofit", "760x760"}},
                                          &problem);
    if (!core) {
        std::fprintf(stderr, "mpv with vo=gpu: %s\n", qPrintable(problem));
        return times;
    }
    const QByteArray uri = AssetStream::uri(asset).toUtf8();
    const char *command[] = {"loadfile", uri.constData(), nullptr};
    const qint64 start = nowNs();
    qint64 shown = 0;
    bool reconfigured = false;
    if (mpv_command(core, command) >= 0) {
        for (;;) {
            const mpv_event *event = mpv_wait_event(core, kTimeoutMs / 1000.0);
            if (event->event_id == MPV_EVENT_VIDEO_RECONFIG)
                reconfigured = true;
            if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) {
                shown = nowNs();
                break;
            }
            if (event->event_id == MPV_EVENT_END_FILE) {
                const auto *end = static_cast<const mpv_event_end_file *>(event->data);
                std::fprintf(stderr, "mpv with vo=gpu ended the file: %s\n", mpv_error_string(end->error));
                break;
            }
            if (event->event_id == MPV_EVENT_NONE) {
                std::fprintf(stderr, "mpv with vo=gpu showed nothing in %d s\n", kTimeoutMs / 1000);
                break;
            }
        }
    }
    // The figure stands only for a picture drawn by the gpu output.
    char *output = nullptr;
    mpv_get_property(core, "current-vo", MPV_FORMAT_STRING, &output);
    if (shown && (!reconfigured || !output || std::strcmp(output, "gpu") != 0)) {
        std::fprintf(stderr, "mpv showed no picture through vo=gpu (current-vo: %s)\n", output ? output : "none");
        shown = 0;
    }
    mpv_free(output);
    MpvCore::destroyNow(core);
    if (shown) {
        times.fromCore = (shown - made) / 1e6;
        times.fromLoadfile = (shown - start) / 1e6;
    }
    return times;
}

struct ShownView {
    std::unique_ptr<QQuickItem> view;
    LessonVideoViewState *state = nullptr;
    VideoSurface *surface = nullptr;
};

// The view from its creation to the first frame of the file on screen.
double viewFirstFrameMs(QQuickView &window, QQmlComponent &component, const QString &asset, ShownView *keep = nullptr)
{
    LessonVideo video;
    video.id = u"bench"_s;
    video.asset = asset;
    const qint64 start = nowNs();
    ShownView shown;
    shown.view.reset(qobject_cast<QQuickItem *>(component.create()));
    if (!shown.view)
        return -1;
    shown.view->setWidth(760);
    shown.view->setParentItem(window.contentItem());
    shown.view->setProperty("video", QVariant::fromValue(video));
    shown.state = shown.view->property("viewState").value<LessonVideoViewState *>();
    shown.surface = shown.view->findChild<VideoSurface *>();
    // A frame of the file drawn, then swapped to the screen: timed at that
    // swap, on the thread that draws. The event loop runs meanwhile as the
    // application's does (QTest::qWaitFor would sleep 10 ms between looks,
    // holding up each step the view passes to the UI thread).
    std::atomic<qint64> swappedAt{0};
    QEventLoop waiting;
    QMetaObject::Connection onSwap = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (shown.surface->framesDrawn() > 0 && swappedAt == 0) {
            swappedAt = nowNs();
            QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
        }
    }, Qt::DirectConnection);
    QTimer::singleShot(kTimeoutMs, &waiting, &QEventLoop::quit);
    waiting.exec();
    QObject::disconnect(onSwap);
    const bool ok = swappedAt != 0;
    const double elapsed = (swappedAt - start) / 1e6;
    // Not timed: the frame on screen is the picture, not the black frame.
    const QImage screen = window.grabWindow();
    const QQuickItem *frame = shown.view->findChild<QQuickItem *>(u"lesson-video-frame"_s);
    const QPointF middle = frame->mapToScene(QPointF(frame->width() / 2, frame->height() * 0.3));
    const QRgb pixel = screen.pixel((middle * screen.devicePixelRatio()).toPoint());
    if (ok && qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16) {
        std::fprintf(stderr, "the first frame shown was black\n");
        return -1;
    }
    if (keep)
        *keep = std::move(shown);
    return ok ? elapsed : -1;
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_video_open needs a display; run it as\n"
                             "  QT_QPA_PLATFORM=xcb xvfb-run -a -s \"-screen 0 1280x800x24\" bench_video_open\n");
        return 2;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);
    if (const QString problem = MediaEngine::initialize(); !problem.isEmpty()) {
        std::fprintf(stderr, "media engine: %s\n", qPrintable(problem));
        return 1;
    }
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"assets/videos"_s);
    const QList<std::pair<QString, QString>> files = {{u"360"_s, u"640x360"_s}, {u"720"_s, u"1280x720"_s}};
    for (const auto &[name, size] : files) {
        std::fprintf(stderr, "making a %s video...\n", qPrintable(size));
        if (!makeVideo(dir.filePath(u"assets/videos/%1.mp4"_s.arg(name)), size)) {
            std::fprintf(stderr, "ffmpeg failed\n");
            return 1;
        }
    }
    auto bundle = std::make_shared<AssetBundle>(dir.path());

    QQuickView window;
    window.engine()->addImportPath(u"qrc:/"_s);
    QmlAssets::provide(*window.engine(), bundle);
    window.resize(800, 700);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QQmlComponent component(window.engine());
    component.setData("import QtQuick\nimport Tarvela.LessonVideo\nLessonVideoView { language: \"en\" }\n", QUrl());
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }

    std::vector<double> view[2], alone[2], gpu, gpuFromLoadfile;
    // Side by side, alternating, after one warm-up of each.
    for (int run = -1; run < kRuns; ++run) {
        for (int file = 0; file < 2; ++file) {
            const QString asset = u"assets/videos/%1.mp4"_s.arg(files[file].first);
            const double viewMs = viewFirstFrameMs(window, component, asset);
            QTest::qWait(200);
            const double aloneMs = mpvOpenMs(*bundle, asset);
            // mpv's own window at 720p only.
            const GpuWindowTimes gpuTimes = file == 1 ? mpvGpuFirstFrameMs(*bundle, asset) : GpuWindowTimes{0, 0};
            const double gpuMs = gpuTimes.fromCore;
            if (viewMs < 0 || aloneMs < 0 || gpuMs < 0) {
                std::fprintf(stderr, "%s did not open (view %.1f, mpv alone %.1f, mpv's gpu window %.1f ms)\n",
                             qPrintable(asset), viewMs, aloneMs, gpuMs);
                return 1;
            }
            if (run >= 0) {
                view[file].push_back(viewMs);
                alone[file].push_back(aloneMs);
                if (file == 1) {
                    gpu.push_back(gpuMs);
                    gpuFromLoadfile.push_back(gpuTimes.fromLoadfile);
                }
            }
            std::fprintf(stderr, "run %d %s: view %.1f ms, mpv alone %.1f ms", run, qPrintable(files[file].first),
                         viewMs, aloneMs);
            if (file == 1)
                std::fprintf(stderr, ", mpv's gpu window %.1f ms (%.1f from its loadfile)", gpuMs, gpuTimes.fromLoadfile);
            std::fprintf(stderr, "\n");
        }
    }

    std::fprintf(stderr, "playing the 720p video for 10 s...\n");
    ShownView playing;
    if (viewFirstFrameMs(window, component, u"assets/videos/720.mp4"_s, &playing) < 0)
        return 1;
    playing.state->videoPlayer()->play();
    const double cpuStart = processCpuSeconds();
    const qint64 wallStart = nowNs();
    // An event loop, as the application's: QTest::qWait sleeps 10 ms between
    // its looks, so each new frame would be asked for up to 10 ms late.
    QEventLoop playingFor;
    QTimer::singleShot(10000, &playingFor, &QEventLoop::quit);
    playingFor.exec();
    const double cpuPercent = 100.0 * (processCpuSeconds() - cpuStart) / ((nowNs() - wallStart) / 1e9);
    const int frames = playing.surface->framesShown();
    std::fprintf(stderr, "frames drawn while playing: %d\n", frames);

    std::printf("RESULT first_frame_ms_360 %.1f ms\n", median(view[0]));
    std::printf("RESULT first_frame_ms_720 %.1f ms\n", median(view[1]));
    std::printf("RESULT mpv_open_ms_360 %.1f ms\n", median(alone[0]));
    std::printf("RESULT mpv_open_ms_720 %.1f ms\n", median(alone[1]));
    std::printf("RESULT ratio_720 %.2f x\n", median(view[1]) / median(alone[1]));
    std::printf("RESULT mpv_gpu_first_frame_ms_720 %.1f ms\n", median(gpu));
    std::printf("RESULT ratio_720_gpu %.2f x\n", median(view[1]) / median(gpu));
    std::printf("RESULT mpv_gpu_loadfile_first_frame_ms_720 %.1f ms\n", median(gpuFromLoadfile));
    std::printf("RESULT cpu_percent_720 %.0f %%\n", cpuPercent);
    return 0;
}
