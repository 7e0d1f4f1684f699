/*
 * Holds Studio's wording in one constant table and gives two ways into it. C++ calls the free
 * function, and QML calls a stateless singleton that passes its arguments on to the same function,
 * so both sides show the same words for a key. The language comes in with each call and is not
 * remembered here; StudioDocument keeps the current one and supplies it from its own text(). Texts
 * come back with their %1 and %2 markers still in place, for the caller to fill.
 */
#pragma once

#include "strings/inlinetext.h"

#include <QObject>
#include <QtQmlIntegration>

// Studio's interface texts in the three languages, read by key from C++
// (StudioTexts::text) and from QML (the singleton "StudioTexts").
namespace StudioTexts {

// A row is the key, then Arabic, English and French. Keys are matched while the program runs, so a
// misspelt or renamed key still compiles: change the C++ and QML callers along with the row.
// Markers must agree across the languages, because callers fill them the same way in each;
// noRecordingFor takes the hotspot number as %1 and the page title as %2. Some texts are reasons
// set inside another: couldNotImport around badPageRange for “9-4” reads “Could not import: “9-4”
// is not a range of pages (such as 4-9)”. That is why lessonGone and badPageRange have no closing
// full stop.
inline constexpr InlineText table[] = {
    {u"windowTitle", u"تارفيلا ستوديو", u"Tarvela Studio", u"Tarvela Studio"},
    {u"openBundle", u"افتح مجلد حزمة…", u"Open a bundle folder…", u"Ouvrir un dossier de contenu…"},
    {u"save", u"حفظ", u"Save", u"Enregistrer"},
    {u"saved", u"تم الحفظ.", u"Saved.", u"Enregistré."},
    {u"unsaved", u"تغييرات غير محفوظة", u"Unsaved changes", u"Modifications non enregistrées"},
    {u"unsavedTitle", u"حفظ التغييرات؟", u"Save the changes?", u"Enregistrer les modifications ?"},
    {u"unsavedText", u"في هذه الحزمة تغييرات لم تُحفظ. إن لم تحفظها ضاعت.",
     u"This bundle has changes that are not saved. Unsaved, they are lost.",
     u"Ce paquet a des modifications non enregistrées. Sans enregistrement, elles sont perdues."},
    {u"discard", u"تجاهلها", u"Discard them", u"Les abandonner"},
    {u"undo", u"تراجع", u"Undo", u"Annuler"},
    {u"redo", u"إعادة", u"Redo", u"Rétablir"},
    {u"preview", u"معاينة", u"Preview", u"Aperçu"},
    {u"backToEditing", u"العودة إلى التحرير", u"Back to editing", u"Retour à l’édition"},
    {u"language", u"اللغة", u"Language", u"Langue"},
    {u"contentsTab", u"المحتوى", u"Contents", u"Contenu"},
    {u"hotspotsTab", u"المناطق", u"Hotspots", u"Zones"},
    {u"pageTab", u"الصفحة", u"Page", u"Page"},
    {u"outline", u"محتوى الحزمة", u"Bundle contents", u"Contenu du paquet"},
    {u"addSection", u"إضافة قسم", u"Add section", u"Ajouter une section"},
    {u"addLesson", u"إضافة درس", u"Add lesson", u"Ajouter une leçon"},
    {u"importPages", u"استيراد صفحات…", u"Import pages…", u"Importer des pages…"},
    {u"pdfResolution", u"دقة ملفات PDF (نقطة في البوصة)", u"PDF resolution (dpi)", u"Résolution des PDF (ppp)"},
    {u"audioFiles", u"تسجيلات", u"Recordings", u"Enregistrements"},
    {u"pageFiles", u"صور وملفات PDF", u"Images and PDF files", u"Images et fichiers PDF"},
    {u"importing", u"جارٍ تحضير الصفحات…", u"Preparing the pages…", u"Préparation des pages…"},
    {u"lessonGone", u"حُذف الدرس أثناء تحضير صفحاته.", u"the lesson was removed while its pages were prepared",
     u"la leçon a été supprimée pendant la préparation de ses pages"},
    {u"pdfPagesShort", u"صفحات PDF", u"PDF pages", u"Pages du PDF"},
    {u"pdfPages", u"صفحات PDF (مثل 4-9، فارغ للكل)", u"PDF pages (such as 4-9; empty for all)",
     u"Pages du PDF (par exemple 4-9 ; vide pour toutes)"},
    {u"badPageRange", u"«%1» ليس مدى صفحات (مثل 4-9)", u"“%1” is not a range of pages (such as 4-9)",
     u"« %1 » n’est pas une plage de pages (par exemple 4-9)"},
    {u"remove", u"حذف", u"Remove", u"Supprimer"},
    {u"moveUp", u"نقل إلى الأعلى", u"Move up", u"Monter"},
    {u"moveDown", u"نقل إلى الأسفل", u"Move down", u"Descendre"},
    {u"title", u"العنوان", u"Title", u"Titre"},
    {u"untitledSection", u"قسم بلا عنوان", u"Untitled section", u"Section sans titre"},
    {u"untitledLesson", u"درس بلا عنوان", u"Untitled lesson", u"Leçon sans titre"},
    {u"pageNumber", u"صفحة %1", u"Page %1", u"Page %1"},
    {u"noBundle", u"افتح مجلد حزمة للبدء. المجلد الفارغ يبدأ حزمة جديدة.",
     u"Open a bundle folder to begin. An empty folder starts a new bundle.",
     u"Ouvrez un dossier de contenu pour commencer. Un dossier vide commence un nouveau paquet."},
    {u"noPage", u"اختر صفحة من القائمة، أو استورد صفحة إلى درس.",
     u"Choose a page in the list, or import pages into a lesson.",
     u"Choisissez une page dans la liste, ou importez des pages dans une leçon."},
    {u"grain", u"الاقتراحات حسب", u"Proposals by", u"Propositions par"},
    {u"letters", u"الحروف", u"Letters", u"Lettres"},
    {u"words", u"الكلمات", u"Words", u"Mots"},
    {u"lines", u"الأسطر", u"Lines", u"Lignes"},
    {u"tracing", u"جارٍ تتبّع الصفحة…", u"Tracing the page…", u"Tracé de la page…"},
    {u"takeAll", u"اعتماد كل الاقتراحات", u"Take all proposals", u"Prendre toutes les propositions"},
    {u"takeProposal", u"اعتماد الاقتراح %1", u"Take proposal %1", u"Prendre la proposition %1"},
    {u"hotspots", u"المناطق التفاعلية", u"Hotspots", u"Zones interactives"},
    {u"hotspotNumber", u"المنطقة %1", u"Hotspot %1", u"Zone %1"},
    {u"label", u"التسمية", u"Label", u"Libellé"},
    {u"suggest", u"اقتراح من الحبر", u"Suggest from the ink", u"Suggérer depuis l’encre"},
    {u"suggestion", u"اقتراح: %1", u"Suggestion: %1", u"Suggestion : %1"},
    {u"useSuggestion", u"اعتماد الاقتراح", u"Use the suggestion", u"Utiliser la suggestion"},
    {u"nothingRead", u"تعذّرت قراءة شيء هنا.", u"Nothing could be read here.", u"Rien n’a pu être lu ici."},
    {u"recording", u"التسجيل", u"Recording", u"Enregistrement"},
    {u"noRecording", u"لا تسجيل بعد", u"No recording yet", u"Pas encore d’enregistrement"},
    {u"chooseRecording", u"اختيار تسجيل…", u"Choose a recording…", u"Choisir un enregistrement…"},
    {u"speakLabel", u"نطق التسمية", u"Speak the label", u"Prononcer le libellé"},
    {u"listen", u"استماع", u"Listen", u"Écouter"},
    {u"action", u"عند اللمس", u"When tapped", u"Au toucher"},
    {u"playsRecording", u"يشغّل تسجيله", u"Plays its recording", u"Joue son enregistrement"},
    {u"goesTo", u"ينتقل إلى %1", u"Goes to %1", u"Mène à %1"},
    {u"merge", u"دمج مع التالية", u"Merge with the next", u"Fusionner avec la suivante"},
    {u"split", u"تقسيم", u"Split", u"Séparer"},
    {u"delete", u"حذف", u"Delete", u"Supprimer"},
    {u"moveHotspot", u"في القائمة، Ctrl مع الأسهم يحرّك المنطقة (ومع Shift أبعد).",
     u"In the list, Ctrl with the arrow keys moves the hotspot (with Shift, further).",
     u"Dans la liste, Ctrl avec les flèches déplace la zone (avec Maj, plus loin)."},
    {u"hasRecording", u"بتسجيل", u"with a recording", u"avec enregistrement"},
    {u"isLink", u"رابط إلى صفحة", u"link to a page", u"lien vers une page"},
    {u"draw", u"رسم حدود", u"Draw an outline", u"Dessiner un contour"},
    {u"drawHint", u"انقر حول الهدف، ثم أنهِ الرسم.", u"Click around the target, then finish.",
     u"Cliquez autour de la cible, puis terminez."},
    {u"finishDrawing", u"إنهاء الرسم", u"Finish the outline", u"Terminer le contour"},
    {u"cancel", u"إلغاء", u"Cancel", u"Annuler"},
    {u"reading", u"قراءة الصفحة بصوت عالٍ", u"The page read aloud", u"La page lue à voix haute"},
    {u"importReading", u"استيراد قراءة…", u"Import a reading…", u"Importer une lecture…"},
    {u"cutNumber", u"القطع %1 (ثوانٍ)", u"Cut %1 (seconds)", u"Coupure %1 (secondes)"},
    {u"addCut", u"قطع المقطع %1 في منتصفه", u"Cut piece %1 in its middle", u"Couper le morceau %1 en son milieu"},
    {u"removeCut", u"إزالة القطع %1", u"Remove cut %1", u"Retirer la coupure %1"},
    {u"pieceNumber", u"المقطع %1", u"Piece %1", u"Morceau %1"},
    {u"piecesFor", u"%1 مقاطع لـ %2 مناطق", u"%1 pieces for %2 hotspots", u"%1 morceaux pour %2 zones"},
    {u"applyReading", u"توزيع المقاطع على المناطق", u"Give the pieces to the hotspots",
     u"Attribuer les morceaux aux zones"},
    {u"couldNotOpen", u"تعذّر الفتح: %1", u"Could not open: %1", u"Ouverture impossible : %1"},
    {u"couldNotImport", u"تعذّر الاستيراد: %1", u"Could not import: %1", u"Import impossible : %1"},
    {u"couldNotSave", u"تعذّر الحفظ: %1", u"Could not save: %1", u"Enregistrement impossible : %1"},
    {u"notAudio", u"ليس هذا الملف تسجيلاً: %1", u"This file is not a recording: %1",
     u"Ce fichier n’est pas un enregistrement : %1"},
    {u"emptyPage", u"لا يظهر في الصفحة حبر للتتبّع.", u"The page shows no ink to trace.",
     u"La page ne montre aucune encre à tracer."},
    {u"emptyPagesLeftOut", u"تُركت الصفحات الفارغة: %1", u"Empty pages left out: %1",
     u"Pages vides laissées de côté : %1"},
    {u"noRecordingFor", u"المنطقة %1 في «%2» بلا تسجيل بعد.", u"Hotspot %1 of “%2” has no recording yet.",
     u"La zone %1 de « %2 » n’a pas encore d’enregistrement."},
    {u"noLabel", u"اكتب تسمية أولاً.", u"Type a label first.", u"Saisissez d’abord un libellé."},
    {u"couldNotSpeak", u"تعذّر النطق: %1", u"Could not speak it: %1", u"Prononciation impossible : %1"},
};

// The one place where the table is searched, used by C++ directly and by the QML singleton below.
// It takes views, so a caller can pass a literal such as u"saved" or a QString without making a
// copy first. The result is a QString of its own, on which callers go on to use arg(): pageNumber
// gives “Page %1” in English, and arg(2) makes it “Page 2”.
inline QString text(QStringView language, QStringView key)
{
    return InlineText::lookup(table, language, key);
}

} // namespace StudioTexts

// QML cannot call a function in a C++ namespace, so this object stands in for it. The class needs
// a C++ name of its own because the namespace already holds StudioTexts in the same scope;
// QML_NAMED_ELEMENT gives it that name in QML all the same. As a QML singleton it is created by
// the engine, which needs a constructor without arguments, so any constructor added later must
// leave that one usable.
class QmlStudioTexts : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StudioTexts)
    QML_SINGLETON
public:
    using QObject::QObject;
    // The language is an argument for the sake of bindings: one that passes the document's
    // language property reads it, and so is worked out again when languageChanged is sent. Were
    // the language kept in here, a binding would see only a function call with a fixed key and
    // would go on showing the old words after a switch.
    Q_INVOKABLE QString text(const QString &language, const QString &key) const
    {
        // The namespace must be spelled out: a plain text() here would mean this very method,
        // which would then call itself without end.
        return StudioTexts::text(language, key);
    }
};
