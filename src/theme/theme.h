#pragma once

#include "theme/colorscheme.h"

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQmlIntegration>

// The application's colours, text styles and shapes in one place.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Scheme roles
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer CONSTANT)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer CONSTANT)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer CONSTANT)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow CONSTANT)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface CONSTANT)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface CONSTANT)

    // Fixed colours of the application
    Q_PROPERTY(QColor accent READ primary CONSTANT)
    Q_PROPERTY(QColor scaffoldBackground READ scaffoldBackground CONSTANT)
    Q_PROPERTY(QColor appBarBackground READ scaffoldBackground CONSTANT)
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)
    Q_PROPERTY(QColor inputBorder READ inputBorder CONSTANT)
    Q_PROPERTY(QColor cardBorder READ inputBorder CONSTANT)
    Q_PROPERTY(QColor mutedText READ mutedText CONSTANT)
    Q_PROPERTY(QColor paleGreen READ paleGreen CONSTANT)
    Q_PROPERTY(QColor beige READ beige CONSTANT)
    // Keyboard focus rings: on the light surfaces, and on the dark welcome banner.
    Q_PROPERTY(QColor focusRing READ primary CONSTANT)
    Q_PROPERTY(QColor focusRingOnDark READ focusRingOnDark CONSTANT)
    // Cards, fields and bars over the page background.
    Q_PROPERTY(QColor cardBackground READ cardBackground CONSTANT)
    // A lesson's bookmark while the lesson is not a favourite.
    Q_PROPERTY(QColor favoriteOff READ favoriteOff CONSTANT)
    // The lesson's completion button once the lesson is completed.
    Q_PROPERTY(QColor completedFill READ completedFill CONSTANT)
    // Flat buttons under the pointer or pressed: the tint whole (drawn with
    // an opacity), and with the opacity built in.
    Q_PROPERTY(QColor tint READ tint CONSTANT)
    Q_PROPERTY(QColor tintHovered READ tintHovered CONSTANT)
    Q_PROPERTY(QColor tintPressed READ tintPressed CONSTANT)
    // The welcome banner's diagonal gradient.
    Q_PROPERTY(QColor welcomeGradientStart READ welcomeGradientStart CONSTANT)
    Q_PROPERTY(QColor welcomeGradientEnd READ welcomeGradientEnd CONSTANT)
    // On the banner: its title, its other texts, the button that opens a
    // lesson, and the decorative letter with its frame.
    Q_PROPERTY(QColor welcomeTitle READ welcomeTitle CONSTANT)
    Q_PROPERTY(QColor welcomeText READ welcomeText CONSTANT)
    Q_PROPERTY(QColor welcomeAccent READ welcomeAccent CONSTANT)
    Q_PROPERTY(QColor welcomeLetter READ welcomeLetter CONSTANT)
    Q_PROPERTY(QColor welcomeDecoration READ welcomeDecoration CONSTANT)
    Q_PROPERTY(QColor welcomeDecorationBorder READ welcomeDecorationBorder CONSTANT)
    // Video: behind the picture, texts and controls over it, and the shade
    // that keeps the controls readable on any picture.
    Q_PROPERTY(QColor videoBackground READ videoBackground CONSTANT)
    Q_PROPERTY(QColor onVideo READ onVideo CONSTANT)
    Q_PROPERTY(QColor videoScrim READ videoScrim CONSTANT)

    // name -> {size, weight, lineHeight}
    Q_PROPERTY(QVariantMap textStyles READ textStyles CONSTANT)
    Q_PROPERTY(QStringList fontFamilies READ fontFamilies CONSTANT)

public:
    explicit Theme(QObject *parent = nullptr);

    // What the scheme's roles were made from (seedscheme.h).
    static QRgb seed() { return 0xFF177E79; }
    // The brand shows the seed itself as its primary, not Material's tone of it.
    static QRgb brandPrimary() { return seed(); }
    static ColorScheme scheme();

    QColor primary() const { return c(m_scheme.primary()); }
    QColor onPrimary() const { return c(m_scheme.onPrimary()); }
    QColor primaryContainer() const { return c(m_scheme.primaryContainer()); }
    QColor onPrimaryContainer() const { return c(m_scheme.onPrimaryContainer()); }
    QColor secondaryContainer() const { return c(m_scheme.secondaryContainer()); }
    QColor onSecondaryContainer() const { return c(m_scheme.onSecondaryContainer()); }
    QColor surface() const { return c(m_scheme.surface()); }
    QColor onSurface() const { return c(m_scheme.onSurface()); }
    QColor onSurfaceVariant() const { return c(m_scheme.onSurfaceVariant()); }
    QColor surfaceContainerLow() const { return c(m_scheme.surfaceContainerLow()); }
    QColor surfaceContainer() const { return c(m_scheme.surfaceContainer()); }
    QColor surfaceContainerHigh() const { return c(m_scheme.surfaceContainerHigh()); }
    QColor outline() const { return c(m_scheme.outline()); }
    QColor outlineVariant() const { return c(m_scheme.outlineVariant()); }
    QColor error() const { return c(m_scheme.error()); }
    QColor inverseSurface() const { return c(m_scheme.inverseSurface()); }
    QColor inverseOnSurface() const { return c(m_scheme.inverseOnSurface()); }

    QColor scaffoldBackground() const { return QColor::fromRgba(0xFFF9F8F4); }
    QColor textColor() const { return QColor::fromRgba(0xFF193C48); }
    QColor inputBorder() const { return QColor::fromRgba(0xFFE2E6DF); }
    QColor mutedText() const { return QColor::fromRgba(0xFF6B7772); }
    QColor paleGreen() const { return QColor::fromRgba(0xFFE2F0E7); }
    QColor beige() const { return QColor::fromRgba(0xFFF5F2E9); }
    QColor focusRingOnDark() const { return QColor::fromRgba(0xFFFFFFFF); }
    QColor cardBackground() const { return QColor::fromRgba(0xFFFFFFFF); }
    QColor favoriteOff() const { return QColor::fromRgba(0xFF88948E); }
    QColor completedFill() const { return QColor::fromRgba(0xFFE7F2ED); }
    QColor tint() const { return QColor::fromRgbF(0.09f, 0.49f, 0.47f); }
    QColor tintHovered() const { return QColor::fromRgbF(0.09f, 0.49f, 0.47f, 0.08f); }
    QColor tintPressed() const { return QColor::fromRgbF(0.09f, 0.49f, 0.47f, 0.16f); }
    QColor welcomeGradientStart() const { return QColor::fromRgba(0xFF0D4F4B); }
    QColor welcomeGradientEnd() const { return QColor::fromRgba(0xFF1D8C83); }
    QColor welcomeTitle() const { return QColor::fromRgba(0xFFFFFFFF); }
    QColor welcomeText() const { return QColor::fromRgba(0xFFCFEDE4); }
    QColor welcomeAccent() const { return QColor::fromRgba(0xFFF5B83D); }
    QColor welcomeLetter() const { return QColor::fromRgba(0xFFF3D58B); }
    QColor welcomeDecoration() const { return QColor::fromRgbF(1, 1, 1, 0.08f); }
    QColor welcomeDecorationBorder() const { return QColor::fromRgbF(1, 1, 1, 0.20f); }
    QColor videoBackground() const { return QColor::fromRgba(0xFF000000); }
    QColor onVideo() const { return QColor::fromRgba(0xFFFFFFFF); }
    QColor videoScrim() const { return QColor::fromRgbF(0, 0, 0, 0.72f); }
    // WCAG contrast ratio of two opaque colours, 1 to 21.
    Q_INVOKABLE static double contrastRatio(const QColor &a, const QColor &b);

    QVariantMap textStyles() const;
    QStringList fontFamilies() const;

private:
    static QColor c(QRgb rgb) { return QColor::fromRgba(rgb); }
    ColorScheme m_scheme;
};
