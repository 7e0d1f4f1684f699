#include "app/home/lessonsearch.h"

#include <string>

namespace {

constexpr char16_t kAlef = 0x0627;

// U+064B..U+065F (short vowels, tanwin, shadda, sukun, combining hamzas)
// and U+0670 (superscript alef).
constexpr bool isArabicMark(char16_t c)
{
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

constexpr bool isFoldedAlef(char16_t c)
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
        dst[n++] = isFoldedAlef(c) ? QChar(kAlef) : ch;
    }
    out.truncate(n);
}

// What foldInto does with each character below U+0700: the folded
// character, kRemove, or kFullCase for those that need Qt's full
// lower-casing. Latin-1 and the Arabic block fold one character to one
// without context, which a table does without branching. The two markers
// are non-characters, which never come out of the table as folded text.
constexpr char16_t kRemove = 0xFFFE;
constexpr char16_t kFullCase = 0xFFFF;
constexpr char16_t kTableEnd = 0x0700;

struct FoldTable
{
    char16_t map[kTableEnd];
    constexpr FoldTable() : map{}
    {
        for (char16_t c = 0; c < kTableEnd; ++c) {
            if (c >= u'A' && c <= u'Z')
                map[c] = char16_t(c + 0x20);
            // À..Þ except ×; every other Latin-1 letter is already lower case.
            else if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
                map[c] = char16_t(c + 0x20);
            else if (c < 0x100)
                map[c] = c;
            else if (c < 0x0600)
                map[c] = kFullCase;
            else if (isArabicMark(c))
                map[c] = kRemove;
            else if (isFoldedAlef(c))
                map[c] = kAlef;
            else
                map[c] = c;
        }
    }
};
constexpr FoldTable kFold;

// Folds text into out, untrimmed; out keeps its capacity from call to call.
void foldInto(QStringView text, QString &out)
{
    out.resize(text.size());
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    qsizetype n = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        const char16_t folded = c < kTableEnd ? kFold.map[c] : kFullCase;
        if (folded == kFullCase) [[unlikely]] {
            foldArabic(text.toString().toLower(), out);
            return;
        }
        dst[n] = folded;
        n += folded != kRemove;
    }
    out.truncate(n);
}

} // namespace

QString normalize(const QString &text)
{
    QString out;
    foldInto(text, out);
    return out.trimmed();
}

LessonMatcher::LessonMatcher(const QString &query) : LessonMatcher(normalize(query), Normalized{}) {}

LessonMatcher::LessonMatcher(const QString &normalizedQuery, Normalized) : m_query(normalizedQuery)
{
    const qsizetype m = m_query.size();
    m_shift.fill(m);
    for (qsizetype i = 0; i + 1 < m; ++i)
        m_shift[m_query[i].unicode() & 0xFF] = m - 1 - i;
}

bool LessonMatcher::find(QStringView haystack) const
{
    const qsizetype m = m_query.size();
    if (m <= 1)
        return m == 0 || haystack.contains(m_query.front());
    // Qt's general search hashes every window; most searched texts are
    // short, and skipping by the last character is several times faster.
    const char16_t *h = haystack.utf16();
    const char16_t *q = reinterpret_cast<const char16_t *>(m_query.constData());
    const char16_t lastOfQuery = q[m - 1];
    for (qsizetype pos = 0, end = haystack.size() - m; pos <= end;) {
        const char16_t last = h[pos + m - 1];
        if (last == lastOfQuery && std::char_traits<char16_t>::compare(h + pos, q, size_t(m - 1)) == 0)
            return true;
        pos += m_shift[last & 0xFF];
    }
    return false;
}

bool LessonMatcher::contains(const QString &text)
{
    // The buffer is left untrimmed: the query has no outer white space, so
    // it is found in the trimmed text exactly when it is found here.
    foldInto(text, m_buffer);
    return find(m_buffer);
}

bool LessonMatcher::matches(const Lesson &lesson)
{
    if (m_query.isEmpty())
        return true;
    for (const auto &[language, text] : lesson.title.texts()) {
        if (contains(text))
            return true;
    }
    for (const auto &[language, text] : lesson.summary.texts()) {
        if (contains(text))
            return true;
    }
    return false;
}

bool lessonMatches(const Lesson &lesson, const QString &normalizedQuery)
{
    LessonMatcher matcher(normalizedQuery, LessonMatcher::Normalized{});
    return matcher.matches(lesson);
}
