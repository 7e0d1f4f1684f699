#include "app/startup/startuplog.h"

#include "catalog/assetbundle.h"
#include "catalog/catalog.h"

#include <cstdio>

namespace StartupLog {

QString traceOf(const QString &phase, const std::exception &error)
{
    // Without a stack-trace library the most useful trace is where in the
    // input the error arose.
    if (const auto *catalogError = dynamic_cast<const CatalogError *>(&error)) {
        const QString path = QString::fromStdString(catalogError->path());
        return QStringLiteral("#0 assets/catalog.json at %1").arg(path.isEmpty() ? QStringLiteral("$") : path);
    }
    if (dynamic_cast<const AssetError *>(&error))
        return QStringLiteral("#0 AssetBundle::loadText");
    if (phase == u"preferences")
        return QStringLiteral("#0 LearningProgress::load");
    return QStringLiteral("#0 %1 loader").arg(phase);
}

QString lineFor(const QString &phase, const std::exception &error)
{
    return QStringLiteral("[Tarvela startup] %1 failed: %2\n%3")
        .arg(phase, QString::fromUtf8(error.what()), traceOf(phase, error));
}

void write(const QString &phase, const std::exception &error)
{
    // Straight to standard error: a logging rule that silences debug output
    // must not silence the one line that tells why start-up failed.
    const QByteArray line = lineFor(phase, error).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace StartupLog
