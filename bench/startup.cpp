// Start-up against the toolkit's floor, in one run: the real program from
// process start to the first frame of its home screen on the demo
// curriculum, beside a bare Qt Quick Controls window with one label (this
// same program, started with --bare) from process start to its first
// frame; and the resident memory of each at that frame. Runs alternate so
// that drift on a shared machine hits both alike. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x800x24" bench_startup
#include "benchsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

constexpr int runs = 15;

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : -1;
}

// The floor: what the toolkit needs to show a window of the same style and
// scene graph with one label; reports its first frame as the program does.
int bareWindow(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 1280; height: 800; visible: true
    Label { anchors.centerIn: parent; text: "Tarvela" }
})");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    std::atomic<bool> reported{false};
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&reported] {
        if (reported.exchange(true))
            return;
        std::fprintf(stderr, "tarvela-first-frame monotonic_ns=%lld rss_kb=%ld\n",
                     static_cast<long long>(Bench::nowNs()), residentKb());
        std::fflush(stderr);
    }, Qt::DirectConnection);
    return app.exec();
}

struct Start
{
    double firstFrameMs = -1;
    double rssMb = -1;
};

// Starts the program and reads its first-frame line; then ends it.
Start measure(const QString &program, const QStringList &arguments, const QString &scratch)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("TARVELA_TRACE_FIRST_FRAME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), scratch + QStringLiteral("/cache"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardError);
    const qint64 started = Bench::nowNs();
    process.start(program, arguments);
    Start result;
    static const QRegularExpression line(QStringLiteral("tarvela-first-frame monotonic_ns=(\\d+) rss_kb=(-?\\d+)"));
    QByteArray errors;
    while (result.firstFrameMs < 0 && process.waitForReadyRead(30000)) {
        errors += process.readAllStandardError();
        if (const QRegularExpressionMatch found = line.match(QString::fromLocal8Bit(errors)); found.hasMatch()) {
            result.firstFrameMs = (found.captured(1).toLongLong() - started) / 1e6;
            result.rssMb = found.captured(2).toLong() / 1024.0;
        }
    }
    if (result.firstFrameMs < 0)
        std::fprintf(stderr, "bench_startup: %s showed no first frame:\n%s\n", qPrintable(program), errors.constData());
    process.kill();
    process.waitForFinished();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return bareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs a display: run it under xvfb-run -a\n");
        return 2;
    }
    QTemporaryDir scratch;
    const QString tarvela = QStringLiteral(TARVELA_EXECUTABLE);
    const QString self = QCoreApplication::applicationFilePath();
    // One of each first: disk caches and the QML cache settle.
    measure(tarvela, {}, scratch.path());
    measure(self, {QStringLiteral("--bare")}, scratch.path());
    std::vector<double> program, bare, programRss, bareRss;
    for (int i = 0; i < runs; ++i) {
        const Start home = measure(tarvela, {}, scratch.path());
        const Start floor = measure(self, {QStringLiteral("--bare")}, scratch.path());
        if (home.firstFrameMs < 0 || floor.firstFrameMs < 0)
            return 1;
        program.push_back(home.firstFrameMs);
        bare.push_back(floor.firstFrameMs);
        programRss.push_back(home.rssMb);
        bareRss.push_back(floor.rssMb);
        std::fprintf(stderr, "run %d: home %.1f ms %.1f MB, bare %.1f ms %.1f MB\n", i + 1, home.firstFrameMs,
                     home.rssMb, floor.firstFrameMs, floor.rssMb);
    }
    const double firstFrame = Bench::median(program);
    const double bareFirstFrame = Bench::median(bare);
    const double rss = Bench::median(programRss);
    const double bareRssMb = Bench::median(bareRss);
    std::printf("RESULT first_frame_ms %.1f ms\n", firstFrame);
    std::printf("RESULT bare_first_frame_ms %.1f ms\n", bareFirstFrame);
    std::printf("RESULT startup_ratio %.2f x\n", firstFrame / bareFirstFrame);
    std::printf("RESULT rss_mb %.1f MB\n", rss);
    std::printf("RESULT bare_rss_mb %.1f MB\n", bareRssMb);
    std::printf("RESULT rss_over_bare_mb %.1f MB\n", rss - bareRssMb);
    return 0;
}
