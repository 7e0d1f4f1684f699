/*
 * Words a lesson's video and page counts in the requested language; the QVariant overload unpacks
 * the lesson and defers to the static one.
 */
#include "app/home/lessontext.h"

#include "strings/appstrings.h"

QString LessonText::detailLine(const Lesson &lesson, const QString &language)
{
    const AppStrings strings(language);
    QStringList pieces;
    if (!lesson.videos.isEmpty())
        pieces.append(strings.number(QStringLiteral("videoCount"), lesson.videos.size()));
    if (!lesson.pages.isEmpty())
        pieces.append(strings.number(QStringLiteral("pageCount"), lesson.pages.size()));
    // The separator falls between pieces only; with no pieces the result is empty.
    return pieces.join(QStringLiteral(" \u00B7 "));
}

QString LessonText::detailLine(const QVariant &lesson, const QString &language) const
{
    return detailLine(lesson.value<Lesson>(), language);
}
