#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QTest>
#include <QVariant>

// What another process reads under the record key: the text, or one of
// "<missing>", "<not text>", "<worker failed>". Reading in a separate process
// sees the file itself, never this process's QSettings cache.
inline QByteArray storedRecord(const QString &settingsPath)
{
    QProcess worker;
    worker.start(QStringLiteral(PROGRESS_WORKER), {QStringLiteral("read"), settingsPath});
    if (!worker.waitForFinished(30000) || worker.exitStatus() != QProcess::NormalExit)
        return "<worker failed>";
    switch (worker.exitCode()) {
    case 0: return worker.readAllStandardOutput();
    case 3: return "<missing>";
    case 4: return "<not text>";
    default: return "<worker failed>";
    }
}

inline void storeValue(const QString &settingsPath, const QVariant &value)
{
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(QStringLiteral("tarvela.learning.v1"), value);
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
}
