/*
 * Checks what the app does with its generated colours: the table carries the theme's seed, each
 * listed role is opaque, and replacing primary or surface leaves the other listed roles as they
 * were. The opacity and override checks both walk one table of getters, so a role that is not
 * listed there is not tested.
 */
#include "theme/colorscheme.h"
#include "theme/theme.h"

#include <QtTest>

namespace {

using Accessor = QRgb (ColorScheme::*)() const;

// Pairs a getter with the text a failed check prints, since a member pointer says nothing readable
// about itself.
struct RoleAccessor {
    const char *role;
    Accessor get;
};

constexpr RoleAccessor accessors[] = {
    {"primary", &ColorScheme::primary},
    {"onPrimary", &ColorScheme::onPrimary},
    {"primaryContainer", &ColorScheme::primaryContainer},
    {"onPrimaryContainer", &ColorScheme::onPrimaryContainer},
    {"secondaryContainer", &ColorScheme::secondaryContainer},
    {"onSecondaryContainer", &ColorScheme::onSecondaryContainer},
    {"surface", &ColorScheme::surface},
    {"onSurface", &ColorScheme::onSurface},
    {"onSurfaceVariant", &ColorScheme::onSurfaceVariant},
    {"surfaceContainerLow", &ColorScheme::surfaceContainerLow},
    {"surfaceContainer", &ColorScheme::surfaceContainer},
    {"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh},
    {"outline", &ColorScheme::outline},
    {"outlineVariant", &ColorScheme::outlineVariant},
    {"error", &ColorScheme::error},
    {"inverseSurface", &ColorScheme::inverseSurface},
    {"inverseOnSurface", &ColorScheme::inverseOnSurface},
};

QString hex(QRgb argb)
{
    // Eight digits keep the alpha and any leading zeros, so 0xff177e79 gives "#ff177e79" and
    // failures compare in full.
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0'));
}

} // namespace

// That the table is the library's output for the seed is checked by the
// generator itself (tools/palette/README); here, what the app does with it.
class TestColorScheme : public QObject
{
    Q_OBJECT

private slots:
    void tableIsMadeFromTheThemesSeed();
    void rolesAreOpaque();
    void overridesChangeOnlyTheirRole_data();
    void overridesChangeOnlyTheirRole();
};

void TestColorScheme::tableIsMadeFromTheThemesSeed()
{
    // A new seed needs a new table.
    QCOMPARE(hex(seedscheme::seed), hex(Theme::seed()));
}

void TestColorScheme::rolesAreOpaque()
{
    const ColorScheme scheme;
    for (const auto &a : accessors)
        QVERIFY2(qAlpha((scheme.*a.get)()) == 255, a.role);
}

void TestColorScheme::overridesChangeOnlyTheirRole_data()
{
    QTest::addColumn<bool>("primary");
    QTest::addColumn<QRgb>("color");
    QTest::newRow("brand primary") << true << QRgb(0xff177e79);
    QTest::newRow("brand surface") << false << QRgb(0xfffffdf8);
}

// Works on a scheme and a changed copy of it, reading both through the same getters.
void TestColorScheme::overridesChangeOnlyTheirRole()
{
    QFETCH(bool, primary);
    QFETCH(QRgb, color);
    const Accessor changed = primary ? &ColorScheme::primary : &ColorScheme::surface;

    const ColorScheme base;
    const ColorScheme over = primary ? base.withPrimary(color) : base.withSurface(color);

    QVERIFY((base.*changed)() != color); // else the check below proves nothing
    QCOMPARE(hex((over.*changed)()), hex(color));
    for (const auto &a : accessors) {
        // The replaced role is skipped because it has to differ; comparing member pointers finds
        // it without a lookup by name.
        if (a.get != changed)
            QVERIFY2((over.*a.get)() == (base.*a.get)(), a.role);
    }
}

QTEST_APPLESS_MAIN(TestColorScheme)
#include "tst_colorscheme.moc"
