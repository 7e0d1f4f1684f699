/*
 * Checks how lesson titles and summaries are folded and searched, and which icon, number and
 * accent colour a section gets. Folding and searching are tested both by hand-written rows and
 * against referenceNormalize, a plain version of the same rule. For searching, randomText supplies
 * repeatable texts and lessonWith wraps them in lessons. The section tests are tables of inputs
 * and expected values.
 */
#include "app/home/lessonsearch.h"
#include "app/home/sectionstyle.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
Lesson lessonWith(QList<LocalizedText::Entry> title, QList<LocalizedText::Entry> summary = {})
{
    Lesson lesson;
    lesson.id = u"l"_s;
    lesson.title = LocalizedText(std::move(title));
    lesson.summary = LocalizedText(std::move(summary));
    lesson.markValid();
    return lesson;
}

// The folding rule written out plainly, to hold the fast one against.
QString referenceNormalize(const QString &text)
{
    // Static, so the pattern is compiled once for the many calls. U+0670 lies outside the range
    // U+064B to U+065F and is listed separately.
    static const QRegularExpression marks(u"[\\x{064B}-\\x{065F}\\x{0670}]"_s);
    QString out = text.toLower();
    out.remove(marks);
    out.replace(QChar(0x0623), QChar(0x0627)).replace(QChar(0x0625), QChar(0x0627)).replace(QChar(0x0622), QChar(0x0627));
    // Trimming has to come last: where marks are parted by spaces, removing the marks leaves
    // spaces at the ends, which must go too.
    return out.trimmed();
}

// Deterministic text from a small alphabet that mixes cases, marks, the alef
// forms, characters sharing a low byte (U+0627 and the apostrophe, U+0628
// and '('), one character that lower-cases to two, and spaces.
QString randomText(quint32 &state, int maxLength)
{
    // U+0307 also stands alone because İ lower-cases to i and U+0307, so a query can match just
    // the second half of what one character became.
    static const QString alphabet = u"aAbBéÉ'(\u0627\u0628\u0623\u0625\u0622\u064E\u0651\u0670 İ\u0307"_s;
    const auto next = [&state](quint32 n) {
        // Unsigned overflow wraps, so a given state yields the same sequence everywhere. The low
        // eight bits are dropped before the remainder is taken. From state 7 the new state is
        // 1025555898, shifted 4006077, and modulo 25 that is 2: the first title has two
        // characters.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    QString text;
    // One is added so that maxLength itself can come up. Zero can too, which gives empty queries.
    const quint32 length = next(quint32(maxLength) + 1);
    for (quint32 i = 0; i < length; ++i)
        text += alphabet[next(quint32(alphabet.size()))];
    return text;
}
} // namespace

class TestLessonSearch : public QObject
{
    Q_OBJECT
private slots:
    // The expected texts are written by hand, so these rows hold even if normalize and
    // referenceNormalize were to err alike.
    void normalizeFolds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("latin upper case") << u"Reading WORDS"_s << u"reading words"_s;
        QTest::newRow("accents kept") << u"Leçon Été"_s << u"leçon été"_s;
        QTest::newRow("fatha kasra shadda removed") << u"الحُرُوفُ المُشَدَّدَةُ"_s << u"الحروف المشددة"_s;
        QTest::newRow("tanwin and sukun removed") << u"كِتَابٌ قُلْ"_s << u"كتاب قل"_s;
        QTest::newRow("superscript alef removed") << u"هٰذا"_s << u"هذا"_s;
        QTest::newRow("alef with hamza above") << u"أحمد"_s << u"احمد"_s;
        QTest::newRow("alef with hamza below") << u"إسلام"_s << u"اسلام"_s;
        QTest::newRow("alef with madda") << u"آمن"_s << u"امن"_s;
        QTest::newRow("other hamza forms stay") << u"مؤمن شيء ئ"_s << u"مؤمن شيء ئ"_s;
        QTest::newRow("alef maqsura, teh marbuta, wasla, tatweel stay") << u"مصطفى مدرسة ٱلـ"_s << u"مصطفى مدرسة ٱلـ"_s;
        QTest::newRow("trimmed at both ends") << u"  \t درس \n"_s << u"درس"_s;
        QTest::newRow("inner spaces kept") << u"a  b"_s << u"a  b"_s;
        QTest::newRow("spaces only") << u"    "_s << u""_s;
        QTest::newRow("diacritics only") << u"َ ُ ِ ّ"_s << u""_s;
        QTest::newRow("mixed Latin with accent and Arabic") << u"Épeler أَ"_s << u"épeler ا"_s;
        // QString::trimmed counts U+00A0 as white space, so normalize must do the same.
        QTest::newRow("non-breaking space trimmed") << u"\u00A0Abc\u00A0"_s << u"abc"_s;
        QTest::newRow("full case mapping outside ASCII") << u"ÀB"_s << u"àb"_s;
    }
    void normalizeFolds()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(normalize(text), expected);
    }

    // Every character of the Basic Multilingual Plane, alone and between
    // letters, folds as the plain rule says.
    void normalizeEveryCharacterLikeTheRule()
    {
        // The counter is wider than 16 bits, so it can pass 0xFFFF and end the loop instead of
        // wrapping to 0.
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            // Surrogates are halves of a pair and not characters by themselves.
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QString alone{QChar(char16_t(c))};
            // A space alone is trimmed away, but between letters it must stay, giving "xa b". X
            // and B also show that the neighbours are still lower-cased.
            const QString between = u"Xa"_s + alone + u"B"_s;
            if (normalize(alone) != referenceNormalize(alone) || normalize(between) != referenceNormalize(between))
                QFAIL(qPrintable(u"U+%1 folds differently"_s.arg(quint32(c), 4, 16, QChar(u'0'))));
        }
    }

    // The matcher searches untrimmed folded text with skips keyed by low
    // bytes; it must find exactly what a plain search of normalised texts finds.
    void matcherAgreesWithPlainSearch()
    {
        // A fixed start makes all 4000 rounds the same on every run, so a failure can be repeated.
        quint32 state = 7;
        for (int round = 0; round < 4000; ++round) {
            const QString title = randomText(state, 24);
            const QString summary = randomText(state, 24);
            const QString query = randomText(state, 4);
            const Lesson lesson = lessonWith({{u"ar"_s, title}}, {{u"en"_s, summary}});
            const QString q = referenceNormalize(query);
            // A query of nothing but marks or spaces folds to an empty text and must match every
            // lesson. Title and summary are searched apart, so a match can't run from one into the
            // other.
            const bool expected = q.isEmpty() || referenceNormalize(title).contains(q)
                || referenceNormalize(summary).contains(q);
            // The matcher takes the query as typed, while lessonMatches is given the folded one.
            // Both must agree with the plain search.
            LessonMatcher matcher(query);
            if (matcher.matches(lesson) != expected || lessonMatches(lesson, q) != expected)
                QFAIL(qPrintable(u"query [%1] in [%2] / [%3]: expected %4"_s.arg(query, title, summary)
                                     .arg(expected)));
        }
    }

    void matching_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("expected");
        // Title: ar with marks and hamza alef, fr with cedilla, en; summary: en only.
        QTest::newRow("empty query") << u""_s << true;
        QTest::newRow("plain query finds vowelled title") << u"الحروف"_s << true;
        QTest::newRow("vowelled query finds plain title") << u"قِرَاءَة"_s << true;
        // Folding works on both sides: الأولى in the title becomes الاولى, which contains اول.
        QTest::newRow("plain alef finds hamza alef") << u"اول"_s << true;
        QTest::newRow("hamza alef finds itself") << u"أول"_s << true;
        QTest::newRow("upper-case Latin") << u"LEÇON"_s << true;
        // Lower-casing keeps ç, so LEÇON finds leçon but lecon does not.
        QTest::newRow("cedilla is not folded") << u"lecon"_s << false;
        QTest::newRow("other language title") << u"first reading"_s << true;
        QTest::newRow("summary only") << u"listen carefully"_s << true;
        QTest::newRow("padded query") << u"   first   "_s << true;
        QTest::newRow("no match") << u"geometry"_s << false;
    }
    void matching()
    {
        QFETCH(QString, query);
        QFETCH(bool, expected);
        const Lesson lesson = lessonWith({{u"ar"_s, u"القِرَاءَة الأولى: الحُرُوف"_s},
                                          {u"fr"_s, u"Première leçon"_s},
                                          {u"en"_s, u"First reading"_s}},
                                         {{u"en"_s, u"Listen carefully and repeat."_s}});
        // A hit in one of the three titles or in the summary is enough, whatever its language.
        QCOMPARE(lessonMatches(lesson, normalize(query)), expected);
    }

    // Turns the hamza rows of matching round: here the title has the bare alef and the query
    // varies, each form folding to امل.
    void plainAlefTitleFoundByEveryAlefForm_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("hamza above") << u"أمل"_s;
        QTest::newRow("hamza below") << u"إمل"_s;
        QTest::newRow("madda") << u"آمل"_s;
        QTest::newRow("plain") << u"امل"_s;
    }
    void plainAlefTitleFoundByEveryAlefForm()
    {
        QFETCH(QString, query);
        QVERIFY(lessonMatches(lessonWith({{u"ar"_s, u"درس امل"_s}}), normalize(query)));
    }

    // A kind is judged by a piece of its text, as tajweed-rules shows. Since pretest holds both
    // test and pre yet expects the test icon, test has to win over pre. Case counts, so Quran and
    // Test get the default icon.
    void sectionIcon_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("outlined");
        QTest::newRow("default kind") << u"course"_s << u"menu_book"_s << false;
        QTest::newRow("assessment") << u"assessment"_s << u"fact_check"_s << true;
        QTest::newRow("pretest has both test and pre") << u"pretest"_s << u"fact_check"_s << true;
        QTest::newRow("quran") << u"quran"_s << u"auto_stories"_s << true;
        QTest::newRow("tajweed") << u"tajweed-rules"_s << u"auto_stories"_s << true;
        QTest::newRow("capital Quran falls through") << u"Quran"_s << u"menu_book"_s << false;
        QTest::newRow("preparation") << u"preparation"_s << u"wb_sunny"_s << true;
        QTest::newRow("Test is case-sensitive") << u"Test"_s << u"menu_book"_s << false;
        QTest::newRow("empty") << u""_s << u"menu_book"_s << false;
    }
    void sectionIcon()
    {
        QFETCH(QString, kind);
        QFETCH(QString, icon);
        QFETCH(bool, outlined);
        const auto choice = SectionStyle::iconFor(kind);
        QCOMPARE(choice.name, icon);
        QCOMPARE(choice.outlined, outlined);
    }

    // The label is the index plus one, padded to two digits but free to grow: 99 gives "100".
    // Accents repeat after four: 9 % 4 is 1, the second colour, and 99 % 4 is 3, the fourth.
    void sectionNumberAndAccent_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("number");
        QTest::addColumn<uint>("accent");
        QTest::newRow("first") << 0 << u"01"_s << 0xFF177E79u;
        QTest::newRow("second") << 1 << u"02"_s << 0xFFBD793Eu;
        QTest::newRow("third") << 2 << u"03"_s << 0xFF5D76A1u;
        QTest::newRow("fourth") << 3 << u"04"_s << 0xFF9A6794u;
        QTest::newRow("fifth is teal again") << 4 << u"05"_s << 0xFF177E79u;
        QTest::newRow("tenth") << 9 << u"10"_s << 0xFFBD793Eu;
        QTest::newRow("hundredth") << 99 << u"100"_s << 0xFF9A6794u;
    }
    void sectionNumberAndAccent()
    {
        QFETCH(int, index);
        QFETCH(QString, number);
        QFETCH(uint, accent);
        QCOMPARE(SectionStyle::numberLabel(index), number);
        // rgba() includes the alpha byte, so the leading FF in the rows also checks that the
        // accent is opaque.
        QCOMPARE(SectionStyle::accentFor(index).rgba(), QRgb(accent));
    }
};

// No window is opened here, so a core application is enough and the tests need no display.
QTEST_GUILESS_MAIN(TestLessonSearch)
#include "tst_lessonsearch.moc"
