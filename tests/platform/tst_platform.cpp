#include "platform/displayawake.h"
#include "platform/dynamiclibrary.h"
#include "platform/stacktrace.h"

#include <QTest>

#include <cstring>
#include <string>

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

    void displayAwakeIsLeftToTheSessionBusHere()
    {
        QVERIFY(!DisplayAwake::available());
        QVERIFY(!DisplayAwake::hold(true));
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
