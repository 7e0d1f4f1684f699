#pragma once

#include "interactive_lesson/hotspotlayer.h"
#include "interactive_lesson/hotspottarget.h"
#include "interactive_lesson/pagetransform.h"
#include "interactive_lesson/pointergestures.h"
#include <QElapsedTimer>
#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>


// The zoom-and-pan container of a page viewport. Its content item is
// scaled and moved by a PageTransform; it reads every pointer itself:
// - a press that is released without moving further than the platform's
//   drag distance is a tap, given to the topmost hotspot at that point
//   (points are mapped back through the transform);
// - a longer move pans a zoomed page (on a fitted page a scrolling screen
//   around it may take the drag), two or more touch points pinch (zoom
//   about their centre and pan with it);
// - the mouse wheel zooms about the pointer, a trackpad scroll pans and a
//   trackpad pinch zooms;
// - with the focus inside: + and - zoom, 0 fits the page, arrows pan;
// - the hotspot under a resting pointer is hovered (its tooltip shows) and
//   the pointer becomes a hand.
// Every pointer down and up is also reported to the PointerGestures, which
// suppresses the taps of a gesture that ever held two pointers.
class ZoomPanArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PageTransform *pageTransform READ pageTransform WRITE setPageTransform NOTIFY pageTransformChanged)
    Q_PROPERTY(QQuickItem *content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(HotspotLayer *hotspots READ hotspots WRITE setHotspots NOTIFY hotspotsChanged)
    Q_PROPERTY(PointerGestures *gestures READ gestures WRITE setGestures NOTIFY gesturesChanged)
public:
    explicit ZoomPanArea(QQuickItem *parent = nullptr);

    PageTransform *pageTransform() const { return m_transform; }
    void setPageTransform(PageTransform *transform);
    QQuickItem *content() const { return m_content; }
    void setContent(QQuickItem *content);
    HotspotLayer *hotspots() const { return m_hotspots; }
    void setHotspots(HotspotLayer *hotspots);
    PointerGestures *gestures() const { return m_gestures; }
    void setGestures(PointerGestures *gestures);

signals:
    void pageTransformChanged();
    void contentChanged();
    void hotspotsChanged();
    void gesturesChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void wheelEvent(QWheelEvent *event) override;
    void hoverEnterEvent(QHoverEvent *event) override { hoverMoveEvent(event); }
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // One gesture from its first press to its last release.
    struct Gesture {
        bool active = false;
        bool moved = false;  // went past the drag distance: not a tap
        bool multi = false;  // held two points at once: not a tap
        QPointF start;
        QPointF last;
        QPointer<HotspotTarget> pressed;
    };

    void applyTransform();
    void begin(const QPointF &at);
    void moveTo(const QPointF &at);
    void finish(const QPointF &at);
    void cancel();
    void keepGrab(bool keep);
    void pressTarget(HotspotTarget *target);
    HotspotTarget *targetAt(const QPointF &at) const;
    void revealFocus();

    QPointer<PageTransform> m_transform;
    QPointer<QQuickItem> m_content;
    QPointer<HotspotLayer> m_hotspots;
    QPointer<PointerGestures> m_gestures;
    QMetaObject::Connection m_focusWatch;
    Gesture m_gesture;
    // Touch points down, by id, at their last position.
    QHash<int, QPointF> m_touches;
};
