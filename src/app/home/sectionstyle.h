#pragma once

#include <QColor>
#include <QString>

// How a section card looks: accent by position, icon by kind, number label.
namespace SectionStyle {

struct IconChoice
{
    QString name;
    bool outlined = false;
};

QColor accentFor(int index);
IconChoice iconFor(const QString &kind);
// index + 1, padded with "0" to at least two digits.
QString numberLabel(int index);

} // namespace SectionStyle
