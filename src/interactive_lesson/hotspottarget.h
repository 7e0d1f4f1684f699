#pragma once

#include "catalog/coursemodel.h"
#include "theme/theme.h"

#include <QColor>
#include <QPainterPath>
#include <QQuickItem>
#include <QtQmlIntegration>

#include <optional>

// A tappable hotspot over a page, placed by its host at the rectangle's
// on-screen position and size. Taps count only inside the hotspot's shape
// (its outlines, else its rectangle) and inside the rectangle; elsewhere
// they pass to what lies beneath (the host may still give a tap close to
// the ink to it, see distanceToInk). Drawn through the scene graph:
// - highlighted: a traced hotspot turns its ink the colour, over a soft
//   rounded tint of its rectangle, so that a child sees which letter
//   sounds; an untraced one gets a light tint of its rectangle;
// - outlined: a 2-pixel line in the colour along the outline, over a light
//   halo, so that it shows on black ink and on white paper alike;
// - with the keyboard focus: the same kind of ring in the focus colour
//   around the rectangle; Enter and Space act as a tap.
// Screen readers see a button named by its label whose press action taps
// it.
//
// The shape and its fill are built only when first needed: a page of a
// thousand hotspots costs nothing until one is touched, tinted or outlined.
class HotspotTarget : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF pageRect READ pageRect WRITE setPageRect NOTIFY shapeChanged)
    Q_PROPERTY(qreal pageScale READ pageScale WRITE setPageScale NOTIFY shapeChanged)
    Q_PROPERTY(bool highlighted READ isHighlighted WRITE setHighlighted NOTIFY appearanceChanged)
    Q_PROPERTY(bool showOutline READ showsOutline WRITE setShowOutline NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor NOTIFY appearanceChanged)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(bool hovered READ isHovered NOTIFY hoveredChanged)
public:
    explicit HotspotTarget(QQuickItem *parent = nullptr);

    QRectF pageRect() const { return m_pageRect; }
    void setPageRect(const QRectF &rect);
    qreal pageScale() const { return m_pageScale; }
    void setPageScale(qreal scale);
    // Absent: the whole rectangle; an empty list: nothing.
    void setHitPaths(std::optional<QList<HitPath>> hitPaths);

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool showsOutline() const { return m_showOutline; }
    void setShowOutline(bool show);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor focusColor() const { return m_focusColor; }
    void setFocusColor(const QColor &color);
    bool isPressed() const { return m_pressed; }
    // The pressed look, for a host that recognises taps itself.
    void setPressed(bool pressed);
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    bool isHovered() const { return m_hovered; }
    // The hovered state, for a host that follows the pointer itself.
    void setHovered(bool hovered);

    // The shape in the item's coordinates.
    const QPainterPath &shape() const;
    bool contains(const QPointF &point) const override;
    // Traced by outlines (not just its rectangle).
    bool isTraced() const { return m_hitPaths.has_value(); }
    // How far a point (item coordinates) outside the shape lies from its
    // ink, when within `slop` and not in one of its holes (the counter of a
    // letter stays silent); infinity otherwise. Only traced hotspots have
    // ink to be near.
    qreal distanceToInk(const QPointF &point, qreal slop) const;

    // As a tap of the pointer.
    Q_INVOKABLE void tap() { emit tapped(); }

signals:
    void tapped();
    void shapeChanged();
    void appearanceChanged();
    void pressedChanged();
    void labelChanged();
    void hoveredChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void rebuild();

    QRectF m_pageRect;
    qreal m_pageScale = 1;
    std::optional<QList<HitPath>> m_hitPaths;
    mutable QPainterPath m_shape;
    mutable bool m_shapeBuilt = false;
    // Scene graph nodes to make again with the shape.
    bool m_nodesDirty = true;
    bool m_highlighted = false;
    bool m_showOutline = false;
    bool m_pressed = false;
    bool m_hovered = false;
    QColor m_color = QColor::fromRgba(Theme::brandPrimary());
    QColor m_focusColor = QColor::fromRgba(Theme::brandPrimary());
    QString m_label;
    bool m_pressReachesTap = false;
};
