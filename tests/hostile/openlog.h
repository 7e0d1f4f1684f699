#pragma once

// Reads what the open watch (openwatch.c) logged and finds the opens that
// reached outside the places a run may touch.

#include <QString>
#include <QStringList>

namespace OpenLog {

// The paths in the order they were opened.
QStringList read(const QString &logFile);

// The opened paths that, with every link followed, lie neither inside the
// bundle nor under an allowed prefix ("/usr/" allows the folder, "/dev/null"
// the one file), and those inside the bundle that are neither a file nor a
// folder (a FIFO, a device). Each entry says what the path reached.
QStringList escapes(const QStringList &opened, const QString &bundleRoot, const QStringList &allowed);

} // namespace OpenLog
