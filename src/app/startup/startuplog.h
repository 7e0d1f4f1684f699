#pragma once

#include <QString>

#include <exception>

// The console line of a failed start-up phase and the trace under it.
namespace StartupLog {
QString traceOf(const QString &phase, const std::exception &error);
QString lineFor(const QString &phase, const std::exception &error);
void write(const QString &phase, const std::exception &error);
} // namespace StartupLog
