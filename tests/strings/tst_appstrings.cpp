/*
 * Pins down what AppStrings returns for a language and key, and which addresses Websites gives. A
 * slot ending in _data fills rows, and Qt Test then runs the slot of the same name without that
 * ending once per row; the remaining slots check the string table or the addresses directly. The
 * tests build their own AppStrings objects and share no state, so they do not depend on the order
 * they run in.
 */
#include "strings/appstrings.h"
#include "strings/websites.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestAppStrings : public QObject
{
    Q_OBJECT
private slots:
    void lookup_data()
    {
        // Column names and types must match the QFETCH calls in lookup(), or the fetch stops the
        // run. Plain "ar" literals fit a QString column because Qt Test converts them.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ar app") << "ar" << "app" << u"تارفيلا"_s;
        QTest::newRow("fr app") << "fr" << "app" << u"Tarvela"_s;
        QTest::newRow("en language") << "en" << "language" << u"Interface language"_s;
        QTest::newRow("fr typographic apostrophe") << "fr" << "language" << u"Langue de l\u2019interface"_s;
        QTest::newRow("en ellipsis") << "en" << "search" << u"Search lessons\u2026"_s;
        QTest::newRow("ar loading") << "ar" << "loading" << u"نحضّر رحلتك…"_s;
        QTest::newRow("ar retry") << "ar" << "retry" << u"أعد المحاولة"_s;
        QTest::newRow("fr last key") << "fr" << "sectionProgress" << u"Vos progrès dans cette section"_s;
        QTest::newRow("en first") << "en" << "app" << u"Tarvela"_s;
        // An unsupported language gives English here, while the static tr() gives Arabic for the
        // same "de"; trPicksByLanguage covers that side.
        QTest::newRow("other language falls back to English") << "de" << "retry" << u"Try again"_s;
        QTest::newRow("empty language falls back to English") << "" << "back" << u"Back"_s;
        QTest::newRow("unknown key shows itself") << "ar" << "noSuchKey" << u"noSuchKey"_s;
        // A key that is not found comes back as its own text, so getting "App" instead of
        // "Tarvela" shows that the lookup missed.
        QTest::newRow("key lookup is case-sensitive") << "en" << "App" << u"App"_s;
    }
    void lookup()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const AppStrings strings(language);
        // The named method and the call operator must stay interchangeable, so each row goes
        // through both.
        QCOMPARE(strings.call(key), expected);
        QCOMPARE(strings(key), expected);
    }

    // The welcome card and the error screen, word for word in each language.
    void prominentTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("ar");
        QTest::addColumn<QString>("fr");
        QTest::addColumn<QString>("en");
        QTest::newRow("welcome") << u"welcome"_s
            << u"خطوة صغيرة، وتارفيلا كبيرة"_s
            << u"Un petit pas, un grand début"_s
            << u"A small step. A great beginning."_s;
        QTest::newRow("heroBody") << u"heroBody"_s
            << u"استمع، شاهد، وتدرّب. اكتشف دروس تارفيلا وتعلّم القراءة العربية بإيقاعك."_s
            << u"Écoutez, regardez et pratiquez. Explorez les leçons Tarvela et apprenez à lire l’arabe à votre rythme."_s
            << u"Listen, watch and practice. Explore Tarvela lessons and learn to read Arabic at your own pace."_s;
        QTest::newRow("begin") << u"begin"_s
            << u"ابدأ التعلّم"_s
            << u"Commencer"_s
            << u"Start learning"_s;
        QTest::newRow("continue") << u"continue"_s
            << u"تابع التعلّم"_s
            << u"Reprendre"_s
            << u"Continue learning"_s;
        QTest::newRow("lastLesson") << u"lastLesson"_s
            << u"آخر درس فتحته"_s
            << u"Dernière leçon consultée"_s
            << u"Last opened lesson"_s;
        QTest::newRow("loadError") << u"loadError"_s
            << u"تعذّر تحميل الدروس"_s
            << u"Impossible de charger les leçons"_s
            << u"Could not load the lessons"_s;
        QTest::newRow("loadErrorBody") << u"loadErrorBody"_s
            << u"تعذّرت قراءة ملفات المنهج. أعد المحاولة أو أعد تثبيت التطبيق إذا استمرت المشكلة."_s
            << u"Les fichiers du programme sont illisibles. Réessayez ou réinstallez l’application si le problème persiste."_s
            << u"The curriculum files could not be read. Try again, or reinstall the app if the issue persists."_s;
        QTest::newRow("retry") << u"retry"_s
            << u"أعد المحاولة"_s
            << u"Réessayer"_s
            << u"Try again"_s;
    }
    void prominentTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, ar);
        QFETCH(QString, fr);
        QFETCH(QString, en);
        // A failed QCOMPARE leaves the slot, so a wrong Arabic text hides the French and English
        // results of that row.
        QCOMPARE(AppStrings(u"ar"_s).call(key), ar);
        QCOMPARE(AppStrings(u"fr"_s).call(key), fr);
        QCOMPARE(AppStrings(u"en"_s).call(key), en);
    }

    void number_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        // The number takes the place of {n} and the wording stays as it is, so 1 gives "1
        // lessons".
        QTest::newRow("no singular form") << "en" << "lessonCount" << qint64(1) << u"1 lessons"_s;
        QTest::newRow("ar") << "ar" << "videoCount" << qint64(12) << u"12 فيديو"_s;
        QTest::newRow("fr") << "fr" << "pageCount" << qint64(3) << u"3 pages interactives"_s;
        QTest::newRow("negative") << "en" << "completeCount" << qint64(-4) << u"-4 lessons completed"_s;
        QTest::newRow("zero") << "fr" << "sectionCount" << qint64(0) << u"0 sections"_s;
        QTest::newRow("no placeholder") << "en" << "retry" << qint64(5) << u"Try again"_s;
        // The fallback to the key comes before the replacement: "x{n}y" is no key, so it becomes
        // the text itself, and 7 then makes it "x7y".
        QTest::newRow("unknown key") << "en" << "x{n}y" << qint64(7) << u"x7y"_s;
    }
    void number()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        QCOMPARE(AppStrings(language).number(key, n), expected);
    }

    void everyKeyHasThreeTexts()
    {
        const QStringList &keys = AppStrings::keys();
        // Adding or removing a key means changing this count. It is compared ahead of first() and
        // last(), which need a non-empty list.
        QCOMPARE(keys.size(), 71);
        QCOMPARE(keys.first(), u"app"_s);
        QCOMPARE(keys.last(), u"sectionProgress"_s);
        for (const QString &key : keys) {
            for (const char *language : {"ar", "fr", "en"}) {
                const QString text = AppStrings(QString::fromLatin1(language)).call(key);
                // call() hands back an unknown key unchanged, so a text equal to its key counts as
                // a gap. No text in the table may therefore be spelled exactly like its key.
                QVERIFY2(!text.isEmpty() && text != key, qPrintable(key + u' ' + QLatin1String(language)));
                QVERIFY2(!text.contains(u'\n'), qPrintable(key));
                QVERIFY2(!text.contains(u'\''), qPrintable(key + u" uses a straight apostrophe"_s));
            }
        }
        // The loop above would also pass if the language were ignored and one text came back for
        // all three; this comparison rules that out.
        QVERIFY(AppStrings(u"ar"_s).call(u"app"_s) != AppStrings(u"en"_s).call(u"app"_s));
    }

    void placeholdersOnlyInCountTexts()
    {
        // The comparison below works both ways: a listed key fails if one of its three texts lacks
        // {n}, and an unlisted key fails if one contains it. A new count text has to be added
        // here.
        const QStringList counted{u"lessonCount"_s, u"videoCount"_s, u"pageCount"_s, u"sectionCount"_s, u"completeCount"_s};
        for (const QString &key : AppStrings::keys()) {
            for (const char *language : {"ar", "fr", "en"})
                QCOMPARE(AppStrings(QString::fromLatin1(language)).call(key).contains(u"{n}"_s), counted.contains(key));
        }
    }

    void creditNamesTheEnglishSiteHost()
    {
        const QString host = Websites::hostOf(Websites::englishSite());
        // An empty host has to fail here, because contains() is true for an empty string and the
        // French check below would then pass with any text.
        QVERIFY(!host.isEmpty());
        QVERIFY(!host.contains(u'/'));
        QCOMPARE(AppStrings(u"en"_s).call(u"contentCredit"_s),
                 u"Learning content: Tarvela program, "_s + host + u". All rights belong to their respective owners."_s);
        QCOMPARE(AppStrings(u"ar"_s).call(u"contentCredit"_s),
                 u"المحتوى التعليمي: برنامج تارفيلا، "_s + host + u". جميع الحقوق لأصحابها."_s);
        QVERIFY(AppStrings(u"fr"_s).call(u"contentCredit"_s).contains(host));
    }

    void websitesAreHttpsRoots()
    {
        for (const QString &address : {Websites::arabicSite(), Websites::englishSite()}) {
            const QUrl url(address);
            QCOMPARE(url.scheme(), u"https"_s);
            // The address must end in the slash right after the host: without it the path is
            // empty, and with a folder behind it the path is longer.
            QCOMPARE(url.path(), u"/"_s);
            QVERIFY(!url.host().isEmpty());
        }
    }

    void trPicksByLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ar") << "ar" << "A";
        QTest::newRow("en") << "en" << "E";
        QTest::newRow("fr") << "fr" << "F";
        QTest::newRow("other is Arabic") << "de" << "A";
    }
    void trPicksByLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        // The texts go in as Arabic, English, French, and the letter that comes back tells which
        // argument was picked.
        QCOMPARE(AppStrings::tr(language, u"A"_s, u"E"_s, u"F"_s), expected);
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include that follows is required
// because a Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestAppStrings)
#include "tst_appstrings.moc"
