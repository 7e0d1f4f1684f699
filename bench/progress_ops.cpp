// How long a progress operation holds the UI thread with 5,000 ids in the
// record (the write itself happens on the writer's thread), next to what
// writing the record on the UI thread would cost.

#include "benchsupport.h"
#include "progress/learningprogress.h"
#include "progress/preferencesstore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using Bench::Clock;
using Bench::median;

namespace {

double timed(const std::function<void()> &operation)
{
    const Clock::time_point start = Clock::now();
    operation();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(QStringLiteral("Tarvela.ini"));
    constexpr int ids = 5000;

    const auto progress = LearningProgress::load(path);
    for (int i = 0; i < ids; ++i) {
        progress->setCompleted(QStringLiteral("lesson-%1").arg(i), true);
        progress->toggleFavorite(QStringLiteral("lesson-%1").arg(i));
        progress->recordQuiz(QStringLiteral("page-%1").arg(i), i % 10, 10);
    }
    progress->flush();
    std::fprintf(stderr, "record: %lld bytes\n", qlonglong(progress->record().size()));

    std::vector<double> operations;
    for (int round = 0; round < 200; ++round) {
        const QString id = QStringLiteral("lesson-%1").arg(round * 17 % ids);
        operations.push_back(timed([&] { progress->toggleFavorite(id); }));
        operations.push_back(timed([&] { progress->setCompleted(id, round % 2 == 0); }));
        operations.push_back(timed([&] { progress->recordQuiz(QStringLiteral("page-%1").arg(round), round % 5, 5); }));
        // Let the writer and the event loop run between taps, as they do.
        QCoreApplication::processEvents();
    }
    progress->flush();

    std::vector<double> writes;
    const QString text = QString::fromUtf8(progress->record());
    for (int round = 0; round < 30; ++round)
        writes.push_back(timed([&] { PreferencesStore::writeText(path, LearningProgress::recordKey, text); }));

    std::printf("RESULT ui_ms_median %.3f ms\n", median(operations));
    std::printf("RESULT ui_ms_max %.3f ms\n", *std::max_element(operations.begin(), operations.end()));
    std::printf("RESULT write_ms_median %.3f ms\n", median(writes));
    return 0;
}
