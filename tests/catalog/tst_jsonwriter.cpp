#include "json/jsonwriter.h"

#include <QTest>

#include <charconv>
#include <cmath>
#include <limits>

class TestJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void strings_data();
    void strings();
    void numbers_data();
    void numbers();
    void integers();
};

void TestJsonWriter::strings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("plain") << "abc" << QByteArray(R"("abc")");
    QTest::newRow("empty") << "" << QByteArray(R"("")");
    QTest::newRow("quote and backslash") << R"(a"b\c)" << QByteArray(R"("a\"b\\c")");
    QTest::newRow("short escapes") << "\b\f\n\r\t" << QByteArray(R"("\b\f\n\r\t")");
    QTest::newRow("other controls") << QString(QChar(0)) + QChar(0x1f) << QByteArray(R"("\u0000\u001f")");
    QTest::newRow("slash and DEL kept") << QString("/") + QChar(0x7f) << QByteArray("\"/\x7f\"");
    QTest::newRow("Arabic as UTF-8") << "سلام" << QByteArray("\"سلام\"");
    QTest::newRow("outside the BMP") << QString::fromUcs4(U"\U0001F600") << QByteArray("\"\xF0\x9F\x98\x80\"");
}

void TestJsonWriter::strings()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    QByteArray out = "x";
    appendJsonString(out, text);
    QCOMPARE(out, "x" + json);
}

void TestJsonWriter::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("integral") << 800.0 << QByteArray("800");
    QTest::newRow("fraction") << 12.5 << QByteArray("12.5");
    QTest::newRow("negative zero") << -0.0 << QByteArray("-0");
    QTest::newRow("shortest") << 0.1 << QByteArray("0.1");
    QTest::newRow("seventeen digits") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
    QTest::newRow("large") << 1e21 << QByteArray("1e+21");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("null");
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray("null");
}

void TestJsonWriter::numbers()
{
    QFETCH(double, value);
    QFETCH(QByteArray, json);
    QByteArray out;
    appendJsonNumber(out, value);
    QCOMPARE(out, json);
    if (std::isfinite(value)) {
        double back = 0;
        std::from_chars(out.constData(), out.constData() + out.size(), back);
        QCOMPARE(back, value);
    }
}

void TestJsonWriter::integers()
{
    QByteArray out;
    appendJsonInteger(out, 0);
    out.append(',');
    appendJsonInteger(out, std::numeric_limits<qint64>::min());
    out.append(',');
    appendJsonInteger(out, std::numeric_limits<qint64>::max());
    QCOMPARE(out, QByteArray("0,-9223372036854775808,9223372036854775807"));
}

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "tst_jsonwriter.moc"
