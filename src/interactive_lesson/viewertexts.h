#pragma once

#include "strings/inlinetext.h"

// The page viewer's own texts, outside the interface string table: its
// C++ names them, its QML passes their keys to the view state's text().
namespace ViewerTexts {

inline constexpr InlineText table[] = {
    {u"goToPage", u"الانتقال إلى صفحة أخرى",
     u"Go to page",
     u"Aller à la page"},
    // A link to a named page of the lesson: "Go to page 2: With the vowels".
    {u"goToNamedPage", u"الانتقال إلى الصفحة %1",
     u"Go to page %1",
     u"Aller à la page %1"},
    // A letter during a quiz question: tapping it answers.
    {u"chooseAnswer", u"اختر",
     u"Choose",
     u"Choisir"},
    {u"playRecording", u"تشغيل التسجيل",
     u"Play recording",
     u"Lire le son"},
    {u"audioFailure", u"تعذّر تشغيل الصوت. أعد المحاولة.",
     u"Could not play the recording. Please try again.",
     u"Impossible de lire le son. Réessayez."},
    {u"zoomKeys", u"استخدم + و − للتكبير والتصغير، و0 لملاءمة الصفحة، والأسهم لتحريكها.",
     u"Use + and − to zoom, 0 to fit the page, and the arrow keys to move it.",
     u"Utilisez + et − pour zoomer, 0 pour ajuster la page et les flèches pour la déplacer."},
    {u"pageFailed", u"تعذّر تحميل الصفحة.",
     u"Could not load the page.",
     u"Page indisponible."},
    {u"tapToListen", u"اضغط للاستماع",
     u"Tap to listen",
     u"Touchez pour écouter"},
    {u"question", u"السؤال",
     u"Question",
     u"Question"},
    {u"quizPrompt", u"استمع ثم اضغط على الإجابة في الصفحة",
     u"Listen, then tap the answer on the page",
     u"Écoutez, puis touchez la réponse sur la page"},
    {u"nextQuestion", u"التالي",
     u"Next",
     u"Suivant"},
    // What a screen reader says for it: the page navigation has a "Next" too.
    {u"nextQuestionName", u"السؤال التالي",
     u"Next question",
     u"Question suivante"},
    {u"endQuiz", u"إنهاء التدريب",
     u"End practice",
     u"Terminer"},
    {u"rightAnswer", u"إجابة صحيحة",
     u"Correct",
     u"Bonne réponse"},
    {u"wrongAnswer", u"حاول الاستماع مجددًا، ثم انتقل للسؤال التالي.",
     u"Listen again, then continue to the next question.",
     u"Réécoutez, puis passez à la question suivante."},
    {u"score", u"النتيجة",
     u"Score",
     u"Résultat"},
    {u"quizNote", u"هذا تدريب سمعي. تقييم القراءة يكون مع المعلّم.",
     u"This is listening practice. Assess reading with a teacher.",
     u"Exercice d’écoute. Évaluez la lecture avec un enseignant."},
    {u"backToLesson", u"العودة للدرس",
     u"Back to lesson",
     u"Retour à la leçon"},
    {u"startQuiz", u"استمع واختر",
     u"Listen & find",
     u"Écouter et trouver"},
    {u"showHotspots", u"إظهار الأزرار",
     u"Show sound buttons",
     u"Afficher les boutons"},
    {u"stopAudio", u"إيقاف الصوت",
     u"Stop audio",
     u"Arrêter le son"},
};

inline QString text(QStringView language, QStringView key)
{
    return InlineText::lookup(table, language, key);
}

inline QString goToPage(QStringView language)
{
    return InlineText::of(table, u"goToPage").in(language);
}

inline QString goToNamedPage(QStringView language, const QString &page)
{
    return InlineText::of(table, u"goToNamedPage").in(language).arg(page);
}

inline QString chooseAnswer(QStringView language)
{
    return InlineText::of(table, u"chooseAnswer").in(language);
}

inline QString playRecording(QStringView language)
{
    return InlineText::of(table, u"playRecording").in(language);
}

inline QString audioFailure(QStringView language)
{
    return InlineText::of(table, u"audioFailure").in(language);
}

} // namespace ViewerTexts
