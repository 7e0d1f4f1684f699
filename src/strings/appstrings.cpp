/*
 * Answers interface texts from one table whose rows hold Arabic, French and English. The table is
 * built once, on first use, and is then shared read-only by the AppStrings objects, which
 * themselves hold just a language code. call finds the row and picks the column, number puts a
 * count into what call returns, and keys exposes the row order. tr stands apart: it chooses among
 * texts given as arguments, without the table, and falls back to Arabic where call falls back to
 * English.
 */
#include "strings/appstrings.h"
#include "strings/websites.h"

#include <QHash>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// One row's three texts. The rows fill this by position, so the field order is also the column
// order of the table: Arabic, French, English. Swapping two fields would still compile and would
// exchange two languages throughout the interface.
struct Texts
{
    QString ar, fr, en;
};

// The same rows in two forms: the hash serves lookups but has no dependable order, so the list
// keeps the order in which the rows are written.
struct Table
{
    QStringList keys;
    QHash<QString, Texts> texts;
};

// Turns the literal rows into the list and the hash. It does the full work at every call, so
// lookups go through table(), which keeps the result.
Table buildTable()
{
    // Taken once and joined into all three texts of the contentCredit row, so the site's host is
    // written in one place and the three languages cannot disagree about it.
    const QString host = Websites::hostOf(Websites::englishSite());
    // Each row is a key and its texts in the order Arabic, French, English. A text meant for
    // number needs "{n}" in all three languages: call returns the marker as it stands, and a
    // language without it would show no count.
    const std::pair<QString, Texts> rows[] = {
    {u"app"_s, {u"تارفيلا"_s, u"Tarvela"_s, u"Tarvela"_s}},
    {u"fitPage"_s, {u"ملاءمة الصفحة"_s, u"Ajuster la page"_s, u"Fit page"_s}},
    {u"enterFullscreen"_s, {u"ملء الشاشة"_s, u"Plein écran"_s, u"Fullscreen"_s}},
    {u"exitFullscreen"_s, {u"الخروج من ملء الشاشة"_s, u"Quitter le plein écran"_s, u"Exit fullscreen"_s}},
    {u"interactiveGestureHint"_s, {u"اضغط للاستماع. قرّب بإصبعين، ثم اسحب لتحريك الصفحة."_s, u"Touchez pour écouter. Pincez pour zoomer, puis faites glisser la page."_s, u"Tap to listen. Pinch to zoom, then drag to move the page."_s}},
    {u"fitVideo"_s, {u"إظهار الفيديو كاملًا"_s, u"Afficher toute la vidéo"_s, u"Show entire video"_s}},
    {u"fillVideo"_s, {u"تكبير لملء الشاشة"_s, u"Agrandir pour remplir"_s, u"Zoom to fill"_s}},
    {u"brandSubtitle"_s, {u"رحلتك مع القراءة العربية"_s, u"Votre parcours de lecture arabe"_s, u"Your Arabic reading journey"_s}},
    {u"learn"_s, {u"المنهج"_s, u"Apprendre"_s, u"Learn"_s}},
    {u"favorites"_s, {u"المفضلة"_s, u"Favoris"_s, u"Favorites"_s}},
    {u"progress"_s, {u"تقدّمي"_s, u"Mes progrès"_s, u"My progress"_s}},
    {u"resources"_s, {u"المصادر"_s, u"Ressources"_s, u"Resources"_s}},
    {u"language"_s, {u"لغة الواجهة"_s, u"Langue de l’interface"_s, u"Interface language"_s}},
    {u"welcome"_s, {u"خطوة صغيرة، وتارفيلا كبيرة"_s, u"Un petit pas, un grand début"_s, u"A small step. A great beginning."_s}},
    {u"heroBody"_s, {u"استمع، شاهد، وتدرّب. اكتشف دروس تارفيلا وتعلّم القراءة العربية بإيقاعك."_s, u"Écoutez, regardez et pratiquez. Explorez les leçons Tarvela et apprenez à lire l’arabe à votre rythme."_s, u"Listen, watch and practice. Explore Tarvela lessons and learn to read Arabic at your own pace."_s}},
    {u"begin"_s, {u"ابدأ التعلّم"_s, u"Commencer"_s, u"Start learning"_s}},
    {u"continue"_s, {u"تابع التعلّم"_s, u"Reprendre"_s, u"Continue learning"_s}},
    {u"lastLesson"_s, {u"آخر درس فتحته"_s, u"Dernière leçon consultée"_s, u"Last opened lesson"_s}},
    {u"curriculum"_s, {u"اكتشف المنهج"_s, u"Explorer le programme"_s, u"Explore the curriculum"_s}},
    {u"curriculumHint"_s, {u"اختر قسمًا، ثم افتح الدرس الذي تريد."_s, u"Choisissez une section, puis ouvrez une leçon."_s, u"Choose a section, then open a lesson."_s}},
    {u"all"_s, {u"جميع الأقسام"_s, u"Toutes les sections"_s, u"All sections"_s}},
    {u"search"_s, {u"ابحث عن درس…"_s, u"Rechercher une leçon…"_s, u"Search lessons…"_s}},
    {u"clearSearch"_s, {u"مسح البحث"_s, u"Effacer la recherche"_s, u"Clear search"_s}},
    {u"results"_s, {u"نتائج البحث"_s, u"Résultats de recherche"_s, u"Search results"_s}},
    {u"lessonCount"_s, {u"{n} درس"_s, u"{n} leçons"_s, u"{n} lessons"_s}},
    {u"videoCount"_s, {u"{n} فيديو"_s, u"{n} vidéos"_s, u"{n} videos"_s}},
    {u"pageCount"_s, {u"{n} صفحة تفاعلية"_s, u"{n} pages interactives"_s, u"{n} interactive pages"_s}},
    {u"sectionCount"_s, {u"{n} قسم"_s, u"{n} sections"_s, u"{n} sections"_s}},
    {u"completeCount"_s, {u"{n} درس مكتمل"_s, u"{n} leçons terminées"_s, u"{n} lessons completed"_s}},
    {u"completed"_s, {u"مكتمل"_s, u"Terminé"_s, u"Completed"_s}},
    {u"notCompleted"_s, {u"لم يكتمل بعد"_s, u"À terminer"_s, u"Not completed yet"_s}},
    {u"openLesson"_s, {u"افتح الدرس"_s, u"Ouvrir la leçon"_s, u"Open lesson"_s}},
    {u"noResults"_s, {u"لا توجد دروس مطابقة"_s, u"Aucune leçon correspondante"_s, u"No matching lessons"_s}},
    {u"noResultsBody"_s, {u"جرّب كلمة أخرى أو اختر قسمًا مختلفًا."_s, u"Essayez un autre mot ou une autre section."_s, u"Try another word or choose a different section."_s}},
    {u"noFavorites"_s, {u"احتفظ بدروسك المفضلة هنا"_s, u"Retrouvez vos favoris ici"_s, u"Keep your favorite lessons here"_s}},
    {u"noFavoritesBody"_s, {u"اضغط علامة الحفظ بجانب أي درس للعودة إليه بسهولة."_s, u"Touchez le signet d’une leçon pour la retrouver facilement."_s, u"Tap a lesson’s bookmark to find it easily later."_s}},
    {u"addFavorite"_s, {u"أضف إلى المفضلة"_s, u"Ajouter aux favoris"_s, u"Add to favorites"_s}},
    {u"removeFavorite"_s, {u"أزل من المفضلة"_s, u"Retirer des favoris"_s, u"Remove from favorites"_s}},
    {u"progressTitle"_s, {u"كل درس يقرّبك من هدفك"_s, u"Chaque leçon vous rapproche du but"_s, u"Every lesson takes you further"_s}},
    {u"progressBody"_s, {u"يُحفظ تقدّمك ومفضّلتك على هذا الجهاز تلقائيًا."_s, u"Vos progrès et favoris sont enregistrés automatiquement sur cet appareil."_s, u"Your progress and favorites are saved automatically on this device."_s}},
    {u"finished"_s, {u"الدروس المكتملة"_s, u"Leçons terminées"_s, u"Completed lessons"_s}},
    {u"saved"_s, {u"الدروس المحفوظة"_s, u"Leçons enregistrées"_s, u"Saved lessons"_s}},
    {u"practiceResults"_s, {u"نتائج التدريب"_s, u"Résultats des exercices"_s, u"Practice results"_s}},
    {u"noPractice"_s, {u"ستظهر نتائج اختباراتك هنا بعد التدريب داخل الدروس."_s, u"Les résultats apparaîtront ici après les exercices des leçons."_s, u"Your results will appear here after you practice inside a lesson."_s}},
    {u"quizScore"_s, {u"الإجابات الصحيحة"_s, u"Réponses correctes"_s, u"Correct answers"_s}},
    {u"resourcesBody"_s, {u"روابط المنهج الأصلي والمحتوى التعليمي لتارفيلا."_s, u"Liens vers le programme original et les ressources pédagogiques Tarvela."_s, u"Links to the original Tarvela curriculum and learning resources."_s}},
    {u"arabicSite"_s, {u"موقع تارفيلا العربي"_s, u"Site Tarvela en arabe"_s, u"Tarvela Arabic website"_s}},
    {u"englishSite"_s, {u"موقع تارفيلا الإنجليزي"_s, u"Site Tarvela en anglais"_s, u"Tarvela English website"_s}},
    {u"source"_s, {u"صفحة الدرس الأصلية"_s, u"Page originale de la leçon"_s, u"Original lesson page"_s}},
    {u"openWebsite"_s, {u"افتح الموقع"_s, u"Ouvrir le site"_s, u"Open website"_s}},
    {u"resourceNote"_s, {u"الفيديوهات وصفحات التدريب والأصوات محفوظة على الجهاز وتعمل دون اتصال. روابط المواقع مصادر إضافية اختيارية."_s, u"Les vidéos, les pages interactives et les sons sont enregistrés sur l’appareil et fonctionnent hors connexion. Les liens externes sont des ressources facultatives."_s, u"Videos, interactive pages and sounds are stored on this device and work offline. Website links are optional extra resources."_s}},
    {u"contentCredit"_s, {u"المحتوى التعليمي: برنامج تارفيلا، "_s + host + u". جميع الحقوق لأصحابها."_s, u"Contenu pédagogique : programme Tarvela, "_s + host + u". Tous droits réservés aux ayants droit."_s, u"Learning content: Tarvela program, "_s + host + u". All rights belong to their respective owners."_s}},
    {u"videos"_s, {u"الفيديوهات"_s, u"Vidéos"_s, u"Videos"_s}},
    {u"interactive"_s, {u"التدريب التفاعلي"_s, u"Pratique interactive"_s, u"Interactive practice"_s}},
    {u"markComplete"_s, {u"أكملت هذا الدرس"_s, u"Marquer comme terminé"_s, u"Mark lesson complete"_s}},
    {u"undoComplete"_s, {u"إلغاء اكتمال الدرس"_s, u"Marquer comme à terminer"_s, u"Mark as incomplete"_s}},
    {u"previous"_s, {u"السابق"_s, u"Précédent"_s, u"Previous"_s}},
    {u"next"_s, {u"التالي"_s, u"Suivant"_s, u"Next"_s}},
    {u"page"_s, {u"الصفحة"_s, u"Page"_s, u"Page"_s}},
    {u"noVideo"_s, {u"لا يتوفر فيديو لهذا الدرس"_s, u"Aucune vidéo pour cette leçon"_s, u"No video for this lesson"_s}},
    {u"noVideoBody"_s, {u"انتقل إلى التدريب التفاعلي أو افتح صفحة الدرس الأصلية."_s, u"Passez à la pratique interactive ou ouvrez la page originale."_s, u"Open interactive practice or visit the original lesson page."_s}},
    {u"noPages"_s, {u"هذا الدرس متاح بالفيديو"_s, u"Cette leçon est disponible en vidéo"_s, u"This lesson is available as video"_s}},
    {u"noPagesBody"_s, {u"شاهد الفيديوهات أو افتح صفحة الدرس الأصلية للمزيد."_s, u"Regardez les vidéos ou consultez la page originale."_s, u"Watch the videos or open the original lesson page for more."_s}},
    {u"loading"_s, {u"نحضّر رحلتك…"_s, u"Préparation de votre parcours…"_s, u"Preparing your learning journey…"_s}},
    {u"loadError"_s, {u"تعذّر تحميل الدروس"_s, u"Impossible de charger les leçons"_s, u"Could not load the lessons"_s}},
    {u"loadErrorBody"_s, {u"تعذّرت قراءة ملفات المنهج. أعد المحاولة أو أعد تثبيت التطبيق إذا استمرت المشكلة."_s, u"Les fichiers du programme sont illisibles. Réessayez ou réinstallez l’application si le problème persiste."_s, u"The curriculum files could not be read. Try again, or reinstall the app if the issue persists."_s}},
    {u"retry"_s, {u"أعد المحاولة"_s, u"Réessayer"_s, u"Try again"_s}},
    {u"linkError"_s, {u"تعذّر فتح الرابط على هذا الجهاز."_s, u"Impossible d’ouvrir le lien sur cet appareil."_s, u"This device could not open the link."_s}},
    {u"pace"_s, {u"تعلّم بإيقاعك، خطوة بخطوة."_s, u"À votre rythme, pas à pas."_s, u"At your pace, one step at a time."_s}},
    {u"back"_s, {u"العودة"_s, u"Retour"_s, u"Back"_s}},
    {u"sectionProgress"_s, {u"تقدّمك في هذا القسم"_s, u"Vos progrès dans cette section"_s, u"Your progress in this section"_s}},
    };
    Table table;
    for (const auto &[key, texts] : rows) {
        // Keys must be unique across the rows. The list takes every row unchecked, while inserting
        // into the hash replaces an existing entry, so a key used twice would be listed twice and
        // show the texts of its later row.
        table.keys.append(key);
        table.texts.insert(key, texts);
    }
    return table;
}

const Table &table()
{
    // A function-local static is initialised once even when several threads arrive together, and
    // the later ones wait for the first. Nothing changes the table afterwards, so lookups need no
    // lock, and the references and iterators taken from it stay valid while the program runs.
    static const Table instance = buildTable();
    return instance;
}

} // namespace

// Looks the row up first and chooses the language second, so an unknown key gives the same result
// in every language.
QString AppStrings::call(const QString &key) const
{
    const auto it = table().texts.constFind(key);
    // A mistyped key shows up as itself on screen: call("serch") returns "serch" rather than an
    // empty text.
    if (it == table().texts.cend())
        return key;
    // Language codes are compared exactly. "ar" and "fr" have their own branches; anything else,
    // such as "en", "FR", "fr-CA" or an empty code, reaches the English text at the end.
    if (m_language == u"ar")
        return it->ar;
    if (m_language == u"fr")
        return it->fr;
    return it->en;
}

// Inherits the fallbacks of call: an unknown key comes back as the key, and a text without "{n}"
// comes back unchanged, with n left out.
QString AppStrings::number(const QString &key, qint64 n) const
{
    // For "lessonCount" in French, "{n} leçons" with n = 12 becomes "12 leçons". QString::number
    // ignores the locale, so 1200 gives "1200" without a separator, and the Arabic texts get the
    // digits 0 to 9 as well.
    return call(key).replace(u"{n}"_s, QString::number(n));
}

// The arguments run Arabic, English, French, while the table's rows run Arabic, French, English.
// All are plain string views, so texts passed in the wrong order compile and appear under the
// wrong language.
QString AppStrings::tr(QStringView language, QStringView ar, QStringView en, QStringView fr)
{
    if (language == u"fr")
        return fr.toString();
    if (language == u"en")
        return en.toString();
    // Also reached by an empty or unlisted code: "de" gives Arabic here but English from call.
    // toString copies the characters, so the result does not depend on how long the caller's texts
    // live.
    return ar.toString();
}

// Returns a reference into the shared table, not a copy, so it costs nothing to call repeatedly.
// The first use of it builds the table if no lookup has done so yet.
const QStringList &AppStrings::keys()
{
    return table().keys;
}
