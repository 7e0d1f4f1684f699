/*
 * Turns the watch's log back into paths and sorts out the ones that broke the rules. read splits
 * the log at newlines and unescape restores each line, which works because a newline within a path
 * is logged in escaped form. escapes then resolves each path and uses isUnder to test it against
 * the bundle first and the allowed prefixes second.
 */
#include "openlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace OpenLog {

namespace {

QString unescape(const QByteArray &line)
{
    // A backslash takes the next byte with it; one that ends the line is kept as it is.
    QByteArray path;
    path.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == '\\' && i + 1 < line.size()) {
            ++i;
            path += line.at(i) == 'n' ? '\n' : line.at(i);
        } else {
            path += line.at(i);
        }
    }
    return QFile::decodeName(path);
}

bool isUnder(const QString &path, const QString &prefix)
{
    // An empty prefix would otherwise match every absolute path.
    if (prefix.isEmpty() || prefix == u"/")
        return false;
    if (prefix.endsWith(u'/'))
        return path.startsWith(prefix) || path + u'/' == prefix;
    // The added slash keeps /a/bundle2 from counting as inside /a/bundle.
    return path == prefix || path.startsWith(prefix + u'/');
}

} // namespace

QStringList read(const QString &logFile)
{
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList paths;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (!line.isEmpty())
            paths.append(unescape(line));
    return paths;
}

QStringList escapes(const QStringList &opened, const QString &bundleRoot, const QStringList &allowed)
{
    // Resolved like the targets, so that a link above the bundle does not make its own files look
    // foreign.
    const QString bundle = QFileInfo(bundleRoot).canonicalFilePath();
    QStringList found;
    for (const QString &path : opened) {
        const QString lexical = QDir::cleanPath(path);
        const QFileInfo info(lexical);
        // Too long to follow, or gone: the kernel refused it the same way.
        const QString canonical = info.canonicalFilePath();
        const QString target = canonical.isEmpty() ? lexical : canonical;
        if (!bundle.isEmpty() && isUnder(target, bundle)) {
            if (!canonical.isEmpty() && !QFileInfo(canonical).isFile() && !QFileInfo(canonical).isDir())
                found.append(path + QStringLiteral(" (not a file in the bundle)"));
            continue;
        }
        bool permitted = false;
        for (const QString &prefix : allowed)
            permitted = permitted || isUnder(target, prefix);
        if (!permitted)
            found.append(target == path ? path : path + QStringLiteral(" -> ") + target);
    }
    found.removeDuplicates();
    return found;
}

} // namespace OpenLog
