// The preferences file is read and written without QSettings, but must stay
// the file QSettings reads and writes: QSettings is the oracle here.
#include "progress/inifile.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The one entry all the tests look at. IniFile takes it as these bytes and QSettings takes it
// through QString::fromUtf8(). With no slash in it, QSettings files it under [General].
const QByteArray key = "tarvela.learning.v1";

// What QSettings reads under the key, as text or a marker.
QString describe(const QVariant &value)
{
    // An entry written as @Invalid() also comes back from QSettings as an invalid variant, so it
    // ends up with the same marker as an absent key.
    if (!value.isValid())
        return QStringLiteral("<missing>");
    // Lists and byte arrays share this marker, so a comparison shows that a value is not text but
    // not which other type it has.
    if (value.typeId() != QMetaType::QString)
        return QStringLiteral("<not text>");
    // The prefix keeps real text apart from the markers: an empty value becomes "text:", and a
    // text reading "<missing>" still differs from a missing key.
    return QStringLiteral("text:") + value.toString();
}

} // namespace

// The tests run in both directions: bytes parsed by IniFile are compared with QSettings' reading
// of the same bytes on disk, and bytes made by withText() are given to QSettings to read. The
// files live in m_dir, which is removed with the test object.
class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;

    // A new name for every file: QSettings caches files by name.
    QString writeFile(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1.ini").arg(++m_files));
        QFile file(path);
        // A helper that returns a value cannot use QVERIFY, so a failed or short write aborts the
        // run. The QFile is closed and flushed on return, before a caller opens the path.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void readsWhatQSettingsReads_data()
    {
        QTest::addColumn<QByteArray>("file");
        // moc misreads a backslash before a quote in a raw string.
        QTest::newRow("quoted JSON")
            << QByteArray("[General]\ntarvela.learning.v1=\"{\\\"language\\\":\\\"en\\\",\\\"completed\\\":[\\\"a\\\"]}\"\n");
        QTest::newRow("plain text, blanks around") << QByteArray("[General]\ntarvela.learning.v1 =   abc def  \t\n");
        QTest::newRow("unquoted comma makes a list") << QByteArray("[General]\ntarvela.learning.v1=a, b\n");
        QTest::newRow("quoted comma is text") << QByteArray("[general]\ntarvela.learning.v1=\"a, b\"\n");
        // Hex and octal escapes run on until a character that is no digit: \x627z is U+0627 and
        // then z, \101 is octal 65, the letter A, and \0 ends at the x.
        QTest::newRow("escapes") << QByteArray("[General]\ntarvela.learning.v1=a\\tb\\n\\\\\\\"\\x41\\x627z\\101\\0x\\?\\'\\q\n");
        QTest::newRow("UTF-8") << QByteArray("[General]\ntarvela.learning.v1=\xd8\xaf\xd8\xb1\xd8\xb3 \xf0\x9f\x98\x80\n");
        QTest::newRow("continued line") << QByteArray("[General]\ntarvela.learning.v1=ab\\\ncd\n");
        QTest::newRow("quoted line break") << QByteArray("[General]\ntarvela.learning.v1=\"ab\ncd\"\n");
        QTest::newRow("CRLF and BOM") << QByteArray("\xef\xbb\xbf[General]\r\ntarvela.learning.v1=x\r\n");
        QTest::newRow("comment lines and a trailing comment")
            << QByteArray("; first\n[General]\n;tarvela.learning.v1=no\ntarvela.learning.v1=yes ; note\n");
        QTest::newRow("semicolon in quotes") << QByteArray("[General]\ntarvela.learning.v1=\"a;b\"\n");
        QTest::newRow("later line wins") << QByteArray("[General]\ntarvela.learning.v1=one\ntarvela.learning.v1=two\n");
        QTest::newRow("before any header") << QByteArray("tarvela.learning.v1=early\n[Other]\nx=1\n");
        QTest::newRow("only in another section") << QByteArray("[Other]\ntarvela.learning.v1=no\n");
        // The second [General] lacks the key, and reopening the section must not drop the value
        // read from the first.
        QTest::newRow("General given twice") << QByteArray("[General]\ntarvela.learning.v1=one\n[Other]\nx=1\n[General]\ny=2\n");
        QTest::newRow("byte array marker") << QByteArray("[General]\ntarvela.learning.v1=@ByteArray(abc)\n");
        QTest::newRow("string marker") << QByteArray("[General]\ntarvela.learning.v1=@String(abc)\n");
        QTest::newRow("invalid marker") << QByteArray("[General]\ntarvela.learning.v1=@Invalid()\n");
        // A doubled at sign stands for one literal at sign, so this is the text @ByteArray(abc),
        // while the single one in "byte array marker" makes a byte array.
        QTest::newRow("escaped at sign") << QByteArray("[General]\ntarvela.learning.v1=@@ByteArray(abc)\n");
        QTest::newRow("lone at sign") << QByteArray("[General]\ntarvela.learning.v1=@abc\n");
        QTest::newRow("empty value") << QByteArray("[General]\ntarvela.learning.v1=\n");
        QTest::newRow("equals inside quotes") << QByteArray("[General]\ntarvela.learning.v1=\"a=b\"\n");
        QTest::newRow("quoted then more") << QByteArray("[General]\ntarvela.learning.v1=\"a\"  b \n");
        QTest::newRow("missing") << QByteArray("[General]\nother=1\n");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("header without bracket") << QByteArray("[General\ntarvela.learning.v1=still\n");
    }

    void readsWhatQSettingsReads()
    {
        QFETCH(QByteArray, file);
        const QString path = writeFile(file);
        // The rows carry no expected values; QSettings supplies them from the file, while IniFile
        // parses the same bytes from memory.
        const QString expected = describe(QSettings(path, QSettings::IniFormat).value(QString::fromUtf8(key)));
        QCOMPARE(describe(IniFile::parse(file).value(key)), expected);
    }

    void damage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("sound") << QByteArray("[General]\na=1\n; note\n\n[B]\nc=\"x\"\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("header without bracket") << QByteArray("[General\na=1\n") << true;
        QTest::newRow("line without a value") << QByteArray("[General]\nno value here\n") << true;
    }

    void damage()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, damaged);
        QCOMPARE(IniFile::parse(file).isDamaged(), damaged);
        // QSettings agrees on the sections it is asked about.
        const QString path = writeFile(file);
        QSettings settings(path, QSettings::IniFormat);
        // QSettings parses the lines of a section only when its keys are asked for. Without this
        // call the bad line in "line without a value" would not show in status().
        settings.allKeys();
        QCOMPARE(settings.status() == QSettings::FormatError, damaged);
    }

    // Texts that INI or JSON treat specially, written by us and read back by
    // QSettings, beside entries the file already had.
    void writesWhatQSettingsReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("record") << QStringLiteral("{\"language\":\"en\",\"completed\":[\"a,b;c=d\"],\"x\":\"\\\"\\\\\"}");
        QTest::newRow("Arabic and emoji") << QStringLiteral("درس ١ 😀");
        QTest::newRow("controls") << QStringLiteral("a\tb\nc\rd\u0001e\u007ff\u0000") + QStringLiteral("1f");
        // Were NUL written as a bare \0, the digits after it would join the escape: \012 reads
        // back as octal 10, a line feed.
        QTest::newRow("NUL before digits") << QString(QChar(0)) + QStringLiteral("12ab");
        // Written plainly as \x1 followed by ab9, this would read back as the single character
        // U+1AB9, so the writer has to keep the next hex digit out of the escape.
        QTest::newRow("control before hex digits") << QStringLiteral("\u0001ab9");
        QTest::newRow("blanks at the ends") << QStringLiteral("  x  ");
        QTest::newRow("at sign") << QStringLiteral("@ByteArray(x)");
        QTest::newRow("backslash at the end") << QStringLiteral("x\\");
        QTest::newRow("quotes") << QStringLiteral("\"x\"");
        // An empty text must come back as a valid, empty string and not as a missing key.
        QTest::newRow("empty") << QString();
    }

    void writesWhatQSettingsReads()
    {
        QFETCH(QString, text);
        // The key is already there with an old value, so withText() has to replace an entry, with
        // neighbours in its own section and in another one.
        const IniFile before = IniFile::parse("[General]\nkeep=1\ntarvela.learning.v1=old\n[Other]\nname=\"a, b\"\n");
        const QByteArray written = before.withText(key, text);
        const QString path = writeFile(written);
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.value(QString::fromUtf8(key)), QVariant(text));
        QCOMPARE(settings.value(QStringLiteral("keep")).toString(), QStringLiteral("1"));
        QCOMPARE(settings.value(QStringLiteral("Other/name")).toString(), QStringLiteral("a, b"));
        // keep, the key and Other/name: a fourth would mean that the text had spilled into an
        // entry of its own.
        QCOMPARE(settings.allKeys().size(), 3);
        QCOMPARE(settings.status(), QSettings::NoError);
        // And we read back what we wrote.
        const IniFile after = IniFile::parse(written);
        QVERIFY(!after.isDamaged());
        QCOMPARE(after.value(key), QVariant(text));
    }

    // Files like the one the preferences fuzz target found: once our text
    // is written in, the file reads whole, gives the text back, and writing
    // it again changes nothing, so no entry takes in the lines after it.
    void rewriteKeepsTheFileWhole_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The quote the name opens closes after the ']'.
        QTest::newRow("header name opens a quote") << QByteArray("[a\"b]c\"\nx=1\n[General]\ny=2\n");
        // The length is given because the data holds NUL bytes; without it the array would end
        // after the first bracket.
        QTest::newRow("fuzzed header name")
            << QByteArray("[\000zn\\\\x\"]ty=\\\000\000\000\000x\"\nty=\\\n\r\\ex\"\n\307\\", 33);
        // The open entry is the last in the very section that takes the new one. A line simply
        // added after it would fall inside its quotes.
        QTest::newRow("open quote at the end, in General")
            << QByteArray("[Other]\nk=\"v\"\n[General]\nb=\"x");
        QTest::newRow("open quote at the end, in a section") << QByteArray("[General]\na=1\n[Other]\nk=\"v");
        QTest::newRow("open quote at the end, General only") << QByteArray("b=\"x, y");
    }

    void rewriteKeepsTheFileWhole()
    {
        QFETCH(QByteArray, file);
        const QString text = QStringLiteral("{\"language\":\"fr\"}");
        const QByteArray written = IniFile::parse(file).withText(key, text);
        const IniFile reread = IniFile::parse(written);
        QVERIFY2(!reread.isDamaged(), written.constData());
        QCOMPARE(reread.value(key), QVariant(text));
        // Same key and same text again, now on a file that already holds them: the bytes must
        // match exactly, so repeated saves cannot make the file grow or drift.
        QCOMPARE(reread.withText(key, text), written);
        QCOMPARE(QSettings(writeFile(written), QSettings::IniFormat).value(QString::fromUtf8(key)), QVariant(text));
    }

    // The common file is exactly what QSettings itself writes.
    void sameBytesAsQSettings()
    {
        const QString text = QStringLiteral(R"({"language":"ar","lastLessonId":null,"completed":["درس"],"favorites":[],"quizResults":{}})");
        const QString path = m_dir.filePath(QStringLiteral("qsettings-written.ini"));
        {
            // The inner scope matters: the QSettings destructor writes pending changes to disk, so
            // the file is complete before it is opened below.
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue(QString::fromUtf8(key), text);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Starting from no bytes, withText() has to produce the section header as well as the
        // entry.
        QCOMPARE(IniFile::parse(QByteArray()).withText(key, text), file.readAll());
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
