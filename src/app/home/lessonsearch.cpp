#include "lessonsearch.h"

namespace {

// U+064B..U+065F (short vowels, tanwin, shadda, sukun, combining hamzas)
// and U+0670 (superscript alef).
bool isArabicMark(char16_t c)
{
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

bool isFoldedAlef(char16_t c)
{
    return c == 0x0623 || c == 0x0625 || c == 0x0622;
}

// Marks and alef forms of an already lower-cased text, into out.
void foldArabic(QStringView text, QString &out)
{
    out.resize(text.size());
    QChar *dst = out.data();
    qsizetype n = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (isArabicMark(c))
            continue;
        dst[n++] = isFoldedAlef(c) ? QChar(0x0627) : ch;
    }
    out.truncate(n);
}

} // namespace

QString normalize(const QString &text)
{
    // Most texts are ASCII or Arabic, which need no full case mapping; fold
    // those in one pass and leave the rest to Qt's locale-independent
    // lower-casing.
    bool simple = true;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0x80 && !(c >= 0x0600 && c <= 0x06FF)) {
            simple = false;
            break;
        }
    }
    QString out;
    if (simple) {
        out.resize(text.size());
        QChar *dst = out.data();
        qsizetype n = 0;
        for (QChar ch : text) {
            char16_t c = ch.unicode();
            if (isArabicMark(c))
                continue;
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + 32);
            else if (isFoldedAlef(c))
                c = 0x0627;
            dst[n++] = QChar(c);
        }
        out.truncate(n);
    } else {
        foldArabic(text.toLower(), out);
    }
    return out.trimmed();
}

bool lessonMatches(const Lesson &lesson, const QString &normalizedQuery)
{
    if (normalizedQuery.isEmpty())
        return true;
    for (const auto &[language, text] : lesson.title.texts()) {
        if (normalize(text).contains(normalizedQuery))
            return true;
    }
    for (const auto &[language, text] : lesson.summary.texts()) {
        if (normalize(text).contains(normalizedQuery))
            return true;
    }
    return false;
}
