/*
 * Measures pairs of theme colours with Theme::contrastRatio and holds each to a minimum. The first
 * test pins that function to known values, which the other two then rely on. QtTest runs each
 * _data function before the test of the same name and then runs the test once per row. The colours
 * are read from a default-constructed Theme, so the rows follow a change of palette without being
 * edited.
 */
#include "theme/theme.h"

#include <QtTest>

// Keyboard focus rings must stand out from every surface they are drawn on
// by at least 3:1, and text and icons from their background.
class TestTheme : public QObject
{
    Q_OBJECT
private slots:
    void contrastRatioOfKnownPairs_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // The WCAG ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so black and
        // white give 1.05 / 0.05 = 21, the largest value possible.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(0x17, 0x7E, 0x79) << QColor(0x17, 0x7E, 0x79) << 1.0;
        // Here the lighter colour comes first, while the black and white row has the darker one
        // first, so both orders are covered. The grey has a luminance of about 0.184, and 1.05 /
        // 0.234 is about 4.48.
        QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(0x77, 0x77, 0x77) << 4.48;
    }
    void contrastRatioOfKnownPairs()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The expected ratios are rounded to two decimals, hence a tolerance instead of an exact
        // comparison.
        QVERIFY2(qAbs(Theme::contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(Theme::contrastRatio(a, b))));
    }

    void focusRingsStandOut_data()
    {
        // The ring on light surfaces is the accent (primary) colour.
        const Theme theme;
        // The column types must match what the rows stream in and what QFETCH asks for. Rows hold
        // their own colours, so the local theme may go when this function returns.
        QTest::addColumn<QColor>("ring");
        QTest::addColumn<QColor>("background");
        QTest::newRow("cards and fields") << theme.primary() << QColor(Qt::white);
        QTest::newRow("page background") << theme.primary() << theme.scaffoldBackground();
        QTest::newRow("selected navigation entry") << theme.primary() << theme.paleGreen();
        QTest::newRow("selected chip") << theme.primary() << theme.secondaryContainer();
        QTest::newRow("pressed card") << theme.primary() << theme.surfaceContainerLow();
        // A gradient has no single background colour, so its two end colours are measured in
        // separate rows.
        QTest::newRow("welcome banner, start") << theme.focusRingOnDark() << theme.welcomeGradientStart();
        QTest::newRow("welcome banner, end") << theme.focusRingOnDark() << theme.welcomeGradientEnd();
    }
    void focusRingsStandOut()
    {
        QFETCH(QColor, ring);
        QFETCH(QColor, background);
        const double ratio = Theme::contrastRatio(ring, background);
        // The two-text arg() fills %1 and %2 in one go, which leaves %3 for the ratio.
        QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3").arg(ring.name(), background.name()).arg(ratio)));
    }

    // The generated roles with the brand's own primary and surface, and the
    // application's own colours: 4.5:1 for text, 3:1 for large text and icons.
    void textAndIconsStandOut_data()
    {
        const Theme theme;
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        // The limit travels with the row, so one test body serves both the 4.5 and the 3.0 cases.
        QTest::addColumn<double>("minimum");
        QTest::newRow("on primary") << theme.onPrimary() << theme.primary() << 4.5;
        QTest::newRow("on primary container") << theme.onPrimaryContainer() << theme.primaryContainer() << 4.5;
        QTest::newRow("on secondary container") << theme.onSecondaryContainer() << theme.secondaryContainer() << 4.5;
        QTest::newRow("on surface") << theme.onSurface() << theme.surface() << 4.5;
        QTest::newRow("variant on surface") << theme.onSurfaceVariant() << theme.surface() << 4.5;
        QTest::newRow("variant on high container") << theme.onSurfaceVariant() << theme.surfaceContainerHigh() << 4.5;
        QTest::newRow("error on surface") << theme.error() << theme.surface() << 4.5;
        QTest::newRow("inverse") << theme.inverseOnSurface() << theme.inverseSurface() << 4.5;
        QTest::newRow("muted text on a card") << theme.mutedText() << theme.cardBackground() << 4.5;
        QTest::newRow("lesson button on the banner") << theme.textColor() << theme.welcomeAccent() << 4.5;
        QTest::newRow("banner title, start") << theme.welcomeTitle() << theme.welcomeGradientStart() << 3.0;
        QTest::newRow("banner title, end") << theme.welcomeTitle() << theme.welcomeGradientEnd() << 3.0;
        QTest::newRow("bookmark off on a card") << theme.favoriteOff() << theme.cardBackground() << 3.0;
    }
    void textAndIconsStandOut()
    {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, minimum);
        const double ratio = Theme::contrastRatio(foreground, background);
        QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3").arg(foreground.name(), background.name()).arg(ratio)));
    }
};

QTEST_APPLESS_MAIN(TestTheme)
#include "tst_theme.moc"
