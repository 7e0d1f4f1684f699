#include "platform/allocator.h"
#include "platform/displayawake.h"
#include "platform/dynamiclibrary.h"
#include "platform/stacktrace.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Kept out of line so that it stands in the trace as its own frame.
[[gnu::noinline]] std::vector<std::string> traceFromHere(int maxFrames)
{
    std::vector<std::string> frames = StackTrace::current(maxFrames);
    asm volatile("" ::: "memory");
    return frames;
}

[[gnu::noinline]] std::vector<std::string> traceOneDeeper(int maxFrames)
{
    std::vector<std::string> frames = traceFromHere(maxFrames);
    asm volatile("" ::: "memory");
    return frames;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitizerAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitizerAllocator = true;
#else
constexpr bool sanitizerAllocator = false;
#endif
#else
constexpr bool sanitizerAllocator = false;
#endif

// Run as a child (`--arenas N`, N = 0 for glibc's default): eight threads
// allocate at the same time, then glibc's own report of its pools goes to
// standard output.
int arenaChild(int limit)
{
    if (limit > 0)
        Allocator::limitArenas(limit);
#if defined(__GLIBC__)
    constexpr int threads = 8;
    std::barrier together(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&together] {
            together.arrive_and_wait();
            std::vector<void *> blocks;
            for (int n = 0; n < 2000; ++n)
                blocks.push_back(std::malloc(256));
            together.arrive_and_wait();
            for (void *block : blocks)
                std::free(block);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    malloc_info(0, stdout);
#endif
    return 0;
}

// Run as a child (`--large N`, N = 0 for glibc's own rule): after a large
// block has come and gone, whether a smaller large block (half a megabyte)
// gets pages of its own; prints 1 if so, else 0.
int largeBlockChild(int threshold)
{
    if (threshold > 0)
        Allocator::mapLargeBlocksApart(threshold);
#if defined(__GLIBC__)
    // Through a volatile pointer: the compiler may drop a block nobody reads.
    static void *volatile block = nullptr;
    block = std::malloc(2 * 1024 * 1024);
    std::free(block);
    block = std::malloc(512 * 1024);
    std::printf("%d\n", mallinfo2().hblks > 0 ? 1 : 0);
    std::free(block);
#endif
    return 0;
}

// This test run again as one of the children above, with glibc's variable
// of that name set to `setting` (unset when empty); what it printed.
QByteArray childOutput(const QString &mode, int argument, const QString &variable, const QByteArray &setting)
{
    QProcess child;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.remove(variable);
    if (!setting.isEmpty())
        variables.insert(variable, QString::fromLatin1(setting));
    child.setProcessEnvironment(variables);
    child.start(QCoreApplication::applicationFilePath(), {mode, QString::number(argument)});
    child.waitForFinished(30000);
    return child.readAllStandardOutput();
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void stackTraceHoldsTheCallersAndKeepsToItsLimit()
    {
        const std::vector<std::string> deep = traceOneDeeper(64);
        QVERIFY2(deep.size() >= 3, "a trace of the test's own calls");
        for (const std::string &frame : deep)
            QVERIFY(!frame.empty());
        // One more frame of ours: one more line, at the same depth from main.
        const std::vector<std::string> shallow = traceFromHere(64);
        QCOMPARE(deep.size(), shallow.size() + 1);

        QCOMPARE(traceOneDeeper(2).size(), size_t(2));
        QVERIFY(traceOneDeeper(0).empty());
    }

    void dynamicLibraryOpensAndFinds()
    {
        std::string problem;
        void *c = DynamicLibrary::open("libc.so.6", &problem);
        QVERIFY2(c, problem.c_str());
        QVERIFY(problem.empty());
        using Length = size_t (*)(const char *);
        auto length = reinterpret_cast<Length>(DynamicLibrary::find(c, "strlen"));
        QVERIFY(length);
        QCOMPARE(length("tarvela"), size_t(7));
        QCOMPARE(DynamicLibrary::find(c, "tarvela_no_such_function"), nullptr);
        QCOMPARE(DynamicLibrary::find(nullptr, "strlen"), nullptr);
    }

    void dynamicLibrarySaysWhyItCannotOpen()
    {
        std::string problem;
        QCOMPARE(DynamicLibrary::open("libtarvela-missing.so.9", &problem), nullptr);
        QVERIFY2(problem.find("libtarvela-missing.so.9") != std::string::npos, problem.c_str());
        // Without a place for the reason it still fails cleanly.
        QCOMPARE(DynamicLibrary::open("libtarvela-missing.so.9", nullptr), nullptr);
    }

    // The pools glibc opens for threads that allocate at once: as many as
    // asked, the environment's setting first.
    void allocatorKeepsToItsArenas_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<int>("most");
        QTest::newRow("limited to two") << 2 << QByteArray() << 2;
        QTest::newRow("the environment wins") << 4 << QByteArray("1") << 1;
    }
    void allocatorKeepsToItsArenas()
    {
        if (sanitizerAllocator)
            QSKIP("the sanitizer's allocator stands in for glibc's here");
        QFETCH(int, limit);
        QFETCH(QByteArray, environment);
        QFETCH(int, most);
        const auto arenasOf = [](int childLimit, const QByteArray &setting) {
            const QByteArray report = childOutput(u"--arenas"_s, childLimit, u"MALLOC_ARENA_MAX"_s, setting);
            return int(QString::fromUtf8(report).count(QRegularExpression(QStringLiteral("<heap nr="))));
        };
        const int unlimited = arenasOf(0, {});
        QVERIFY2(unlimited > most, qPrintable(QStringLiteral("glibc's default opened %1 pools").arg(unlimited)));
        const int limited = arenasOf(limit, environment);
        QVERIFY2(limited >= 1 && limited <= most, qPrintable(QStringLiteral("%1 pools").arg(limited)));
    }

    // A large block freed leaves the next large ones with pages of their
    // own (given back when they go), unless the environment says otherwise.
    void allocatorMapsLargeBlocksApart_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<bool>("apart");
        QTest::newRow("glibc's own rule") << 0 << QByteArray() << false;
        QTest::newRow("fixed at 256 KiB") << 256 * 1024 << QByteArray() << true;
        QTest::newRow("the environment wins") << 256 * 1024 << QByteArray("4194304") << false;
    }
    void allocatorMapsLargeBlocksApart()
    {
        if (sanitizerAllocator)
            QSKIP("the sanitizer's allocator stands in for glibc's here");
        QFETCH(int, threshold);
        QFETCH(QByteArray, environment);
        QFETCH(bool, apart);
        const QByteArray said = childOutput(u"--large"_s, threshold, u"MALLOC_MMAP_THRESHOLD_"_s, environment);
        QCOMPARE(said.trimmed(), apart ? QByteArray("1") : QByteArray("0"));
    }

    // Memory freed between blocks still in use stays resident until it is
    // given back.
    void freedMemoryGoesBackToTheSystem()
    {
        if (sanitizerAllocator)
            QSKIP("the sanitizer's allocator stands in for glibc's here");
        const auto residentMb = [] {
            QFile statm(QStringLiteral("/proc/self/statm"));
            statm.open(QIODevice::ReadOnly);
            return statm.readAll().split(' ').value(1).toLong() * 4 / 1024.0;
        };
        constexpr int blocks = 16384, size = 4096; // 64 MB, below the size glibc maps apart
        std::vector<char *> kept;
        std::vector<char *> freed;
        for (int i = 0; i < blocks; ++i) {
            auto *block = static_cast<char *>(std::malloc(size));
            std::memset(block, 1, size);
            (i % 64 == 63 ? kept : freed).push_back(block);
        }
        for (char *block : freed)
            std::free(block);
        const double before = residentMb();
        Allocator::returnFreeMemory();
        const double after = residentMb();
        for (char *block : kept)
            std::free(block);
        QVERIFY2(before - after > 40, qPrintable(QStringLiteral("%1 MB resident before, %2 MB after").arg(before).arg(after)));
    }

    void displayAwakeIsLeftToTheSessionBusHere()
    {
        QVERIFY(!DisplayAwake::available());
        QVERIFY(!DisplayAwake::hold(true));
    }
};

int main(int argc, char *argv[])
{
    if (argc > 2 && std::strcmp(argv[1], "--arenas") == 0)
        return arenaChild(std::atoi(argv[2]));
    if (argc > 2 && std::strcmp(argv[1], "--large") == 0)
        return largeBlockChild(std::atoi(argv[2]));
    QCoreApplication app(argc, argv);
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_platform.moc"
