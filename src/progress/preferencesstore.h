#pragma once

#include "progress/inifile.h"

#include <QString>
#include <QVariant>

#include <stdexcept>

// The preferences store could not be opened.
class PreferencesError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The platform's key-value store: an INI file in the format QSettings uses,
// read afresh at every open and replaced whole, atomically, at every write.
class PreferencesStore
{
public:
    // The user's store, e.g. ~/.config/Tarvela/Tarvela.ini.
    static QString defaultPath();

    // Reads the file; a missing file is an empty store and a damaged one
    // keeps what could be read. Throws PreferencesError only when the file
    // exists but cannot be read (a folder in its place, no permission).
    static PreferencesStore open(const QString &path);

    QString path() const { return m_path; }
    // The value as read at open.
    QVariant value(const QString &key) const;
    bool isDamaged() const { return m_file.isDamaged(); }

    // Stores a text under a key: rereads the file under its lock, keeps a
    // damaged file beside it as "<file>.damaged-<date>-<time>" first (also a
    // sound one when keepCopy says so: its value did not load), then
    // replaces the file atomically and syncs it to disk. Blocks; safe on any
    // thread. Returns whether the store accepted the text.
    static bool writeText(const QString &path, const QString &key, const QString &text, bool keepCopy = false);

private:
    PreferencesStore(QString path, IniFile file) : m_path(std::move(path)), m_file(std::move(file)) {}

    QString m_path;
    IniFile m_file;
};
