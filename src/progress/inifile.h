#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

// A preferences file in the INI format that QSettings reads and writes,
// parsed and rewritten here instead of through QSettings: QSettings keeps a
// parsed file for the whole process, so a damaged file reads as sound once
// it is cached, and each of its writes rereads the file and syncs it twice.
class IniFile
{
public:
    static IniFile parse(QByteArrayView bytes);

    // A section header without its ']' or a line that is neither a comment
    // nor "key=value": the file did not parse whole. What did parse still
    // reads.
    bool isDamaged() const { return m_damaged; }

    // The value under a key of the General section, as QSettings reads it: a
    // QString for text, a QStringList or QByteArray for other values,
    // invalid when missing. Later lines win over earlier ones.
    QVariant value(QByteArrayView key) const;

    // The file with key set to the text, written as QSettings writes it.
    // Every other entry keeps its bytes; comments and lines that did not
    // parse are left out, as QSettings leaves them out. The key is plain
    // (letters, digits, '.', '-', '_').
    QByteArray withText(QByteArrayView key, const QString &text) const;

    // The value's form after "key=" (exposed for tests).
    static QByteArray escapedText(const QString &text);

private:
    struct Entry
    {
        QByteArray key;  // trimmed, as written
        QByteArray line; // the whole entry as written, line breaks inside kept
        QByteArrayView value() const { return QByteArrayView(line).sliced(valueStart); }
        qsizetype valueStart = 0;
        bool open = false; // a quote still open at the end of the file
    };
    struct Section
    {
        QByteArray header; // the header line as written; empty for General
        QList<Entry> entries;
    };

    bool m_damaged = false;
    // General first (also holding entries that come before any header).
    QList<Section> m_sections;
};
