/*
 * Builds the JSON text of a made-up trilingual curriculum of a given size and counts, along the
 * way, the lessons whose English texts hold a query. A call to generateCurriculum() makes a fresh
 * writer, which goes down from sections to lessons, pages and hotspots, appending to one string as
 * it goes. Numbers, topics and lesson kinds follow from the loop indices; the small irregularities
 * come from a random generator with a fixed seed. The count is taken while the lessons are
 * written, so it can be read only afterwards.
 */
#include "home_scale_curricula.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <numbers>
#include <random>

namespace {

// The tables below fill this by position, so the order ar, fr, en must hold.
struct Words
{
    const char *ar, *fr, *en;
};

// Sections take these in turn and start over after the twentieth: unit 21 is about letters again.
// The texts go into the JSON as they stand, so they must hold no double quote or backslash.
const Words kTopics[] = {
    {"الحروف", "Les lettres", "Letters"},
    {"الحركات القصيرة", "Les voyelles brèves", "Short vowels"},
    {"حروف المدّ", "Les voyelles longues", "Long vowels"},
    {"التنوين", "Le tanwîn", "Nunation"},
    {"الشدّة والسكون", "La chadda et le soukoun", "Shadda and sukun"},
    {"الكلمات الأولى", "Premiers mots", "First words"},
    {"الجمل القصيرة", "Phrases courtes", "Short sentences"},
    {"الأعداد", "Les nombres", "Numbers"},
    {"الألوان", "Les couleurs", "Colours"},
    {"العائلة", "La famille", "Family"},
    {"البيت", "La maison", "At home"},
    {"السوق", "Au marché", "At the market"},
    {"المدرسة", "À l'école", "At school"},
    {"الطعام والشراب", "Manger et boire", "Food and drink"},
    {"أيام الأسبوع", "Les jours de la semaine", "Days of the week"},
    {"التحيات", "Les salutations", "Greetings"},
    {"الحيوانات", "Les animaux", "Animals"},
    {"الطقس", "La météo", "Weather"},
    {"السفر", "Le voyage", "Travel"},
    {"الجسم", "Le corps", "The body"},
};

// One lesson in six is a vocabulary lesson.
struct Kind
{
    Words title;
    Words summary; // "%s" is the topic
};

// The order sets the cycle of lessons, and the number of entries sets the share of each kind: a
// seventh entry would make vocabulary one lesson in seven.
const Kind kKinds[] = {
    {{"قراءة", "Lecture", "Reading"},
     {"اقرأ نصوصًا قصيرة عن %s بصوت عالٍ، كلمةً كلمة.", "Lisez à voix haute de courts textes sur %s, mot à mot.",
      "Read short texts on %s aloud, word by word."}},
    {{"مفردات", "Vocabulaire", "Vocabulary"},
     {"تعلّم كلمات %s واستمع إلى نطقها مع الصور.", "Apprenez les mots du thème %s et écoutez leur prononciation.",
      "Learn the words of %s and hear how they sound, with pictures."}},
    {{"كتابة", "Écriture", "Writing"},
     {"اكتب حروف %s وقارن أشكالها.", "Tracez les lettres du thème %s et comparez leurs formes.",
      "Trace the letters of %s and compare their shapes."}},
    {{"استماع", "Écoute", "Listening"},
     {"استمع إلى متحدثين يتكلمون عن %s ثم أجب.", "Écoutez des locuteurs parler de %s, puis répondez.",
      "Listen to speakers talk about %s, then answer."}},
    {{"مراجعة", "Révision", "Review"},
     {"راجع ما تعلّمته عن %s.", "Reprenez ce que vous avez appris sur %s.", "Go back over what you learned about %s."}},
    {{"تمرين", "Exercice", "Practice"},
     {"تمارين قصيرة عن %s لتقرأ بطلاقة.", "De courts exercices sur %s pour lire avec aisance.",
      "Short exercises on %s to read with ease."}},
};

std::string arabicDigits(int n)
{
    // U+0660..U+0669 in UTF-8.
    std::string out;
    for (char c : std::to_string(n)) {
        // Each digit takes two bytes, a fixed first one and a second that carries its value: 12
        // becomes D9 A1 D9 A2. A minus sign would give a wrong byte, so n must not be negative.
        out += "\xD9";
        out += char(0xA0 + (c - '0'));
    }
    return out;
}

std::string lower(std::string text)
{
    // Only ASCII letters change. The bytes of accented letters lie outside A to Z, so the UTF-8
    // stays whole and "À l'école" keeps its capital.
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string fill(const char *pattern, const std::string &topic)
{
    std::string out = pattern;
    // Replaces the first "%s" only. A pattern without one makes replace() throw std::out_of_range,
    // so every summary needs it in all three languages.
    out.replace(out.find("%s"), 2, topic);
    return out;
}


class CurriculumWriter
{
public:
    // The query is compared as given with lowered texts, so it must be in lower case itself. An
    // empty one matches every lesson.
    CurriculumWriter(const CurriculumShape &shape, std::string query) : m_shape(shape), m_query(std::move(query)) {}

    std::string write()
    {
        m_out += "{\"sections\":[";
        for (int s = 0; s < m_shape.sections; ++s) {
            comma(s);
            section(s);
        }
        m_out += "]}";
        // A member is not moved on return by itself; without std::move the whole text would be
        // copied. It leaves m_out unspecified, so a writer is good for one write().
        return std::move(m_out);
    }

    // How many lessons name the query in their English texts (its only language).
    int matching() const { return m_matching; }

private:
    void comma(int index)
    {
        // Called before each element with its index, so that a list has no comma at its start or
        // end.
        if (index > 0)
            m_out += ',';
    }

    void localized(const std::string &ar, const std::string &fr, const std::string &en)
    {
        m_out += "{\"ar\":\"" + ar + "\",\"fr\":\"" + fr + "\",\"en\":\"" + en + "\"}";
    }

    void section(int s)
    {
        const Words &topic = kTopics[s % std::size(kTopics)];
        const int unit = s + 1;
        m_out += "{\"id\":\"unit-" + std::to_string(unit) + "\",\"title\":";
        localized("الوحدة " + arabicDigits(unit) + ": " + topic.ar, "Unité " + std::to_string(unit) + " : " + topic.fr,
                  "Unit " + std::to_string(unit) + ": " + topic.en);
        m_out += ",\"description\":";
        localized(std::string("دروس عن ") + topic.ar + "، من الكلمات الأولى إلى النصوص القصيرة.",
                  "Des leçons sur " + lower(topic.fr) + ", des premiers mots aux textes courts.",
                  "Lessons on " + lower(topic.en) + ", from first words to short texts.");
        // Integer division spreads levels 1 to 3 over the sections: of ten, units 1 to 4 get level
        // 1, 5 to 7 level 2 and 8 to 10 level 3.
        m_out += ",\"kind\":\"course\",\"level\":" + std::to_string(1 + s * 3 / m_shape.sections) + ",\"lessons\":[";
        for (int l = 0; l < m_shape.lessonsPerSection; ++l) {
            comma(l);
            lesson(s, l, topic);
        }
        m_out += "]}";
    }

    void lesson(int s, int l, const Words &topic)
    {
        // Counts lessons across sections, so the kinds go on where the last section stopped: with
        // four lessons each, the second section begins at n = 4, a review.
        const int n = s * m_shape.lessonsPerSection + l;
        const Kind &kind = kKinds[n % std::size(kKinds)];
        // Counts within the section: lessons 1 to 6 are part 1, lesson 7 begins part 2. Six
        // lessons in a row differ in kind, so no title comes twice in a section.
        const int part = l / int(std::size(kKinds)) + 1;
        // The ids of videos, pages and words, and the asset paths, all extend this one, which
        // keeps them unique throughout the curriculum.
        const std::string id = "unit-" + std::to_string(s + 1) + "-lesson-" + std::to_string(l + 1);
        const std::string enTitle = std::string(kind.title.en) + ": " + topic.en + " " + std::to_string(part);
        const std::string enSummary = fill(kind.summary.en, lower(topic.en));
        // Adds 0 or 1, so a lesson with the query in both title and summary counts once.
        m_matching += (lower(enTitle) + lower(enSummary)).find(m_query) != std::string::npos;
        m_out += "{\"id\":\"" + id + "\",\"title\":";
        localized(std::string(kind.title.ar) + ": " + topic.ar + " " + arabicDigits(part),
                  std::string(kind.title.fr) + " : " + topic.fr + " " + std::to_string(part), enTitle);
        m_out += ",\"summary\":";
        localized(fill(kind.summary.ar, topic.ar), fill(kind.summary.fr, lower(topic.fr)), enSummary);
        m_out += ",\"sourceUrl\":\"https://www.tarvela.example/lessons/" + id + "\",\"videos\":[";
        const int videos = n % 3 == 0 ? 2 : 1;
        for (int v = 0; v < videos; ++v) {
            comma(v);
            m_out += "{\"id\":\"" + id + "-video-" + std::to_string(v + 1) + "\",\"title\":";
            localized("مقطع " + arabicDigits(v + 1), "Vidéo " + std::to_string(v + 1), "Video " + std::to_string(v + 1));
            m_out += ",\"asset\":\"assets/videos/" + id + "-" + std::to_string(v + 1) + ".mp4\"}";
        }
        m_out += "],\"pages\":[";
        for (int p = 0; p < m_shape.pagesPerLesson; ++p) {
            comma(p);
            page(id, p);
        }
        m_out += "]}";
    }

    void page(const std::string &lessonId, int p)
    {
        const std::string id = lessonId + "-page-" + std::to_string(p + 1);
        m_out += "{\"id\":\"" + id + "\",\"title\":";
        localized("الصفحة " + arabicDigits(p + 1), "Page " + std::to_string(p + 1), "Page " + std::to_string(p + 1));
        m_out += ",\"width\":800,\"height\":1100,\"image\":\"assets/pages/" + id + ".png\",\"hotspots\":[";
        for (int h = 0; h < m_shape.hotspotsPerPage; ++h) {
            comma(h);
            // A grid of words down the page.
            const double x = 60 + (h % 3) * 240 + m_jitter(m_random), y = 80 + (h / 3) * 160 + m_jitter(m_random);
            // Cells are 240 by 160 apart and a word is at most 188 by 118, so neighbours never
            // overlap even with the jitter. Six rows, 18 words, fit the page height; further ones
            // run past its bottom.
            const double width = 180 + m_jitter(m_random), height = 110 + m_jitter(m_random);
            m_out += "{\"id\":\"" + id + "-word-" + std::to_string(h + 1) + "\",";
            rectangle(x, y, width, height);
            m_out += ",\"audio\":\"assets/sounds/" + id + "-" + std::to_string(h + 1) + ".ogg\",\"label\":\"كلمة "
                     + arabicDigits(h + 1) + "\"";
            // Outlines draw from the same generator as the rectangles, so shapes that differ only
            // in outlineCommands also get different rectangles after the first word.
            if (m_shape.outlineCommands > 0) {
                m_out += ",\"hitPaths\":";
                outline(x, y, width, height, m_shape.outlineCommands);
            }
            m_out += '}';
        }
        m_out += "],\"navigationHotspots\":[{\"id\":\"next\",";
        rectangle(700, 1000, 90, 90);
        // The last page leads back to the first: of three, p = 2 gives 3 % 3 + 1 = 1. A single
        // page targets itself.
        m_out += ",\"targetPageId\":\"" + lessonId + "-page-" + std::to_string((p + 1) % m_shape.pagesPerLesson + 1)
                 + "\",\"hitPaths\":";
        outline(700, 1000, 90, 90, 5);
        m_out += "}]}";
    }

    void number(double value)
    {
        // Two decimals, as drawing tools export them.
        char buffer[32];
        // Writes the shortest form, with a point in any locale as JSON needs: 123.456 becomes
        // 123.46 and 90 stays 90. No terminator is written, hence the append up to result.ptr.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::round(value * 100) / 100);
        m_out.append(buffer, result.ptr);
    }

    void rectangle(double x, double y, double width, double height)
    {
        // Writes bare members without braces; the caller has the object open and adds the rest.
        m_out += "\"x\":";
        number(x);
        m_out += ",\"y\":";
        number(y);
        m_out += ",\"width\":";
        number(width);
        m_out += ",\"height\":";
        number(height);
    }

    // A closed, slightly irregular ellipse inside the rectangle, with a
    // curve every third command.
    void outline(double x, double y, double width, double height, int commands)
    {
        const auto point = [&](int i) {
            const double angle = 2 * std::numbers::pi * i / commands;
            // Between 0.96 and 1.04, so the radius stays below 0.95 * 1.04 = 0.988 of the half
            // side and the point inside the rectangle.
            const double wobble = 1 + m_jitter(m_random) / 200;
            number(x + width / 2 * (1 + 0.95 * wobble * std::cos(angle)));
            m_out += ',';
            number(y + height / 2 * (1 + 0.95 * wobble * std::sin(angle)));
        };
        m_out += "[{\"fillRule\":\"nonZero\",\"commands\":[[\"M\",";
        point(0);
        m_out += ']';
        // M and Z take two of the commands: 5 gives M, L, L, Q, Z.
        for (int c = 1; c < commands - 1; ++c) {
            m_out += c % 3 == 0 ? ",[\"Q\"," : ",[\"L\",";
            // A curve needs a control point and an end point. Both lie at the same angle and
            // differ only by their wobble.
            if (c % 3 == 0) {
                point(c);
                m_out += ',';
            }
            point(c);
            m_out += ']';
        }
        m_out += ",[\"Z\"]]}]";
    }

    CurriculumShape m_shape;
    std::string m_query;
    std::string m_out;
    int m_matching = 0;
    // Every writer starts from this seed, so equal shapes give equal text in each run of the same
    // build.
    std::mt19937 m_random{20240601};
    std::uniform_real_distribution<double> m_jitter{-8.0, 8.0};
};

} // namespace

GeneratedCurriculum generateCurriculum(const CurriculumShape &shape, const std::string &query)
{
    CurriculumWriter writer(shape, query);
    GeneratedCurriculum out;
    out.json = writer.write();
    // Must follow write(), which does the counting; before it the count is 0.
    out.matching = writer.matching();
    return out;
}
