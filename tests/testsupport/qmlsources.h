#pragma once

#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

// The application's QML files, for tests that read them as text. The test
// defines TARVELA_QML_SOURCES as the folder to walk.
namespace QmlSources {

inline QStringList files()
{
    QStringList found;
    QDirIterator it(QStringLiteral(TARVELA_QML_SOURCES), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    found.sort();
    return found;
}

inline QString read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace QmlSources
