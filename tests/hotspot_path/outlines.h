#pragma once

// Outlines for shape tests, written as the catalog gives them.

#include "catalog/coursemodel.h"

#include <initializer_list>

namespace Outlines {

struct Step
{
    char letter;
    QList<double> operands;
};

inline HitPath outline(HitPath::FillRule rule, std::initializer_list<Step> steps)
{
    QByteArray letters;
    QList<double> operands;
    for (const Step &step : steps) {
        letters.append(step.letter);
        operands.append(step.operands);
    }
    return HitPath(rule, letters, operands);
}

// A closed square contour, clockwise or not, as steps of one outline.
inline QList<Step> square(double x, double y, double side, bool clockwise)
{
    if (clockwise)
        return {{'M', {x, y}}, {'L', {x + side, y}}, {'L', {x + side, y + side}}, {'L', {x, y + side}}, {'Z', {}}};
    return {{'M', {x, y}}, {'L', {x, y + side}}, {'L', {x + side, y + side}}, {'L', {x + side, y}}, {'Z', {}}};
}

inline HitPath contours(HitPath::FillRule rule, std::initializer_list<QList<Step>> parts)
{
    QByteArray letters;
    QList<double> operands;
    for (const QList<Step> &part : parts)
        for (const Step &step : part) {
            letters.append(step.letter);
            operands.append(step.operands);
        }
    return HitPath(rule, letters, operands);
}

} // namespace Outlines
