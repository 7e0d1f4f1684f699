// Lesson search over a large synthetic catalog: one filter pass (normalise
// the query, test every lesson) per keystroke, and one full CurriculumModel
// recompute, which adds the statistics, cards and result list.

#include "benchsupport.h"
#include "catalog/catalog.h"
#include "catalog/qmlcatalog.h"
#include "app/home/curriculummodel.h"
#include "progress/learningprogress.h"
#include "app/home/lessonsearch.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

using Bench::median;

namespace {

// With 250 lessons in each of these 20 sections, every pass walks 5,000 lessons.
constexpr int kSections = 20;
constexpr int kLessonsPerSection = 250;
// Six queries times 30 repeats give 180 samples behind each printed RESULT median.
constexpr int kRepeats = 30;

// Most words carry vowel marks and the last five carry none. The word in the "arabic plain" query
// occurs here only in its marked spelling, so that query finds lessons only if matching ignores
// the marks.
const QStringList kArabic{
    u"الحُرُوفُ"_s, u"القِرَاءَةُ"_s, u"أَلِفٌ"_s, u"إِمْلَاءٌ"_s, u"آيَةٌ"_s, u"كِتَابٌ"_s, u"مَدْرَسَةٌ"_s,
    u"الكَلِمَاتُ"_s, u"المُشَدَّدَةُ"_s, u"سُؤَالٌ"_s, u"شَيْءٌ"_s, u"مُصْطَفَى"_s, u"الأَصْوَاتُ"_s,
    u"التَّنْوِينُ"_s, u"السُّكُونُ"_s, u"الهَمْزَةُ"_s, u"بَيْتٌ"_s, u"قَلَمٌ"_s, u"هٰذَا"_s, u"النُّطْقُ"_s,
    u"الأَوَّلُ"_s, u"الثَّانِي"_s, u"الحَرَكَاتُ"_s, u"المَدُّ"_s, u"إِلَى"_s, u"آخِرُ"_s, u"مُؤْمِنٌ"_s,
    u"الحروف"_s, u"القراءة"_s, u"الكلمات"_s, u"الشمسية"_s, u"القمرية"_s};
const QStringList kFrench{
    u"leçon"_s, u"lettres"_s, u"lecture"_s, u"prononciation"_s, u"syllabes"_s, u"voyelles"_s, u"écriture"_s,
    u"première"_s, u"deuxième"_s, u"révision"_s, u"exercice"_s, u"à"_s, u"hamza"_s, u"tanwîn"_s,
    u"accentuées"_s, u"mots"_s, u"phrases"_s, u"répétition"_s, u"écoute"_s, u"Coran"_s, u"longues"_s,
    u"brèves"_s, u"et"_s, u"des"_s, u"la"_s};
const QStringList kEnglish{
    u"lesson"_s, u"letters"_s, u"reading"_s, u"pronunciation"_s, u"syllables"_s, u"vowels"_s, u"writing"_s,
    u"first"_s, u"second"_s, u"review"_s, u"practice"_s, u"words"_s, u"sentences"_s, u"listening"_s,
    u"long"_s, u"short"_s, u"sounds"_s, u"Quran"_s, u"and"_s, u"the"_s, u"of"_s, u"with"_s};

// Deterministic word picks.
struct Random
{
    // The seed is fixed, so every run builds the same catalog and timings from different runs
    // compare like with like.
    quint32 state = 12345;
    int below(int n)
    {
        // Unsigned arithmetic wraps at 2^32, which this generator relies on. From 12345 the first
        // step gives 87628868.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so eight are dropped:
        // 87628868 >> 8 is 342300, and with the 32 Arabic words the first pick is 342300 % 32 =
        // 28. n must be above zero.
        return int((state >> 8) % quint32(n));
    }
};

// The generator comes by reference, so each call carries on where the last one stopped. A word may
// be drawn twice.
QString words(Random &random, const QStringList &list, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << list[random.below(int(list.size()))];
    return out.join(u' ');
}

QByteArray syntheticCatalog()
{
    Random random;
    QJsonArray sections;
    // Runs on across sections, which keeps lesson and video ids unique over the whole catalog.
    int number = 0;
    for (int s = 0; s < kSections; ++s) {
        QJsonArray lessons;
        for (int l = 0; l < kLessonsPerSection; ++l, ++number) {
            const QString n = QString::number(number + 1);
            // Braced lists are evaluated left to right, so the draws happen in a fixed order.
            // Reordering the languages changes every later word.
            QJsonObject title{{u"ar"_s, u"الدَّرْسُ %1: %2"_s.arg(n, words(random, kArabic, 3))},
                              {u"fr"_s, u"Leçon %1 : %2"_s.arg(n, words(random, kFrench, 3))},
                              {u"en"_s, u"Lesson %1: %2"_s.arg(n, words(random, kEnglish, 3))}};
            QJsonObject summary{{u"ar"_s, words(random, kArabic, 10)},
                                {u"fr"_s, words(random, kFrench, 12)},
                                {u"en"_s, words(random, kEnglish, 12)}};
            // Every fourth lesson reuses its neighbour's video file.
            const int file = (number % 4 == 3) ? number - 1 : number;
            // Lesson 3 gets video id v3 but the file lesson-2.mp4: ids stay distinct while files
            // are shared.
            QJsonArray videos{QJsonObject{{u"id"_s, u"v%1"_s.arg(number)},
                                          {u"asset"_s, u"videos/lesson-%1.mp4"_s.arg(file)}}};
            lessons.append(QJsonObject{{u"id"_s, u"lesson-%1"_s.arg(number)},
                                       {u"title"_s, title},
                                       {u"summary"_s, summary},
                                       {u"videos"_s, videos}});
        }
        // Sections 0, 5, 10 and 15 become pretests. Section titles have no French entry, unlike
        // the lesson titles.
        sections.append(QJsonObject{
            {u"id"_s, u"section-%1"_s.arg(s)},
            {u"title"_s, QJsonObject{{u"ar"_s, words(random, kArabic, 2)}, {u"en"_s, words(random, kEnglish, 2)}}},
            {u"kind"_s, s % 5 == 0 ? u"pretest"_s : u"course"_s},
            {u"lessons"_s, lessons}});
    }
    return QJsonDocument(QJsonObject{{u"sections"_s, sections}}).toJson(QJsonDocument::Compact);
}

template<typename F>
double millisecondsOf(F &&work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char *argv[])
{
    // The progress store queues its writes on the event loop.
    QCoreApplication app(argc, argv);

    const QByteArray json = syntheticCatalog();
    auto catalog = std::make_shared<const Catalog>(Catalog::fromJsonText(json));
    // Counted by walking the parsed catalog, so the figure shows what the loader kept rather than
    // what was generated.
    int lessonCount = 0;
    for ([[maybe_unused]] const Lesson &lesson : catalog->lessons())
        ++lessonCount;
    std::fprintf(stderr, "catalog: %d lessons in %d sections, %lld bytes\n", lessonCount,
                 int(catalog->sections().size()), qlonglong(json.size()));

    // Declared before the progress store, so the directory is removed only after the store is
    // gone.
    QTemporaryDir dir;
    auto progress = LearningProgress::load(dir.filePath(u"Tarvela.ini"_s));
    QmlCatalog courseCatalog(catalog);
    CurriculumModel model;
    model.setCatalog(&courseCatalog);
    // The model gets bare pointers; the catalog wrapper and the store are declared before it and
    // so outlive it.
    model.setProgress(progress.get());

    const std::pair<const char *, QString> queries[] = {
        {"arabic plain", u"الهمزة"_s},
        {"arabic vowelled", u"القِرَاءَةُ"_s},
        {"french accent", u"écriture"_s},
        {"english", u"pronunciation"_s},
        {"one letter", u"a"_s},
        {"no match", u"zzqx"_s},
    };

    std::vector<double> allPasses, allRecomputes;
    for (const auto &[name, query] : queries) {
        std::vector<double> passes, recomputes;
        int matches = 0;
        for (int r = 0; r < kRepeats; ++r) {
            // The matcher is built inside the timed block because normalising the query is part of
            // a keystroke's cost. The count restarts with each pass and ends as the result of one.
            passes.push_back(millisecondsOf([&] {
                LessonMatcher matcher(query);
                matches = 0;
                for (const Lesson &lesson : catalog->lessons())
                    matches += matcher.matches(lesson) ? 1 : 0;
            }));
            // Cleared outside the timing, so that the timed call is a change of query on every
            // repeat and not the same text set again.
            model.setQuery(QString());
            recomputes.push_back(millisecondsOf([&] { model.setQuery(query); }));
        }
        std::fprintf(stderr, "%-16s matches %5d  pass median %.3f ms  recompute median %.3f ms\n", name, matches,
                     median(passes), median(recomputes));
        // The last repeat leaves the query in the model, so its result list can be checked against
        // the plain pass. A difference is only printed; the exit code stays 0.
        if (model.results()->count() != matches)
            std::fprintf(stderr, "  model found %d lessons\n", model.results()->count());
        // Samples are pooled, so the final figures are medians over all queries and not medians of
        // medians.
        allPasses.insert(allPasses.end(), passes.begin(), passes.end());
        allRecomputes.insert(allRecomputes.end(), recomputes.begin(), recomputes.end());
    }

    std::printf("RESULT pass_ms_median %.3f ms\n", median(allPasses));
    std::printf("RESULT recompute_ms_median %.3f ms\n", median(allRecomputes));
    return 0;
}
