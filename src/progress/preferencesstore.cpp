#include "progress/preferencesstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;

// Writers hold "<file>.lock" (the lock QSettings uses too), and QLockFile
// removes a stale lock under "<file>.lock.rmlock", which is itself removed
// under "<file>.lock.rmlock.rmlock" when stale, and so on. A writer killed
// between creating such a file and writing its owner into it leaves it
// empty; QLockFile cannot tell that owner is gone and waits 30 s for the
// file to age out. A live writer fills the file within microseconds, so an
// empty one that has stood for a moment is taken over here. QLockFile still
// refuses a file that its owner holds open.
void clearOwnerlessLock(const QString &lockPath)
{
    const QFileInfo info(lockPath);
    if (!info.exists() || info.size() > 0)
        return;
    QLockFile lock(lockPath);
    lock.setStaleLockTime(100ms);
    if (lock.tryLock(300ms))
        lock.unlock();
}

// Every level of the chain, deepest first: a writer killed while removing a
// stale lock leaves a deeper one, and an empty file at any level stalls
// every write above it.
void clearOwnerlessLocks(const QString &lockPath)
{
    const QFileInfo lock(lockPath);
    const QString removal = QStringLiteral(".rmlock");
    QStringList chain = lock.dir().entryList({lock.fileName() + removal + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    chain.removeIf([&](const QString &name) {
        const qsizetype levels = (name.size() - lock.fileName().size()) / removal.size();
        return name != lock.fileName() + removal.repeated(levels);
    });
    std::sort(chain.begin(), chain.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &name : std::as_const(chain))
        clearOwnerlessLock(lock.dir().filePath(name));
    clearOwnerlessLock(lockPath);
}

// The file's bytes; empty for a missing file, nullopt when it cannot be read.
std::optional<QByteArray> readFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QByteArray();
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool keepDamagedCopy(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    return QFile::copy(path, copy);
}

} // namespace

QString PreferencesStore::defaultPath()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarvela"),
                     QStringLiteral("Tarvela"))
        .fileName();
#else
    // The same file QSettings picks for the user scope, but looked up anew
    // each time: QSettings keeps the first XDG_CONFIG_HOME it saw.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tarvela/Tarvela.ini");
#endif
}

PreferencesStore PreferencesStore::open(const QString &path)
{
    const std::optional<QByteArray> bytes = readFile(path);
    if (!bytes) {
        throw PreferencesError(
            QStringLiteral("cannot open the preferences store %1").arg(path).toStdString());
    }
    return PreferencesStore(path, IniFile::parse(*bytes));
}

QVariant PreferencesStore::value(const QString &key) const
{
    return m_file.value(key.toUtf8());
}

bool PreferencesStore::writeText(const QString &path, const QString &key, const QString &text, bool keepCopy)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    const QString lockPath = path + QStringLiteral(".lock");
    clearOwnerlessLocks(lockPath);
    QLockFile lock(lockPath);
    if (!lock.tryLock(10s))
        return false;

    // Reread: another run of the application may have written meanwhile.
    const std::optional<QByteArray> bytes = readFile(path);
    if (!bytes)
        return false;
    const IniFile file = IniFile::parse(*bytes);
    // Never replace what could not be read without keeping it.
    if ((file.isDamaged() || (keepCopy && QFileInfo::exists(path))) && !keepDamagedCopy(path))
        return false;

    QSaveFile out(path);
    // Never fall back to rewriting the file in place: a crash then could
    // leave half a record.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray content = file.withText(key.toUtf8(), text);
    // A small text waits in QSaveFile's buffer, and commit() renames even
    // when flushing that buffer failed: on a full disk the old file would
    // give way to an empty one. Flushed here, a failure discards the copy.
    if (out.write(content) != content.size() || !out.flush())
        return false;
    // Syncs to disk, then renames over the old file.
    return out.commit();
}
