// A second process for the progress tests: reads what reached the settings
// file (a fresh process has no QSettings cache), hammers a store with writes
// until it is killed, or holds the settings lock until it is killed.
#include "progress/learningprogress.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

int readRecord(const QString &path)
{
    const QVariant value = QSettings(path, QSettings::IniFormat).value(LearningProgress::recordKey);
    if (!value.isValid())
        return 3;
    if (value.typeId() != QMetaType::QString)
        return 4;
    const QByteArray text = value.toString().toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}

// Operation n of an endless sequence that grows the record at every step:
// favourite f<k>, score q<k>, completed f<k>, with k = n / 3. A record that
// holds n steps can be told apart from any other.
void step(LearningProgress &progress, qsizetype n)
{
    const QString k = QString::number(n / 3);
    switch (n % 3) {
    case 0: progress.toggleFavorite(u'f' + k); break;
    case 1: progress.recordQuiz(u'q' + k, int(n / 3 % 7), 7); break;
    default: progress.setCompleted(u'f' + k, true); break;
    }
}

int hammer(const QString &path)
{
    const auto progress = LearningProgress::load(path);
    qsizetype n = progress->favorites().size() + progress->quizResultList().size()
        + progress->completed().size();
    // Each finished write is reported with '.' (or '!' when it failed) and
    // starts the next operation, so the process is nearly always in the
    // middle of a write when it is killed.
    QObject::connect(progress.get(), &LearningProgress::writeFinished, progress.get(), [&](bool ok) {
        std::fputc(ok ? '.' : '!', stdout);
        std::fflush(stdout);
        step(*progress, n++);
    });
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    step(*progress, n++);
    // Never outlive a test that died without killing us.
    QTimer::singleShot(20000, qApp, [] { std::_Exit(5); });
    return QCoreApplication::exec();
}

int holdLock(const QString &path)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.lock())
        return 6;
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    QTimer::singleShot(20000, qApp, [] { std::_Exit(5); });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const QString &mode = args[1];
    const QString &path = args[2];
    if (mode == u"read")
        return readRecord(path);
    if (mode == u"hammer")
        return hammer(path);
    if (mode == u"hold-lock")
        return holdLock(path);
    return 2;
}
