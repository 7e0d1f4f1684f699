#include "theme/colorscheme.h"
#include "colorscheme_vectors.h"
#include "theme/hct/hct.h"

#include <QtTest>

#include <cstring>

namespace {

using Accessor = QRgb (ColorScheme::*)() const;

struct RoleAccessor {
    const char *role;
    Accessor get;
};

// Named as in Material's reference library, so each vector finds its role.
constexpr RoleAccessor accessors[] = {
    {"primary", &ColorScheme::primary},
    {"onPrimary", &ColorScheme::onPrimary},
    {"primaryContainer", &ColorScheme::primaryContainer},
    {"onPrimaryContainer", &ColorScheme::onPrimaryContainer},
    {"inversePrimary", &ColorScheme::inversePrimary},
    {"secondary", &ColorScheme::secondary},
    {"onSecondary", &ColorScheme::onSecondary},
    {"secondaryContainer", &ColorScheme::secondaryContainer},
    {"onSecondaryContainer", &ColorScheme::onSecondaryContainer},
    {"tertiary", &ColorScheme::tertiary},
    {"onTertiary", &ColorScheme::onTertiary},
    {"tertiaryContainer", &ColorScheme::tertiaryContainer},
    {"onTertiaryContainer", &ColorScheme::onTertiaryContainer},
    {"error", &ColorScheme::error},
    {"onError", &ColorScheme::onError},
    {"errorContainer", &ColorScheme::errorContainer},
    {"onErrorContainer", &ColorScheme::onErrorContainer},
    {"background", &ColorScheme::background},
    {"onBackground", &ColorScheme::onBackground},
    {"surface", &ColorScheme::surface},
    {"onSurface", &ColorScheme::onSurface},
    {"surfaceVariant", &ColorScheme::surfaceVariant},
    {"onSurfaceVariant", &ColorScheme::onSurfaceVariant},
    {"outline", &ColorScheme::outline},
    {"outlineVariant", &ColorScheme::outlineVariant},
    {"shadow", &ColorScheme::shadow},
    {"scrim", &ColorScheme::scrim},
    {"inverseSurface", &ColorScheme::inverseSurface},
    {"inverseOnSurface", &ColorScheme::inverseOnSurface},
    {"surfaceTint", &ColorScheme::surfaceTint},
    {"surfaceDim", &ColorScheme::surfaceDim},
    {"surfaceBright", &ColorScheme::surfaceBright},
    {"surfaceContainerLowest", &ColorScheme::surfaceContainerLowest},
    {"surfaceContainerLow", &ColorScheme::surfaceContainerLow},
    {"surfaceContainer", &ColorScheme::surfaceContainer},
    {"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh},
    {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest},
    {"primaryFixed", &ColorScheme::primaryFixed},
    {"primaryFixedDim", &ColorScheme::primaryFixedDim},
    {"onPrimaryFixed", &ColorScheme::onPrimaryFixed},
    {"onPrimaryFixedVariant", &ColorScheme::onPrimaryFixedVariant},
    {"secondaryFixed", &ColorScheme::secondaryFixed},
    {"secondaryFixedDim", &ColorScheme::secondaryFixedDim},
    {"onSecondaryFixed", &ColorScheme::onSecondaryFixed},
    {"onSecondaryFixedVariant", &ColorScheme::onSecondaryFixedVariant},
    {"tertiaryFixed", &ColorScheme::tertiaryFixed},
    {"tertiaryFixedDim", &ColorScheme::tertiaryFixedDim},
    {"onTertiaryFixed", &ColorScheme::onTertiaryFixed},
    {"onTertiaryFixedVariant", &ColorScheme::onTertiaryFixedVariant},
};

Accessor accessorFor(const char *role)
{
    for (const auto &a : accessors) {
        if (std::strcmp(a.role, role) == 0)
            return a.get;
    }
    return nullptr;
}

QString hex(QRgb argb)
{
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0'));
}

} // namespace

Q_DECLARE_METATYPE(Accessor)

class TestColorScheme : public QObject
{
    Q_OBJECT

private slots:
    void rolesMatchReference_data();
    void rolesMatchReference();
    void overridesChangeOnlyTheirRole_data();
    void overridesChangeOnlyTheirRole();
    void hctOfColor_data();
    void hctOfColor();
    void colorOfHct_data();
    void colorOfHct();
};

void TestColorScheme::rolesMatchReference_data()
{
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<double>("contrastLevel");
    QTest::addColumn<Accessor>("role");
    QTest::addColumn<QRgb>("expected");
    for (const auto &scheme : colorvectors::tonalSpot) {
        for (const auto &value : scheme.roles) {
            QTest::addRow("%s %s %+g/%s", qPrintable(hex(scheme.seed)),
                          scheme.isDark ? "dark" : "light", scheme.contrastLevel, value.role)
                << scheme.seed << scheme.isDark << scheme.contrastLevel
                << accessorFor(value.role) << value.argb;
        }
    }
}

void TestColorScheme::rolesMatchReference()
{
    QFETCH(QRgb, seed);
    QFETCH(bool, dark);
    QFETCH(double, contrastLevel);
    QFETCH(Accessor, role);
    QFETCH(QRgb, expected);
    QVERIFY2(role, "the test lacks an accessor for this role");
    const ColorScheme scheme = !dark && contrastLevel == 0.0
        ? ColorScheme::fromSeed(seed) // the app's call
        : ColorScheme::fromSeed(seed, dark, contrastLevel);
    QCOMPARE(hex((scheme.*role)()), hex(expected));
}

void TestColorScheme::overridesChangeOnlyTheirRole_data()
{
    QTest::addColumn<bool>("primary");
    QTest::addColumn<QRgb>("color");
    QTest::newRow("brand primary") << true << QRgb(0xff177e79);
    QTest::newRow("brand surface") << false << QRgb(0xfffffdf8);
}

void TestColorScheme::overridesChangeOnlyTheirRole()
{
    QFETCH(bool, primary);
    QFETCH(QRgb, color);
    const Accessor changed = primary ? &ColorScheme::primary : &ColorScheme::surface;

    const ColorScheme base = ColorScheme::fromSeed(0xff177e79);
    const ColorScheme over = primary ? base.withPrimary(color) : base.withSurface(color);

    QVERIFY((base.*changed)() != color); // else the check below proves nothing
    QCOMPARE(hex((over.*changed)()), hex(color));
    for (const auto &a : accessors) {
        if (a.get != changed)
            QVERIFY2((over.*a.get)() == (base.*a.get)(), a.role);
    }
}

void TestColorScheme::hctOfColor_data()
{
    QTest::addColumn<QRgb>("argb");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    for (const auto &v : colorvectors::hctOfColor)
        QTest::newRow(qPrintable(hex(v.argb))) << v.argb << v.hue << v.chroma << v.tone;
}

// The colour space on its own, so that a wrong role can be told apart from
// wrong colour math. Last-digit differences between maths libraries are fine.
void TestColorScheme::hctOfColor()
{
    QFETCH(QRgb, argb);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    const auto hct = material::Hct::fromInt(argb);
    QVERIFY2(std::abs(hct.hue() - hue) < 1e-9, qPrintable(QString::number(hct.hue(), 'g', 17)));
    QVERIFY2(std::abs(hct.chroma() - chroma) < 1e-9, qPrintable(QString::number(hct.chroma(), 'g', 17)));
    QVERIFY2(std::abs(hct.tone() - tone) < 1e-9, qPrintable(QString::number(hct.tone(), 'g', 17)));
    QCOMPARE(hct.toInt(), argb);
}

void TestColorScheme::colorOfHct_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    QTest::addColumn<QRgb>("expected");
    for (const auto &v : colorvectors::colorOfHct)
        QTest::addRow("h%g c%g t%g", v.hue, v.chroma, v.tone) << v.hue << v.chroma << v.tone << v.argb;
}

void TestColorScheme::colorOfHct()
{
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    QFETCH(QRgb, expected);
    QCOMPARE(hex(material::Hct::from(hue, chroma, tone).toInt()), hex(expected));
}

QTEST_APPLESS_MAIN(TestColorScheme)
#include "tst_colorscheme.moc"
