#pragma once

#include <QString>

#include <stdexcept>

// A page that cannot be made. The message names the place in the
// description ("line 3, item 2: ...") so the author can find it.
class PageGenError : public std::runtime_error
{
public:
    explicit PageGenError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// "line 3, item 2" for 0-based indices, shown 1-based.
inline QString itemPlace(qsizetype line, qsizetype item)
{
    return QStringLiteral("line %1, item %2").arg(line + 1).arg(item + 1);
}
inline QString linePlace(qsizetype line)
{
    return QStringLiteral("line %1").arg(line + 1);
}
