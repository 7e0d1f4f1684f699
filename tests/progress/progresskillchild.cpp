// The learners that tst_progresskill kills: each one a fresh process with
// the real store and its writer thread, changed in random bursts, every
// state it reaches reported on a side channel before the writer can see it.
//
//   progress_kill_child <settings file> <states file>
//
// A start-up under the sanitizers costs far more than a learner's short
// life, so this process starts once and forks a learner for every seed
// read from standard input. The learner says "ready <pid>" on standard
// output once it has loaded; this process says "ended <how>" when it is gone
// ("ended signal 9" after SIGKILL).
//
// The states file gets one line per event, each with a single write(2) so
// that what reached it survives SIGKILL: "S <record>" for the state loaded
// and for every state after a change, "W" for a write the store accepted,
// "F" for one it refused.
#include "progress/learningprogress.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int statesFd = -1;

void report(const QByteArray &line)
{
    const QByteArray bytes = line + '\n';
    if (::write(statesFd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        std::_Exit(7);
}

// Ids from a small pool, some Arabic, so that the record stays small, keeps
// changing and goes through the INI escapes.
QString lessonId(QRandomGenerator &random)
{
    const quint32 n = random.bounded(12);
    return n % 3 == 0 ? QStringLiteral("درس-%1").arg(n) : QStringLiteral("lesson-%1").arg(n);
}

void change(LearningProgress &progress, QRandomGenerator &random)
{
    switch (random.bounded(6)) {
    case 0:
    case 1:
        progress.toggleFavorite(lessonId(random));
        break;
    case 2:
        progress.setCompleted(lessonId(random), random.bounded(3) != 0);
        break;
    case 3:
        progress.remember(lessonId(random));
        break;
    case 4: {
        const qint64 total = 1 + random.bounded(9);
        progress.recordQuiz(QStringLiteral("page-%1").arg(random.bounded(6)), random.bounded(total + 1), total);
        break;
    }
    default: {
        static const QString languages[] = {QStringLiteral("ar"), QStringLiteral("fr"), QStringLiteral("en")};
        progress.setLanguage(languages[random.bounded(3)]);
        break;
    }
    }
}

// One to three changes at once, so that a newer snapshot sometimes replaces
// one still waiting for the writer.
void burst(LearningProgress &progress, QRandomGenerator &random)
{
    for (quint32 n = 1 + random.bounded(3); n > 0; --n)
        change(progress, random);
}

// One learner's life, in a forked process that has started no thread yet.
[[noreturn]] void live(int argc, char *argv[], const char *settings, const char *states, quint32 seed)
{
    QCoreApplication app(argc, argv);
    statesFd = ::open(states, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (statesFd < 0)
        std::_Exit(3);
    QRandomGenerator random(seed);

    const auto progress = LearningProgress::load(QFile::decodeName(settings));
    report("S " + progress->record());
    // Direct: runs inside the operation, before the snapshot is handed over.
    QObject::connect(progress.get(), &LearningProgress::changed, progress.get(),
                     [&] { report("S " + progress->record()); });
    QObject::connect(progress.get(), &LearningProgress::writeFinished, progress.get(), [&](bool ok) {
        report(ok ? "W" : "F");
        burst(*progress, random);
    });
    const QByteArray ready = "ready " + QByteArray::number(getpid()) + '\n';
    if (::write(STDOUT_FILENO, ready.constData(), size_t(ready.size())) != ready.size())
        std::_Exit(7);
    burst(*progress, random);
    // Never outlive a test that died without killing us.
    QTimer::singleShot(10000, &app, [] { std::_Exit(5); });
    QCoreApplication::exec();
    std::_Exit(6);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        const quint32 seed = quint32(std::strtoul(line, nullptr, 10));
        const pid_t pid = fork();
        if (pid < 0)
            return 4;
        if (pid == 0)
            live(argc, argv, argv[1], argv[2], seed);
        int status = 0;
        if (waitpid(pid, &status, 0) != pid)
            return 4;
        if (WIFSIGNALED(status))
            std::printf("ended signal %d\n", WTERMSIG(status));
        else
            std::printf("ended exit %d\n", WEXITSTATUS(status));
    }
    return 0;
}
