#pragma once

#include "coursemodel.h"

#include <QColor>
#include <QPainterPath>
#include <QQuickItem>
#include <QtQmlIntegration>

#include <optional>

// A tappable hotspot over a page, placed by its host at the rectangle's
// on-screen position and size. Taps count only inside the hotspot's shape
// (its outlines, else its rectangle) and inside the rectangle; elsewhere
// they pass to what lies beneath. It tints the shape when highlighted and
// strokes a 1-pixel outline when asked, through the scene graph. Enter and
// Space act as a tap when it has the keyboard focus.
class HotspotTarget : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF pageRect READ pageRect WRITE setPageRect NOTIFY shapeChanged)
    Q_PROPERTY(qreal pageScale READ pageScale WRITE setPageScale NOTIFY shapeChanged)
    Q_PROPERTY(bool highlighted READ isHighlighted WRITE setHighlighted NOTIFY appearanceChanged)
    Q_PROPERTY(bool showOutline READ showsOutline WRITE setShowOutline NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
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
    bool isPressed() const { return m_pressed; }

    // The shape in the item's coordinates.
    const QPainterPath &shape() const { return m_shape; }
    bool contains(const QPointF &point) const override;

signals:
    void tapped();
    void shapeChanged();
    void appearanceChanged();
    void pressedChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuild();
    void setPressed(bool pressed);

    QRectF m_pageRect;
    qreal m_pageScale = 1;
    std::optional<QList<HitPath>> m_hitPaths;
    QPainterPath m_shape;
    bool m_shapeDirty = true;
    bool m_highlighted = false;
    bool m_showOutline = false;
    bool m_pressed = false;
    QColor m_color = QColor::fromRgba(0xFF177E79);
};
