/*
 * Keeps the view's wording in a table fixed at compile time, one row per key, and reads it through
 * two small functions. text() takes a key chosen at run time, while playbackFailed() has its key
 * built in, so its callers pass just the language. Both search the same table, so a changed
 * wording reaches either path.
 */
#pragma once

#include "strings/inlinetext.h"

// The lesson video view's own texts, outside the interface string table:
// its C++ names them, its QML passes their keys to the view state's text().
namespace VideoTexts {

// A row is its key, then the Arabic, English and French wording. Position alone tells the three
// apart, so a new row has to keep this order.
inline constexpr InlineText table[] = {
    {u"playbackFailed", u"تعذّر تشغيل ملف الفيديو المحلي. أعد المحاولة.",
     u"Could not play the local video. Please retry.",
     u"Impossible de lire la vidéo locale. Réessayez."},
    {u"retry", u"إعادة المحاولة",
     u"Retry",
     u"Réessayer"},
    {u"offlineNote", u"الفيديو محفوظ داخل التطبيق ويعمل دون إنترنت.",
     u"This video is included in the app and plays offline.",
     u"Cette vidéo est intégrée à l’application et fonctionne hors connexion."},
    {u"videoPlayer", u"مشغّل الفيديو",
     u"Video player",
     u"Lecteur vidéo"},
    {u"paused", u"متوقف مؤقتًا",
     u"Paused",
     u"En pause"},
    {u"playing", u"قيد التشغيل",
     u"Playing",
     u"En lecture"},
    {u"loading", u"جارٍ التحميل",
     u"Loading",
     u"Chargement"},
    {u"play", u"تشغيل",
     u"Play",
     u"Lecture"},
    {u"pause", u"إيقاف مؤقت",
     u"Pause",
     u"Pause"},
    {u"position", u"موضع التشغيل",
     u"Position",
     u"Position"},
    {u"volume", u"مستوى الصوت",
     u"Volume",
     u"Volume"},
    {u"unmute", u"إلغاء كتم الصوت",
     u"Unmute",
     u"Réactiver le son"},
    {u"mute", u"كتم الصوت",
     u"Mute",
     u"Couper le son"},
    {u"playbackSpeed", u"سرعة التشغيل",
     u"Playback speed",
     u"Vitesse de lecture"},
};

// Keys are plain strings here, so renaming a row's key means renaming it wherever it is passed in.
inline QString text(QStringView language, QStringView key)
{
    return InlineText::lookup(table, language, key);
}

inline QString playbackFailed(QStringView language)
{
    return InlineText::of(table, u"playbackFailed").in(language);
}

} // namespace VideoTexts
