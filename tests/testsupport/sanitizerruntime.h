#pragma once

#include <QFile>
#include <QString>

// The AddressSanitizer runtime this program was built with, or nothing. A
// child built with it too wants it first in its preload list, before any
// library the test preloads.
inline QString sanitizerRuntime()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0 && line.contains("/libasan.so"))
            return QString::fromLocal8Bit(line.mid(slash));
    }
    return {};
}

// The preload list that puts the library after that runtime.
inline QString preloadAfterSanitizer(const QString &library)
{
    const QString runtime = sanitizerRuntime();
    return runtime.isEmpty() ? library : runtime + u':' + library;
}
