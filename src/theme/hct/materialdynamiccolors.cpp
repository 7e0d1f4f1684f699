/*
 * Defines the colour roles as constant records: a palette, a preferred tone for dark and light,
 * and optionally a background, a contrast curve and a partner role. Nothing is calculated here
 * when a role is fetched; DynamicColor::getTone() later calls the stored function pointers with a
 * scheme. Each role getter returns one function-local static, so its address stays the same, which
 * the pair logic relies on. Because roles refer to each other by function pointer, two partners
 * can name one another without either needing the other to be built first.
 */
#include "theme/hct/materialdynamiccolors.h"

#include "theme/hct/dynamicscheme.h"

namespace material {

namespace {

using M = MaterialDynamicColors;
using S = DynamicScheme;

// These accessors give the role records a plain function to point to. The reference returned
// points into the scheme and is valid only as long as the scheme is.
const TonalPalette &primaryPalette(const S &s) { return s.primaryPalette; }
const TonalPalette &secondaryPalette(const S &s) { return s.secondaryPalette; }
const TonalPalette &tertiaryPalette(const S &s) { return s.tertiaryPalette; }
const TonalPalette &neutralPalette(const S &s) { return s.neutralPalette; }
const TonalPalette &neutralVariantPalette(const S &s) { return s.neutralVariantPalette; }
const TonalPalette &errorPalette(const S &s) { return s.errorPalette; }

// The role's tone before any contrast adjustment: Dark in a dark scheme,
// Light in a light one.
template<int Dark, int Light>
double toneFor(const S &s)
{
    return s.isDark ? Dark : Light;
}

// Standard contrast ratios of the roles.
constexpr ContrastCurve accentCurve{3, 4.5, 7, 7};
// At the standard level the ratio of 1 is met by any two tones, so contrast leaves containers
// alone there; at 0.5 they need 3.
constexpr ContrastCurve containerCurve{1, 1, 3, 4.5};
// 21 is the largest ratio possible, black against white, so at level 1 text ends up at tone 0 or
// 100.
constexpr ContrastCurve textCurve{4.5, 7, 11, 21};
constexpr ContrastCurve textOnContainerCurve{3, 4.5, 7, 11};

ToneDeltaPair nearerPair(const DynamicColor &(*container)(), const DynamicColor &(*accent)())
{
    // The container comes first and polarity is Nearer, so it is the one held close to the surface
    // while the accent is pushed away. Both partners must pass the same order, or they would solve
    // different pairs.
    return {container, accent, 10, TonePolarity::Nearer, false};
}

// A background given by another role.
template<const DynamicColor &(*Role)()>
const DynamicColor &role(const S &)
{
    return Role();
}

ToneDeltaPair fixedPair(const DynamicColor &(*fixed)(), const DynamicColor &(*fixedDim)())
{
    // Lighter keeps the fixed role above its dim partner in both modes: the fixed one counts as
    // nearer in a light scheme and as farther in a dark one. The final true makes both leave the
    // mid-grey band together.
    return {fixed, fixedDim, 10, TonePolarity::Lighter, true};
}

DynamicColor fixedRole(const TonalPalette &(*palette)(const S &), double (*tone)(const S &),
                       ToneDeltaPair pair)
{
    // The pair makes getTone() take the pair path, where the background and curve set here are
    // used for the first round of contrast.
    return {
        .palette = palette,
        .tone = tone,
        .isBackground = true,
        .background = M::highestSurface,
        .contrastCurve = containerCurve,
        .toneDeltaPair = pair,
    };
}

// Text on a fixed role, readable on both the fixed and the fixed-dim one.
DynamicColor onFixedRole(const TonalPalette &(*palette)(const S &), double (*tone)(const S &),
                         const DynamicColor &(*fixedDim)(const S &),
                         const DynamicColor &(*fixed)(const S &), ContrastCurve curve)
{
    // The dim role is the first background because it is darker and so harder for dark text;
    // getTone() then checks the result against both.
    return {
        .palette = palette,
        .tone = tone,
        .background = fixedDim,
        .secondBackground = fixed,
        .contrastCurve = curve,
    };
}

} // namespace

// The surface that text finds hardest to stand out from: at standard contrast 24 in a dark scheme,
// above the highest container's 22, and 87 in a light one, below its 90. A tone that reaches its
// ratio here, lighter in dark mode or darker in light mode, reaches it on the container surfaces
// too. It takes the scheme, so it fits a background pointer without role<>.
const DynamicColor &M::highestSurface(const S &s)
{
    return s.isDark ? surfaceBright() : surfaceDim();
}

// Surfaces

const DynamicColor &M::background()
{
    // With no background and no curve, getTone() returns 6 or 98 unchanged at every contrast
    // level.
    static const DynamicColor c{.palette = neutralPalette, .tone = toneFor<6, 98>, .isBackground = true};
    return c;
}

const DynamicColor &M::onBackground()
{
    // Tone 90 on 6 gives a ratio of about 14 and 10 on 98 about 16, so from the standard level
    // upwards the curve never moves this role.
    static const DynamicColor c{
        .palette = neutralPalette,
        .tone = toneFor<90, 10>,
        .background = role<background>,
        .contrastCurve = ContrastCurve{3, 3, 4.5, 7},
    };
    return c;
}

const DynamicColor &M::surface()
{
    // Same values as background() but a separate object, so the two can be changed independently.
    static const DynamicColor c{.palette = neutralPalette, .tone = toneFor<6, 98>, .isBackground = true};
    return c;
}

const DynamicColor &M::surfaceDim()
{
    // The ContrastCurve serves here as a table of tones by contrast level, not of ratios: a light
    // scheme gets 87 at level 0, 83.5 at 0.25 and 75 at 1.
    static const DynamicColor c{
        .palette = neutralPalette,
        .tone = [](const S &s) { return s.isDark ? 6 : ContrastCurve{87, 87, 80, 75}.get(s.contrastLevel); },
        .isBackground = true,
    };
    return c;
}

const DynamicColor &M::surfaceBright()
{
    // The mirror of surfaceDim(): the tone rises with contrast in a dark scheme, from 24 to 34,
    // and stays at 98 in a light one.
    static const DynamicColor c{
        .palette = neutralPalette,
        .tone = [](const S &s) { return s.isDark ? ContrastCurve{24, 24, 29, 34}.get(s.contrastLevel) : 98; },
        .isBackground = true,
    };
    return c;
}

const DynamicColor &M::surfaceContainerLowest()
{
    // In a dark scheme this surface sinks from 4 to 0 as contrast rises, while the other
    // containers get lighter, so the steps between them widen.
    static const DynamicColor c{
        .palette = neutralPalette,
        .tone = [](const S &s) { return s.isDark ? ContrastCurve{4, 4, 2, 0}.get(s.contrastLevel) : 100; },
        .isBackground = true,
    };
    return c;
}

const DynamicColor &M::surfaceContainerLow()
{
    static const DynamicColor c{
        .palette = neutralPalette,
        .tone = [](const S &s) {
            // Level 0.75 gives 11.5 in a dark scheme and 95.5 in a light one.
            return s.isDark ? ContrastCurve{10, 10, 11, 12}.get(s.contrastLevel)
                            : ContrastCurve{96, 96, 96, 95}.get(s.contrastLevel);
        },
        .isBackground = true,
    };
    return c;
}

const DynamicColor &M::surfaceContainer()
{
    // At standard contrast the five containers run 4, 10, 12, 17, 22 in a dark scheme and 100, 96,
    // 94, 92, 90 in a light one. A change to one tone should keep that order.
    static const DynamicColor c{
        .palette = neutralPalette,
        .tone = [](const S &s) {
            return s.isDark ? ContrastCurve{12, 12, 16, 20}.get(s.contrastLevel)
                            : ContrastCurve{94, 94, 92, 90}.get(s.contrastLevel);
        },
        .isBackground = true,
    };
    return c;
}

const DynamicColor &M::surfaceContainerHigh()
{
    static const DynamicColor c{
        .palette = neutralPalette,
        .tone = [](const S &s) {
            // Levels below 0 give the same tone as level 0, since the first two entries are equal.
            return s.isDark ? ContrastCurve{17, 17, 21, 25}.get(s.contrastLevel)
                            : ContrastCurve{92, 92, 88, 85}.get(s.contrastLevel);
        },
        .isBackground = true,
    };
    return c;
}

const DynamicColor &M::surfaceContainerHighest()
{
    static const DynamicColor c{
        .palette = neutralPalette,
        .tone = [](const S &s) {
            // These tones must stay below surfaceBright() in a dark scheme and above surfaceDim()
            // in a light one at each level, or highestSurface() would no longer be the hardest
            // case.
            return s.isDark ? ContrastCurve{22, 22, 26, 30}.get(s.contrastLevel)
                            : ContrastCurve{90, 90, 84, 80}.get(s.contrastLevel);
        },
        .isBackground = true,
    };
    return c;
}

const DynamicColor &M::onSurface()
{
    // At level 1 the ratio of 21 cannot be met on a surface of 34 or 75, so the text goes to 100
    // in a dark scheme and 0 in a light one.
    static const DynamicColor c{
        .palette = neutralPalette,
        .tone = toneFor<90, 10>,
        .background = highestSurface,
        .contrastCurve = textCurve,
    };
    return c;
}

const DynamicColor &M::surfaceVariant()
{
    // No curve, so unlike the container surfaces it does not react to the contrast level.
    static const DynamicColor c{.palette = neutralVariantPalette, .tone = toneFor<30, 90>, .isBackground = true};
    return c;
}

const DynamicColor &M::onSurfaceVariant()
{
    // At the standard level both tones already give about 6.7 against the required 4.5 and stay
    // put; at 0.5 the requirement of 7 moves them.
    static const DynamicColor c{
        .palette = neutralVariantPalette,
        .tone = toneFor<80, 30>,
        .background = highestSurface,
        .contrastCurve = textOnContainerCurve,
    };
    return c;
}

const DynamicColor &M::inverseSurface()
{
    // The modes are swapped on purpose: light in a dark scheme, dark in a light one.
    static const DynamicColor c{.palette = neutralPalette, .tone = toneFor<90, 20>, .isBackground = true};
    return c;
}

const DynamicColor &M::inverseOnSurface()
{
    // Contrast is measured against inverseSurface(), not against the normal surfaces, which have
    // the opposite brightness.
    static const DynamicColor c{
        .palette = neutralPalette,
        .tone = toneFor<20, 95>,
        .background = role<inverseSurface>,
        .contrastCurve = textCurve,
    };
    return c;
}

const DynamicColor &M::outline()
{
    // The standard ratio of 3 is just met: 60 on 24 gives about 3.6 and 50 on 87 about 3.2, so a
    // small change of tone or surface can make contrast move it.
    static const DynamicColor c{
        .palette = neutralVariantPalette,
        .tone = toneFor<60, 50>,
        .background = highestSurface,
        .contrastCurve = ContrastCurve{1.5, 3, 4.5, 7},
    };
    return c;
}

const DynamicColor &M::outlineVariant()
{
    // With the container curve this line stays faint at standard contrast, about 1.2 against the
    // surface, and needs 3 from level 0.5.
    static const DynamicColor c{
        .palette = neutralVariantPalette,
        .tone = toneFor<30, 80>,
        .background = highestSurface,
        .contrastCurve = containerCurve,
    };
    return c;
}

const DynamicColor &M::shadow()
{
    // Tone 0 in both modes, and without a background no contrast rule applies.
    static const DynamicColor c{.palette = neutralPalette, .tone = toneFor<0, 0>};
    return c;
}

const DynamicColor &M::scrim()
{
    static const DynamicColor c{.palette = neutralPalette, .tone = toneFor<0, 0>};
    return c;
}

const DynamicColor &M::surfaceTint()
{
    // Shares palette and preferred tones with primary(), but without a curve or partner it stays
    // at 80 or 40 when contrast moves primary().
    static const DynamicColor c{.palette = primaryPalette, .tone = toneFor<80, 40>, .isBackground = true};
    return c;
}

// Accents: each accent and its container keep 10 tones apart.

const DynamicColor &M::primary()
{
    // In a light scheme at level 0, tone 40 on 87 gives about 4.6 against the 4.5 required, and
    // the container at 90 is 50 tones away, so neither rule moves it.
    static const DynamicColor c{
        .palette = primaryPalette,
        .tone = toneFor<80, 40>,
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = accentCurve,
        .toneDeltaPair = nearerPair(primaryContainer, primary),
    };
    return c;
}

const DynamicColor &M::onPrimary()
{
    // In a light scheme at level 0, white on 40 gives about 6.5, short of 7. No lighter tone
    // exists and black would give only 3.3, so it stays at 100.
    static const DynamicColor c{
        .palette = primaryPalette,
        .tone = toneFor<20, 100>,
        .background = role<primary>,
        .contrastCurve = textCurve,
    };
    return c;
}

const DynamicColor &M::primaryContainer()
{
    // The pair is given in the same order as in primary(), so both roles solve identical tones and
    // each picks its own.
    static const DynamicColor c{
        .palette = primaryPalette,
        .tone = toneFor<30, 90>,
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = containerCurve,
        .toneDeltaPair = nearerPair(primaryContainer, primary),
    };
    return c;
}

const DynamicColor &M::onPrimaryContainer()
{
    // The container's final tone counts here. In a light scheme at level 1 it drops from 90 to
    // about 31, so this text flips from dark to 100.
    static const DynamicColor c{
        .palette = primaryPalette,
        .tone = toneFor<90, 30>,
        .background = role<primaryContainer>,
        .contrastCurve = textOnContainerCurve,
    };
    return c;
}

const DynamicColor &M::inversePrimary()
{
    // Sits on inverseSurface(), hence the swapped tones: 40 on 90 gives a ratio of about 5 and 80
    // on 20 about 7.7, both above the standard 4.5.
    static const DynamicColor c{
        .palette = primaryPalette,
        .tone = toneFor<40, 80>,
        .background = role<inverseSurface>,
        .contrastCurve = accentCurve,
    };
    return c;
}

const DynamicColor &M::secondary()
{
    // Uses the same tones and rules as primary(); the difference lies in the palette, which
    // tonalSpot() gives the same hue with chroma 16 instead of 36.
    static const DynamicColor c{
        .palette = secondaryPalette,
        .tone = toneFor<80, 40>,
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = accentCurve,
        .toneDeltaPair = nearerPair(secondaryContainer, secondary),
    };
    return c;
}

const DynamicColor &M::onSecondary()
{
    // The background is the resolved secondary(), so this text follows if contrast moves the
    // accent.
    static const DynamicColor c{
        .palette = secondaryPalette,
        .tone = toneFor<20, 100>,
        .background = role<secondary>,
        .contrastCurve = textCurve,
    };
    return c;
}

const DynamicColor &M::secondaryContainer()
{
    // In a dark scheme at level 0.5, tone 30 gives only about 1.04 on 29 and needs 3. It is lifted
    // to about 59.8, then to 60 to clear the mid-grey band.
    static const DynamicColor c{
        .palette = secondaryPalette,
        .tone = toneFor<30, 90>,
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = containerCurve,
        .toneDeltaPair = nearerPair(secondaryContainer, secondary),
    };
    return c;
}

const DynamicColor &M::onSecondaryContainer()
{
    // With that container at 60, light text no longer works: the choice falls on tone 0, whose
    // ratio of about 6.6 is the best available though short of 7.
    static const DynamicColor c{
        .palette = secondaryPalette,
        .tone = toneFor<90, 30>,
        .background = role<secondaryContainer>,
        .contrastCurve = textOnContainerCurve,
    };
    return c;
}

const DynamicColor &M::tertiary()
{
    // Its palette has its hue turned by 60 degrees in tonalSpot(); tones and constraints match the
    // other accents.
    static const DynamicColor c{
        .palette = tertiaryPalette,
        .tone = toneFor<80, 40>,
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = accentCurve,
        .toneDeltaPair = nearerPair(tertiaryContainer, tertiary),
    };
    return c;
}

const DynamicColor &M::onTertiary()
{
    static const DynamicColor c{
        .palette = tertiaryPalette,
        .tone = toneFor<20, 100>,
        .background = role<tertiary>,
        .contrastCurve = textCurve,
    };
    return c;
}

const DynamicColor &M::tertiaryContainer()
{
    // Being the nearer of its pair, the container gives way only when the accent has already hit 0
    // or 100, or to leave the mid-grey band.
    static const DynamicColor c{
        .palette = tertiaryPalette,
        .tone = toneFor<30, 90>,
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = containerCurve,
        .toneDeltaPair = nearerPair(tertiaryContainer, tertiary),
    };
    return c;
}

const DynamicColor &M::onTertiaryContainer()
{
    // At the standard level 90 and 30 give a ratio of about 7.2 either way round, well above the
    // 4.5 required.
    static const DynamicColor c{
        .palette = tertiaryPalette,
        .tone = toneFor<90, 30>,
        .background = role<tertiaryContainer>,
        .contrastCurve = textOnContainerCurve,
    };
    return c;
}

const DynamicColor &M::error()
{
    // tonalSpot() builds this palette from a constant hue and chroma, so errors look the same
    // whatever the source colour is.
    static const DynamicColor c{
        .palette = errorPalette,
        .tone = toneFor<80, 40>,
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = accentCurve,
        .toneDeltaPair = nearerPair(errorContainer, error),
    };
    return c;
}

const DynamicColor &M::onError()
{
    static const DynamicColor c{
        .palette = errorPalette,
        .tone = toneFor<20, 100>,
        .background = role<error>,
        .contrastCurve = textCurve,
    };
    return c;
}

const DynamicColor &M::errorContainer()
{
    // Takes part in contrast and pairing like the other containers, so it too turns into a strong
    // tone at high contrast levels.
    static const DynamicColor c{
        .palette = errorPalette,
        .tone = toneFor<30, 90>,
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = containerCurve,
        .toneDeltaPair = nearerPair(errorContainer, error),
    };
    return c;
}

const DynamicColor &M::onErrorContainer()
{
    static const DynamicColor c{
        .palette = errorPalette,
        .tone = toneFor<90, 30>,
        .background = role<errorContainer>,
        .contrastCurve = textOnContainerCurve,
    };
    return c;
}

// Fixed roles: the same tones in light and dark schemes.

// Fixed roles: the same tones in light and dark schemes.

const DynamicColor &M::primaryFixed()
{
    // At standard contrast fixed stays at 90 and dim at 80 in both modes: the ratio of 1 is met
    // and the gap is exactly the 10 required.
    static const DynamicColor c =
        fixedRole(primaryPalette, toneFor<90, 90>, fixedPair(primaryFixed, primaryFixedDim));
    return c;
}

const DynamicColor &M::primaryFixedDim()
{
    static const DynamicColor c =
        fixedRole(primaryPalette, toneFor<80, 80>, fixedPair(primaryFixed, primaryFixedDim));
    return c;
}

const DynamicColor &M::onPrimaryFixed()
{
    // Tone 10 gives about 10 on the dim tone 80 and about 13 on 90, so the standard ratio of 7
    // holds on both and the tone stays.
    static const DynamicColor c =
        onFixedRole(primaryPalette, toneFor<10, 10>, role<primaryFixedDim>, role<primaryFixed>,
                    textCurve);
    return c;
}

const DynamicColor &M::onPrimaryFixedVariant()
{
    // Tone 30 gives about 5.5 on 80 and 7.2 on 90, enough for the lower curve used here, which
    // asks for 4.5 at standard contrast.
    static const DynamicColor c = onFixedRole(primaryPalette, toneFor<30, 30>, role<primaryFixedDim>,
                                              role<primaryFixed>, textOnContainerCurve);
    return c;
}

const DynamicColor &M::secondaryFixed()
{
    // Raised contrast does move the fixed roles. In a light scheme at level 1 both need 4.5
    // against tone 75 and land at about 31; the pair rule then pushes the dim one to about 21.
    static const DynamicColor c =
        fixedRole(secondaryPalette, toneFor<90, 90>, fixedPair(secondaryFixed, secondaryFixedDim));
    return c;
}

const DynamicColor &M::secondaryFixedDim()
{
    static const DynamicColor c =
        fixedRole(secondaryPalette, toneFor<80, 80>, fixedPair(secondaryFixed, secondaryFixedDim));
    return c;
}

const DynamicColor &M::onSecondaryFixed()
{
    // The dim role is passed first and the fixed one second, matching the parameters of
    // onFixedRole().
    static const DynamicColor c =
        onFixedRole(secondaryPalette, toneFor<10, 10>, role<secondaryFixedDim>, role<secondaryFixed>,
                    textCurve);
    return c;
}

const DynamicColor &M::onSecondaryFixedVariant()
{
    static const DynamicColor c = onFixedRole(secondaryPalette, toneFor<30, 30>, role<secondaryFixedDim>,
                                              role<secondaryFixed>, textOnContainerCurve);
    return c;
}

const DynamicColor &M::tertiaryFixed()
{
    static const DynamicColor c =
        fixedRole(tertiaryPalette, toneFor<90, 90>, fixedPair(tertiaryFixed, tertiaryFixedDim));
    return c;
}

const DynamicColor &M::tertiaryFixedDim()
{
    // Names the fixed role first, as tertiaryFixed() does; swapping the two would ask for the dim
    // one to be the lighter.
    static const DynamicColor c =
        fixedRole(tertiaryPalette, toneFor<80, 80>, fixedPair(tertiaryFixed, tertiaryFixedDim));
    return c;
}

const DynamicColor &M::onTertiaryFixed()
{
    static const DynamicColor c =
        onFixedRole(tertiaryPalette, toneFor<10, 10>, role<tertiaryFixedDim>, role<tertiaryFixed>,
                    textCurve);
    return c;
}

const DynamicColor &M::onTertiaryFixedVariant()
{
    // When the fixed tones turn dark at high contrast, getTone() finds this text too weak on them
    // and moves it to the light side.
    static const DynamicColor c = onFixedRole(tertiaryPalette, toneFor<30, 30>, role<tertiaryFixedDim>,
                                              role<tertiaryFixed>, textOnContainerCurve);
    return c;
}

} // namespace material
