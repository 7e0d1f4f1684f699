#pragma once

#include <QString>
#include <QVariant>

#include <stdexcept>

// The preferences store could not be opened.
class PreferencesError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The platform's key-value store: an INI file kept by QSettings. Each write
// goes through a fresh QSettings, whose status reports that write alone
// (a QSettings object keeps its first error for good), and QSettings
// replaces the file atomically under a lock file.
class PreferencesStore
{
public:
    // The user's store, e.g. ~/.config/Tarvela/Tarvela.ini.
    static QString defaultPath();

    // Throws PreferencesError when the file exists but cannot be read.
    static PreferencesStore open(const QString &path);

    QString path() const { return m_path; }
    QVariant value(const QString &key) const;
    // Returns whether the store accepted the text.
    bool setText(const QString &key, const QString &text) const;

private:
    explicit PreferencesStore(QString path) : m_path(std::move(path)) {}

    QString m_path;
};
