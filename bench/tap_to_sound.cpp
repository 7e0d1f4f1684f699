// Time from a click on a sound hotspot of the page viewer to the start of
// its recording in the real recordings player (libmpv), over clicks that
// alternate between two hotspots with two generated recordings. Needs
// ffmpeg on PATH; without a display it runs on the offscreen platform.

#include "catalog/assetbundle.h"
#include "benchsupport.h"
#include "catalog/coursemodel.h"
#include "interactive_lesson/hotspotlayer.h"
#include "interactive_lesson/hotspottarget.h"
#include "interactive_lesson/interactivelessonviewstate.h"
#include "media/mediaengine.h"
#include "catalog/qmlassets.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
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
using Bench::makeTone;

namespace {

constexpr int kTaps = 40;
constexpr int kTimeoutMs = 5000;
// Long enough for the last start to settle, short of the recording's end:
// each click also stops the recording before it.
constexpr int kPauseMs = 300;

SoundHotspot hotspot(const QString &id, const QRectF &rect, const QString &audio)
{
    SoundHotspot made;
    made.id = id;
    made.x = rect.x();
    made.y = rect.y();
    made.width = rect.width();
    made.height = rect.height();
    made.audio = audio;
    return made;
}

// 600 x 300 page units shown 600 wide: page units are pixels.
LessonPage makePage()
{
    LessonPage page;
    page.id = u"page"_s;
    page.width = 600;
    page.height = 300;
    page.image = u"assets/pages/page.png"_s;
    page.soundHotspots = {hotspot(u"low"_s, {60, 100, 160, 100}, u"assets/sounds/low.ogg"_s),
                     hotspot(u"high"_s, {380, 100, 160, 100}, u"assets/sounds/high.ogg"_s)};
    return page;
}

bool makeBundle(const QTemporaryDir &dir)
{
    if (!dir.isValid() || !QDir().mkpath(dir.filePath(u"assets/pages"_s)) || !QDir().mkpath(dir.filePath(u"assets/sounds"_s)))
        return false;
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image.save(dir.filePath(u"assets/pages/page.png"_s)) && makeTone(dir.filePath(u"assets/sounds/low.ogg"_s), 440)
           && makeTone(dir.filePath(u"assets/sounds/high.ogg"_s), 660);
}

// One click and what it set off: the hotspot it reached and when its
// recording started, if it did.
class TapWatch
{
public:
    TapWatch(HotspotLayer *layer, InteractiveLessonViewState *state) : m_state(state)
    {
        QObject::connect(layer, &HotspotLayer::soundTapped, &m_context, [this](int index) { m_tapped = index; });
        QObject::connect(state, &InteractiveLessonViewState::audioPlayingChanged, &m_context, [this] { playingChanged(); });
    }

    void expect(const QString &id)
    {
        m_id = id;
        m_tapped = -1;
        m_startedAt = -1;
        // A recording still sounding has to stop first: a start only counts
        // once the player has gone quiet after the click.
        m_quiet = !m_state->isAudioPlaying();
    }

    // Runs the event loop until the start or the time-out; unlike
    // QTest::qWaitFor it never sleeps, so the start is seen as it comes.
    bool waitForStart(int timeoutMs)
    {
        if (m_startedAt < 0) {
            QEventLoop loop;
            m_loop = &loop;
            QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            loop.exec();
            m_loop = nullptr;
        }
        return m_startedAt >= 0;
    }

    int tapped() const { return m_tapped; }
    qint64 startedAt() const { return m_startedAt; }
    bool wentQuiet() const { return m_quiet; }

private:
    void playingChanged()
    {
        if (!m_state->isAudioPlaying())
            m_quiet = true;
        else if (m_quiet && m_tapped >= 0 && m_startedAt < 0 && m_state->activeHotspotId() == m_id)
            m_startedAt = nowNs();
        if (m_startedAt >= 0 && m_loop)
            m_loop->quit();
    }

    // Ends the connections with the watch: the player still reports as
    // the viewer goes.
    QObject m_context;
    InteractiveLessonViewState *m_state;
    QString m_id;
    int m_tapped = -1;
    qint64 m_startedAt = -1;
    bool m_quiet = true;
    QEventLoop *m_loop = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("no display: running on the offscreen platform\n", stderr);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (const QString problem = MediaEngine::initialize(); !problem.isEmpty()) {
        std::fprintf(stderr, "media engine: %s\n", qPrintable(problem));
        return 1;
    }
    QTemporaryDir dir;
    if (!makeBundle(dir)) {
        std::fputs("could not generate the bundle (is ffmpeg installed?)\n", stderr);
        return 1;
    }

    QQuickView window;
    window.engine()->addImportPath(u"qrc:/"_s);
    QmlAssets::provide(*window.engine(), std::make_shared<AssetBundle>(dir.path()));
    QQmlComponent component(window.engine());
    component.setData("import QtQuick\nimport Tarvela.InteractiveLesson\nInteractiveLessonView { language: \"en\" }\n",
                      QUrl());
    const LessonPage page = makePage();
    std::unique_ptr<QQuickItem> view(
        qobject_cast<QQuickItem *>(component.createWithInitialProperties({{u"page"_s, QVariant::fromValue(page)}})));
    if (!view) {
        std::fprintf(stderr, "the viewer does not load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    view->setParentItem(window.contentItem());
    view->setWidth(page.width);
    auto *state = view->property("viewState").value<InteractiveLessonViewState *>();
    // The page in the lesson screen, not the fullscreen presentation's.
    auto *viewport = view->property("viewport").value<QQuickItem *>();
    auto *layer = viewport ? viewport->property("hotspots").value<HotspotLayer *>() : nullptr;
    if (!state || !layer || layer->soundCount() != 2) {
        std::fputs("the viewer lacks its state or its two hotspots\n", stderr);
        return 1;
    }
    window.resize(int(page.width) + 40, 720);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 10000)) {
        std::fputs("the window was never exposed\n", stderr);
        return 1;
    }
    std::fprintf(stderr, "platform %s\n", qPrintable(QGuiApplication::platformName()));

    TapWatch watch(layer, state);
    std::vector<double> taps;
    // The first click also opens the audio output: not counted.
    for (int i = 0; i <= kTaps; ++i) {
        const int index = i % 2;
        const QString id = page.soundHotspots[index].id;
        const HotspotTarget *target = layer->soundTarget(index);
        // Asked each time: a failure text above the page would move it.
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        watch.expect(id);
        const qint64 start = nowNs();
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at);
        if (watch.tapped() != index) {
            std::fprintf(stderr, "click %d at %s reached hotspot %d\n", i, qPrintable(id), watch.tapped());
            return 1;
        }
        if (!watch.waitForStart(kTimeoutMs)) {
            std::fprintf(stderr, "click %d: %s did not start within %d ms (%s; active hotspot \"%s\"%s)\n", i,
                         qPrintable(id), kTimeoutMs, watch.wentQuiet() ? "the player went quiet" : "the player never went quiet",
                         qPrintable(state->activeHotspotId()),
                         state->audioError().isEmpty() ? "" : qPrintable(u", error: "_s + state->audioError()));
            return 1;
        }
        const double ms = double(watch.startedAt() - start) / 1e6;
        std::fprintf(stderr, "click %d (%s): %.1f ms\n", i, qPrintable(id), ms);
        if (i > 0)
            taps.push_back(ms);
        QTest::qWait(kPauseMs);
    }
    std::printf("RESULT tap_to_sound_ms_median %.1f ms\n", median(taps));
    return 0;
}
