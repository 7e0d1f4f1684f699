#pragma once

// What reaches file descriptor 2 while a capture lives: the start-up lines
// are written there directly, not through Qt's message handler. What is
// captured is also passed on to the real standard error when the capture
// ends, so a failing test still shows it.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>

#include <unistd.h>

class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_file.open();
        m_saved = dup(2);
        dup2(m_file.handle(), 2);
    }
    ~StderrCapture()
    {
        const QByteArray seen = bytes();
        dup2(m_saved, 2);
        close(m_saved);
        if (!seen.isEmpty())
            std::fwrite(seen.constData(), 1, size_t(seen.size()), stderr);
    }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    QByteArray bytes()
    {
        std::fflush(stderr);
        QFile file(m_file.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<capture unreadable>");
    }

    // Each "[Tarvela startup] " line with the trace under it, without the
    // final line break.
    QStringList startupLines()
    {
        const QString text = QString::fromUtf8(bytes());
        const QString marker = QStringLiteral("[Tarvela startup] ");
        QStringList lines;
        for (qsizetype at = text.indexOf(marker); at >= 0;) {
            const qsizetype next = text.indexOf(marker, at + 1);
            QString line = text.mid(at, next < 0 ? -1 : next - at);
            if (line.endsWith(u'\n'))
                line.chop(1);
            lines.append(line);
            at = next;
        }
        return lines;
    }

    void clear()
    {
        std::fflush(stderr);
        if (ftruncate(m_file.handle(), 0) == 0)
            lseek(2, 0, SEEK_SET);
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
