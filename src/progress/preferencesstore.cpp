#include "preferencesstore.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

#include <chrono>

namespace {

// QSettings writes under the lock file "<file>.lock", and QLockFile removes
// a stale lock under "<file>.lock.rmlock". A writer killed between creating
// such a file and writing its owner into it leaves it empty; QLockFile cannot
// tell that owner is gone and waits 30 s for the file to age out, freezing
// the interface. A live writer fills the file within microseconds, so an
// empty one that has stood for a moment is taken over here. QLockFile still
// refuses a file that its owner holds open.
void clearOwnerlessLock(const QString &lockPath)
{
    using namespace std::chrono_literals;
    const QFileInfo info(lockPath);
    if (!info.exists() || info.size() > 0)
        return;
    QLockFile lock(lockPath);
    lock.setStaleLockTime(100ms);
    if (lock.tryLock(300ms))
        lock.unlock();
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
    // The constructor reads the file; a missing file is an empty store.
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        throw PreferencesError(
            QStringLiteral("cannot open the preferences store %1").arg(path).toStdString());
    }
    return PreferencesStore(path);
}

QVariant PreferencesStore::value(const QString &key) const
{
    return QSettings(m_path, QSettings::IniFormat).value(key);
}

bool PreferencesStore::setText(const QString &key, const QString &text) const
{
    const QString lockPath = m_path + QStringLiteral(".lock");
    clearOwnerlessLock(lockPath + QStringLiteral(".rmlock"));
    clearOwnerlessLock(lockPath);
    QSettings settings(m_path, QSettings::IniFormat);
    // Never fall back to rewriting the file in place: a crash then could
    // leave half a record.
    settings.setAtomicSyncRequired(true);
    settings.setValue(key, text);
    settings.sync();
    return settings.status() == QSettings::NoError;
}
