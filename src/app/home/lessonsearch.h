#pragma once

#include "catalog/coursemodel.h"

#include <QString>
#include <QStringView>

#include <array>

// Search folding: lower case, Arabic marks removed, the three hamza/madda
// alef forms folded to the plain alef, white space trimmed at both ends.
QString normalize(const QString &text);

// Tests lessons against one query; folds each searched text into a buffer
// it reuses, so a filter pass allocates nothing per lesson.
class LessonMatcher
{
public:
    // The query as the user typed it; it is normalised here.
    explicit LessonMatcher(const QString &query);
    struct Normalized {};
    LessonMatcher(const QString &normalizedQuery, Normalized);

    const QString &normalizedQuery() const { return m_query; }

    // Whether the lesson's title or summary, in any language the catalog
    // gives, contains the query. An empty query matches everything.
    bool matches(const Lesson &lesson);

private:
    bool contains(const QString &text);
    bool find(QStringView haystack) const;

    QString m_query;
    QString m_buffer;
    // Horspool shifts, keyed by the low byte of a character: characters that
    // share a low byte share the smallest of their shifts.
    std::array<qsizetype, 256> m_shift{};
};

// One-off form of LessonMatcher::matches for an already normalised query.
bool lessonMatches(const Lesson &lesson, const QString &normalizedQuery);
