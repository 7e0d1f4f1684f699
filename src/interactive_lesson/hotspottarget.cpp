#include "interactive_lesson/hotspottarget.h"

#include "hotspot_path/hotspotpath.h"
#include "interactive_lesson/hotspotmesh.h"
#include "widgets/accessibleattached.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// A traced hotspot that sounds turns its ink this opaque in the colour;
// an untraced one, and the rectangle behind the ink, get a light tint.
constexpr qreal inkOpacity = 0.85;
constexpr qreal tintOpacity = 0.12;
constexpr qreal softTintOpacity = 0.16;
// Outlines and the focus ring: a line over a light halo, which keeps it
// visible on black ink and on white paper.
constexpr qreal lineWidth = 2;
constexpr qreal haloWidth = 6;
const QColor haloColor = QColor(255, 255, 255, 217);
// The focus ring stands this far outside the rectangle.
constexpr qreal focusGap = 3;

QSGGeometryNode *colorNode(QSGGeometry *geometry, const QColor &color)
{
    auto *node = new QSGGeometryNode;
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    auto *material = new QSGFlatColorMaterial;
    material->setColor(color);
    node->setMaterial(material);
    node->setFlag(QSGNode::OwnsMaterial);
    return node;
}

QPainterPath roundedRect(const QRectF &rect)
{
    QPainterPath path;
    const qreal radius = std::min({rect.width(), rect.height()}) / 4;
    path.addRoundedRect(rect, std::min(radius, 12.0), std::min(radius, 12.0));
    return path;
}

QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

void paintWith(QSGGeometryNode *node, const QColor &color)
{
    auto *material = static_cast<QSGFlatColorMaterial *>(node->material());
    if (material->color() != color) {
        material->setColor(color);
        node->markDirty(QSGNode::DirtyMaterial);
    }
}

// Distance from a point to a segment.
qreal distanceTo(const QPointF &point, const QPointF &from, const QPointF &to)
{
    const QPointF along = to - from;
    const qreal length2 = QPointF::dotProduct(along, along);
    const qreal t = length2 > 0 ? std::clamp(QPointF::dotProduct(point - from, along) / length2, 0.0, 1.0) : 0.0;
    return QLineF(point, from + t * along).length();
}

// Each layer is made only while it shows (the ink and tint are kept once
// made: a tapped hotspot is tapped again). Bottom to top: soft tint, ink,
// outline halo and line, focus halo and ring.
struct TargetNode : QSGNode
{
    QSGGeometryNode *softTint = nullptr;
    QSGGeometryNode *fill = nullptr;
    QSGGeometryNode *outlineHalo = nullptr;
    QSGGeometryNode *outline = nullptr;
    QSGGeometryNode *focusHalo = nullptr;
    QSGGeometryNode *focusRing = nullptr;

    void drop(QSGGeometryNode *&node)
    {
        if (!node)
            return;
        removeChildNode(node);
        delete node;
        node = nullptr;
    }
    void dropAll()
    {
        for (QSGGeometryNode **node : {&softTint, &fill, &outlineHalo, &outline, &focusHalo, &focusRing})
            drop(*node);
    }
    // Makes a layer when wanted and missing, keeps the stacking order, and
    // drops it when no longer wanted (unless kept).
    void ensure(QSGGeometryNode *&node, bool wanted, const std::function<QSGGeometry *()> &make, bool keep = false)
    {
        if (!wanted) {
            if (!keep)
                drop(node);
            return;
        }
        if (node)
            return;
        node = colorNode(make(), Qt::transparent);
        // Stack it below every layer that comes later in the order.
        QSGGeometryNode *const order[] = {softTint, fill, outlineHalo, outline, focusHalo, focusRing};
        QSGGeometryNode *below = nullptr;
        bool passed = false;
        for (QSGGeometryNode *layer : order) {
            if (layer == node) {
                passed = true;
                continue;
            }
            if (passed && layer) {
                below = layer;
                break;
            }
        }
        below ? insertChildNodeBefore(node, below) : appendChildNode(node);
    }
};

} // namespace

HotspotTarget::HotspotTarget(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
}

void HotspotTarget::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    // A button named by its label, whose press action taps it.
    AccessibleAttached::describe(this, QAccessible::Button, label);
    if (!m_pressReachesTap)
        m_pressReachesTap =
            AccessibleAttached::onPress(this, this, QMetaMethod::fromSignal(&HotspotTarget::tapped));
    emit labelChanged();
}

void HotspotTarget::setPageRect(const QRectF &rect)
{
    if (rect == m_pageRect)
        return;
    m_pageRect = rect;
    rebuild();
}

void HotspotTarget::setPageScale(qreal scale)
{
    if (scale == m_pageScale)
        return;
    m_pageScale = scale;
    rebuild();
}

void HotspotTarget::setHitPaths(std::optional<QList<HitPath>> hitPaths)
{
    m_hitPaths = std::move(hitPaths);
    rebuild();
}

void HotspotTarget::rebuild()
{
    m_shapeBuilt = false;
    m_nodesDirty = true;
    update();
    emit shapeChanged();
}

const QPainterPath &HotspotTarget::shape() const
{
    if (!m_shapeBuilt) {
        m_shape = hotspotPath(m_pageRect, m_hitPaths, m_pageScale);
        m_shapeBuilt = true;
    }
    return m_shape;
}

void HotspotTarget::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
    emit appearanceChanged();
}

void HotspotTarget::setShowOutline(bool show)
{
    if (show == m_showOutline)
        return;
    m_showOutline = show;
    update();
    emit appearanceChanged();
}

void HotspotTarget::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit appearanceChanged();
}

void HotspotTarget::setFocusColor(const QColor &color)
{
    if (color == m_focusColor)
        return;
    m_focusColor = color;
    update();
    emit appearanceChanged();
}

bool HotspotTarget::contains(const QPointF &point) const
{
    // The shape may reach beyond the rectangle; the target ends there.
    return QRectF(0, 0, width(), height()).contains(point) && shape().contains(point);
}

qreal HotspotTarget::distanceToInk(const QPointF &point, qreal slop) const
{
    constexpr qreal far = std::numeric_limits<qreal>::infinity();
    if (!isTraced() || !(slop > 0) || contains(point))
        return far;
    const QRectF bounds(0, 0, width(), height());
    if (!bounds.adjusted(-slop, -slop, slop, slop).contains(point))
        return far;
    const QPainterPath &ink = shape();
    if (!ink.boundingRect().adjusted(-slop, -slop, slop, slop).contains(point))
        return far;
    bool withinContour = false;
    qreal nearest = slop + 1;
    for (const QPolygonF &contour : ink.toSubpathPolygons()) {
        if (contour.containsPoint(point, Qt::WindingFill))
            withinContour = true;
        for (qsizetype i = 0; i < contour.size(); ++i)
            nearest = std::min(nearest, distanceTo(point, contour[i], contour[(i + 1) % contour.size()]));
    }
    // Enclosed by one of its contours yet outside the ink: a hole, such as
    // the counter of a letter, which stays silent.
    return !withinContour && nearest <= slop ? nearest : far;
}

void HotspotTarget::setPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    update();
    emit pressedChanged();
}

void HotspotTarget::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    emit hoveredChanged();
}

void HotspotTarget::mousePressEvent(QMouseEvent *event)
{
    // Delivery asks contains() first, so a press here is inside the shape.
    setPressed(true);
    event->accept();
}

void HotspotTarget::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = m_pressed && contains(event->position());
    setPressed(false);
    event->accept();
    if (inside)
        emit tapped();
}

void HotspotTarget::mouseUngrabEvent()
{
    setPressed(false);
}

void HotspotTarget::hoverEnterEvent(QHoverEvent *)
{
    setHovered(true);
}

void HotspotTarget::hoverLeaveEvent(QHoverEvent *)
{
    setHovered(false);
}

void HotspotTarget::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemActiveFocusHasChanged)
        update();
    QQuickItem::itemChange(change, value);
}

void HotspotTarget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        emit tapped();
        return;
    default:
        QQuickItem::keyPressEvent(event);
    }
}

QSGNode *HotspotTarget::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = old ? static_cast<TargetNode *>(old) : new TargetNode;
    if (m_nodesDirty) {
        root->dropAll();
        m_nodesDirty = false;
    }
    const bool lit = m_highlighted || m_pressed;
    // Asked only of a lit target: the shape is built when first needed, not
    // for every hotspot at the first frame. An empty outline list draws
    // nothing at all.
    const bool traced = lit && isTraced() && !shape().isEmpty();
    const QRectF rect(0, 0, width(), height());

    root->ensure(root->softTint, traced, [&] { return HotspotMesh::fill(roundedRect(rect)); }, true);
    if (root->softTint)
        paintWith(root->softTint, lit ? withOpacity(m_color, softTintOpacity) : QColor(Qt::transparent));
    root->ensure(root->fill, lit, [&] { return HotspotMesh::fill(shape()); }, true);
    if (root->fill)
        paintWith(root->fill, !lit ? QColor(Qt::transparent) : withOpacity(m_color, traced ? inkOpacity : tintOpacity));

    root->ensure(root->outlineHalo, m_showOutline, [&] { return HotspotMesh::stroke(shape(), haloWidth); });
    root->ensure(root->outline, m_showOutline, [&] { return HotspotMesh::stroke(shape(), lineWidth); });
    if (root->outlineHalo)
        paintWith(root->outlineHalo, haloColor);
    if (root->outline)
        paintWith(root->outline, m_color);

    const bool focused = hasActiveFocus();
    const QRectF around = rect.adjusted(-focusGap, -focusGap, focusGap, focusGap);
    root->ensure(root->focusHalo, focused, [&] { return HotspotMesh::stroke(roundedRect(around), haloWidth); });
    root->ensure(root->focusRing, focused, [&] { return HotspotMesh::stroke(roundedRect(around), lineWidth); });
    if (root->focusHalo)
        paintWith(root->focusHalo, haloColor);
    if (root->focusRing)
        paintWith(root->focusRing, m_focusColor);
    return root;
}
