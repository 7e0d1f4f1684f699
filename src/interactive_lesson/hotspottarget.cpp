#include "hotspottarget.h"

#include "hotspotpath.h"

#include <QSGFlatColorMaterial>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QSGGeometryNode>

#include <QtGui/private/qtriangulator_p.h>

namespace {

// Tint while highlighted or pressed, outline when shown: the fill and
// stroke opacities of the theme's primary colour.
constexpr qreal tintOpacity = 0.12;
constexpr qreal outlineOpacity = 0.55;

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

QSGGeometry *fillGeometry(const QPainterPath &shape)
{
    // The triangulator cannot take a path that was never drawn into.
    if (shape.isEmpty())
        return new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
    const QTriangleSet triangles = qTriangulate(shape);
    const int vertexCount = int(triangles.vertices.size() / 2);
    const bool wide = triangles.indices.type() == QVertexIndexVector::UnsignedInt;
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), vertexCount,
                                     triangles.indices.size(),
                                     wide ? QSGGeometry::UnsignedIntType : QSGGeometry::UnsignedShortType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    QSGGeometry::Point2D *points = geometry->vertexDataAsPoint2D();
    for (int i = 0; i < vertexCount; ++i)
        points[i].set(float(triangles.vertices[2 * i]), float(triangles.vertices[2 * i + 1]));
    std::memcpy(geometry->indexData(), triangles.indices.data(),
                size_t(triangles.indices.size()) * (wide ? sizeof(quint32) : sizeof(quint16)));
    return geometry;
}

QSGGeometry *outlineGeometry(const QPainterPath &shape, float lineWidth)
{
    const QList<QPolygonF> contours = shape.toSubpathPolygons();
    int segments = 0;
    for (const QPolygonF &contour : contours)
        segments += int(contour.size());
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), segments * 2);
    geometry->setDrawingMode(QSGGeometry::DrawLines);
    geometry->setLineWidth(lineWidth);
    QSGGeometry::Point2D *points = geometry->vertexDataAsPoint2D();
    int at = 0;
    for (const QPolygonF &contour : contours) {
        for (qsizetype i = 0; i < contour.size(); ++i) {
            // Each contour closes on itself.
            const QPointF &from = contour[i];
            const QPointF &to = contour[(i + 1) % contour.size()];
            points[at++].set(float(from.x()), float(from.y()));
            points[at++].set(float(to.x()), float(to.y()));
        }
    }
    return geometry;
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

// The tint, the outline and the focus ring, each made only while it shows
// (the tint is kept once made: a tapped hotspot is tapped again).
struct TargetNode : QSGNode
{
    QSGGeometryNode *fill = nullptr;
    QSGGeometryNode *outline = nullptr;
    QSGGeometryNode *focusRing = nullptr;

    void drop(QSGGeometryNode *&node)
    {
        if (!node)
            return;
        removeChildNode(node);
        delete node;
        node = nullptr;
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

QQuickAccessibleAttached *HotspotTarget::accessible()
{
    auto *attached = qobject_cast<QQuickAccessibleAttached *>(
        qmlAttachedPropertiesObject<QQuickAccessibleAttached>(this, true));
    if (attached && attached->role() != QAccessible::Button) {
        attached->setRole(QAccessible::Button);
        connect(attached, &QQuickAccessibleAttached::pressAction, this, &HotspotTarget::tap);
    }
    return attached;
}

void HotspotTarget::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    if (QQuickAccessibleAttached *attached = accessible())
        attached->setName(label);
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
        root->drop(root->fill);
        root->drop(root->outline);
        root->drop(root->focusRing);
        m_nodesDirty = false;
    }
    const bool tinted = m_highlighted || m_pressed;
    if (tinted && !root->fill) {
        root->fill = colorNode(fillGeometry(shape()), Qt::transparent);
        root->prependChildNode(root->fill);
    }
    if (root->fill)
        paintWith(root->fill, tinted ? withOpacity(m_color, tintOpacity) : QColor(Qt::transparent));

    if (!m_showOutline) {
        root->drop(root->outline);
    } else if (!root->outline) {
        root->outline = colorNode(outlineGeometry(shape(), 1), Qt::transparent);
        root->fill ? root->insertChildNodeAfter(root->outline, root->fill) : root->prependChildNode(root->outline);
    }
    if (root->outline)
        paintWith(root->outline, withOpacity(m_color, outlineOpacity));

    if (!hasActiveFocus()) {
        root->drop(root->focusRing);
    } else if (!root->focusRing) {
        root->focusRing = colorNode(outlineGeometry(shape(), 2), Qt::transparent);
        root->appendChildNode(root->focusRing);
    }
    if (root->focusRing)
        paintWith(root->focusRing, m_focusColor);
    return root;
}
