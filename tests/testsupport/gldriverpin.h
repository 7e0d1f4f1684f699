#pragma once

#include <QFile>

#include <dlfcn.h>

// Mesa closes its driver before LeakSanitizer looks at exit: what the
// driver keeps for the process is then unreachable and blamed on the test.
// Called while the driver is loaded, this keeps it loaded to the end, so
// its own memory stays reachable.
inline void keepGlDriversLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path < 0 || !line.endsWith("_dri.so"))
            continue;
        // Only takes one more reference to a library already loaded.
        dlopen(line.mid(path).constData(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
