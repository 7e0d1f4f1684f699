#pragma once

#include <QString>

// The page viewer's own texts, outside the interface string table: French
// for "fr", English for "en", Arabic otherwise.
namespace ViewerTexts {

inline QString tr(const QString &language, const QString &ar, const QString &en, const QString &fr)
{
    if (language == u"fr")
        return fr;
    if (language == u"en")
        return en;
    return ar;
}

inline QString goToPage(const QString &language)
{
    return tr(language, QStringLiteral("الانتقال إلى صفحة أخرى"), QStringLiteral("Go to page"),
              QStringLiteral("Aller à la page"));
}

// A link to a named page of the lesson: "Go to page 2: With the vowels".
inline QString goToNamedPage(const QString &language, const QString &page)
{
    return tr(language, QStringLiteral("الانتقال إلى الصفحة %1"), QStringLiteral("Go to page %1"),
              QStringLiteral("Aller à la page %1"))
        .arg(page);
}

// A letter during a quiz question: tapping it answers.
inline QString chooseAnswer(const QString &language)
{
    return tr(language, QStringLiteral("اختر"), QStringLiteral("Choose"), QStringLiteral("Choisir"));
}

inline QString playRecording(const QString &language)
{
    return tr(language, QStringLiteral("تشغيل التسجيل"), QStringLiteral("Play recording"),
              QStringLiteral("Lire le son"));
}

inline QString audioFailure(const QString &language)
{
    return tr(language, QStringLiteral("تعذّر تشغيل الصوت. أعد المحاولة."),
              QStringLiteral("Could not play the recording. Please try again."),
              QStringLiteral("Impossible de lire le son. Réessayez."));
}

} // namespace ViewerTexts
