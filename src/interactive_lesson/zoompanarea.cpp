/*
 * Turns mouse, touch, wheel, trackpad and keyboard input into pans and zooms of a PageTransform
 * and into taps on hotspots. Mouse and touch share one gesture record, which begin() opens,
 * moveTo() advances and finish() or cancel() closes. The handlers do not move the content
 * themselves: they change the transform, whose changed signal runs applyTransform(), which writes
 * zoom and offset to the content item. Wheel and key handlers pass the transform's answer on as
 * the event's acceptance, so that an outer item can use what had no effect here. Resizes and focus
 * changes reach the transform as well.
 */
#include "interactive_lesson/zoompanarea.h"

#include "interactive_lesson/hotspotlayer.h"
#include "interactive_lesson/hotspottarget.h"
#include "interactive_lesson/pagetransform.h"
#include "interactive_lesson/pointergestures.h"

#include <QGuiApplication>
#include <QLineF>
#include <QNativeGestureEvent>
#include <QQuickWindow>
#include <QStyleHints>

#include <cmath>

namespace {

// The mouse has one pointer; touch points keep their own ids (never -1).
constexpr int mousePointerId = -1;
constexpr qreal keyZoomStep = 1.25;
constexpr qreal keyPanStep = 48;
// One wheel notch (120 eighths of a degree) zooms by this factor.
constexpr qreal wheelNotchZoom = 1.2;
// A tap this close to a letter's ink (screen pixels) counts for it.
constexpr qreal nearInkReach = 8;

// Recognises mouse events that come from a touch screen by their device; an event without a device
// counts as a real mouse.
bool fromTouch(const QMouseEvent *event)
{
    return event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

ZoomPanArea::ZoomPanArea(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
}

void ZoomPanArea::setPageTransform(PageTransform *transform)
{
    if (transform == m_transform)
        return;
    // Without this, the previous transform would go on triggering applyTransform() whenever it
    // changes.
    if (m_transform)
        disconnect(m_transform, nullptr, this, nullptr);
    m_transform = transform;
    if (m_transform) {
        // An empty size is held back; geometryChange() delivers the real one when the item gets
        // it.
        if (!size().isEmpty())
            m_transform->setViewportSize(size());
        connect(m_transform, &PageTransform::changed, this, &ZoomPanArea::applyTransform);
    }
    applyTransform();
    emit pageTransformChanged();
}

void ZoomPanArea::setContent(QQuickItem *content)
{
    if (content == m_content)
        return;
    m_content = content;
    // With the origin at the top left, a content point p shows at p * zoom + offset. At zoom 2 and
    // offset (-100, 0), the point (80, 30) shows at (60, 60). Another origin would add a shift
    // that grows with the zoom.
    if (m_content)
        m_content->setTransformOrigin(QQuickItem::TopLeft);
    applyTransform();
    emit contentChanged();
}

void ZoomPanArea::setHotspots(HotspotLayer *hotspots)
{
    if (hotspots == m_hotspots)
        return;
    m_hotspots = hotspots;
    emit hotspotsChanged();
}

void ZoomPanArea::setGestures(PointerGestures *gestures)
{
    if (gestures == m_gestures)
        return;
    m_gestures = gestures;
    emit gesturesChanged();
}

void ZoomPanArea::applyTransform()
{
    if (!m_content)
        return;
    // Without a transform the content goes back to its natural size at the item's top left corner.
    const qreal zoom = m_transform ? m_transform->zoom() : 1;
    m_content->setScale(zoom);
    m_content->setPosition(m_transform ? m_transform->offset() : QPointF());
}

void ZoomPanArea::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (!m_transform || !m_transform->setViewportSize(newGeometry.size()))
        return;
    // Fit the page after the frame that shows the new size, never during
    // layout; a still newer size by then cancels it.
    const QSizeF size = newGeometry.size();
    // The fit runs later, when the transform may be gone; the QPointer then reads null and nothing
    // happens.
    QPointer<PageTransform> transform = m_transform;
    const auto fit = [transform, size] {
        if (transform)
            transform->resetIfStill(size);
    };
    // The queued connection brings the call to this item's thread, since frameSwapped can come
    // from the render thread, and the single shot keeps later frames from fitting again. An item
    // without a window has no frame to wait for and fits on the next turn of the event loop.
    if (QQuickWindow *shown = window())
        connect(shown, &QQuickWindow::frameSwapped, this, fit, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    else
        QMetaObject::invokeMethod(this, fit, Qt::QueuedConnection);
}

HotspotTarget *ZoomPanArea::targetAt(const QPointF &at) const
{
    if (!m_hotspots)
        return nullptr;
    // The reach beside the ink is in screen pixels, whatever the zoom.
    const QPointF point = mapToItem(m_hotspots, at);
    // Maps a second point 8 pixels to the right and measures the distance in the layer's own
    // units. In a layer shown at twice its size, the 8 pixels become 4 units.
    const qreal reach = QLineF(point, mapToItem(m_hotspots, at + QPointF(nearInkReach, 0))).length();
    return m_hotspots->targetAt(point, reach);
}

void ZoomPanArea::pressTarget(HotspotTarget *target)
{
    // Releases the old target before pressing the new one, so the gesture holds at most one. Null
    // just releases; a target destroyed meanwhile reads as null through the QPointer.
    if (m_gesture.pressed == target)
        return;
    if (m_gesture.pressed)
        m_gesture.pressed->setPressed(false);
    m_gesture.pressed = target;
    if (target)
        target->setPressed(true);
}

void ZoomPanArea::begin(const QPointF &at)
{
    // The record is cleared before pressTarget() stores the new target in it.
    m_gesture = {};
    m_gesture.active = true;
    m_gesture.start = m_gesture.last = at;
    pressTarget(targetAt(at));
    // A zoomed page pans under a drag; a fitted one leaves the drag to a
    // scrolling screen around it.
    keepGrab(m_transform && m_transform->zoom() > PageTransform::minZoom);
}

void ZoomPanArea::keepGrab(bool keep)
{
    // While these flags are set, a parent that filters input, such as a Flickable, cannot take the
    // pointer over.
    setKeepMouseGrab(keep);
    setKeepTouchGrab(keep);
}

void ZoomPanArea::moveTo(const QPointF &at)
{
    if (!m_gesture.active)
        return;
    // Once set, moved stays set until the gesture ends, so a pointer that returns to its start is
    // no tap.
    if (!m_gesture.moved && QLineF(m_gesture.start, at).length() > QGuiApplication::styleHints()->startDragDistance()) {
        m_gesture.moved = true;
        pressTarget(nullptr);
    }
    // The step is measured from the last position, which is also updated below the drag distance,
    // so the page does not jump when panning starts. With a drag distance of 10 and moves to 4, 8
    // and 13, the first pan is 5, not 13.
    if (m_gesture.moved && m_transform)
        m_transform->panBy(at - m_gesture.last);
    m_gesture.last = at;
}

void ZoomPanArea::finish(const QPointF &at)
{
    if (!m_gesture.active)
        return;
    // Both values are read before the record is cleared. The tap comes last, so whatever it sets
    // off finds the gesture closed and the grab given up.
    const bool tap = !m_gesture.moved && !m_gesture.multi;
    HotspotTarget *pressed = m_gesture.pressed;
    pressTarget(nullptr);
    m_gesture = {};
    keepGrab(false);
    // A tap belongs to the target it began on, if it ends there too.
    if (tap && pressed && targetAt(at) == pressed)
        pressed->tap();
}

void ZoomPanArea::cancel()
{
    // Ends the gesture as finish() does, but without a tap.
    pressTarget(nullptr);
    m_gesture = {};
    keepGrab(false);
}

void ZoomPanArea::mousePressEvent(QMouseEvent *event)
{
    // touchEvent() reads the touch itself; handling its mouse copy too would run the gesture
    // twice.
    if (fromTouch(event)) {
        event->ignore();
        return;
    }
    if (m_gestures)
        m_gestures->pointerDown(mousePointerId);
    // A click on the page gives it the keyboard too (+, − and 0 then work),
    // unless the focus is on one of its hotspots already.
    if (QQuickItem *focused = window() ? window()->activeFocusItem() : nullptr;
        focused != this && !isAncestorOf(focused))
        forceActiveFocus(Qt::MouseFocusReason);
    begin(event->position());
    event->accept();
}

void ZoomPanArea::mouseMoveEvent(QMouseEvent *event)
{
    moveTo(event->position());
    event->accept();
}

void ZoomPanArea::mouseReleaseEvent(QMouseEvent *event)
{
    // Reported before finish(), so the PointerGestures already knows of the release when a tap
    // fires.
    if (m_gestures)
        m_gestures->pointerEnded(mousePointerId);
    finish(event->position());
    event->accept();
}

void ZoomPanArea::mouseUngrabEvent()
{
    // After a normal release the gesture is no longer active, so the pointer's end is not reported
    // a second time.
    if (m_gesture.active && m_gestures)
        m_gestures->pointerEnded(mousePointerId);
    cancel();
}

void ZoomPanArea::touchEvent(QTouchEvent *event)
{
    // The positions before this event are kept, because a pinch is worked out from old and new
    // positions together.
    const QHash<int, QPointF> before = m_touches;
    for (const QEventPoint &point : event->points()) {
        const int id = point.id();
        switch (point.state()) {
        case QEventPoint::Pressed:
            m_touches.insert(id, point.position());
            if (m_gestures)
                m_gestures->pointerDown(id);
            if (m_touches.size() == 1) {
                begin(point.position());
            } else {
                // A pinch is the page's whatever its zoom.
                m_gesture.multi = true;
                pressTarget(nullptr);
                keepGrab(true);
            }
            break;
        case QEventPoint::Updated:
            // Only stored here: movement is handled after the loop, when all points of the event
            // are up to date.
            m_touches.insert(id, point.position());
            break;
        case QEventPoint::Released:
            m_touches.remove(id);
            if (m_gestures)
                m_gestures->pointerEnded(id);
            // The gesture lasts until the last finger lifts. As multi stays set until then, a
            // finger left over from a pinch neither pans nor taps.
            if (m_touches.isEmpty())
                finish(point.position());
            break;
        default:
            break;
        }
    }

    if (m_touches.size() >= 2 && before.size() >= 2 && m_transform) {
        // Pinch: the first two points that were down before and still are.
        QList<int> ids = m_touches.keys();
        // QHash has no fixed order; sorting keeps the same two fingers in use from event to event.
        std::sort(ids.begin(), ids.end());
        QList<int> common;
        for (int id : ids) {
            if (before.contains(id))
                common.append(id);
        }
        if (common.size() >= 2) {
            const QPointF a0 = before[common[0]], b0 = before[common[1]];
            const QPointF a1 = m_touches[common[0]], b1 = m_touches[common[1]];
            const qreal span0 = QLineF(a0, b0).length();
            const qreal span1 = QLineF(a1, b1).length();
            const QPointF centre0 = (a0 + b0) / 2, centre1 = (a1 + b1) / 2;
            // Panning first brings the page under the new centre, about which the zoom then works.
            // Fingers going from x 100 and 200 to 100 and 300 move the centre from 150 to 200: pan
            // by 50, then zoom by 200 / 100 = 2.
            m_transform->panBy(centre1 - centre0);
            if (span0 > 0 && span1 > 0)
                m_transform->zoomAbout(centre1, span1 / span0);
        }
    } else if (m_touches.size() == 1 && !m_gesture.multi) {
        moveTo(m_touches.cbegin().value());
    }
    event->accept();
}

void ZoomPanArea::touchUngrabEvent()
{
    // Fingers still down get no release event any more, so their ends are reported here, before
    // the list of their ids is cleared.
    if (m_gestures) {
        for (auto it = m_touches.cbegin(); it != m_touches.cend(); ++it)
            m_gestures->pointerEnded(it.key());
    }
    m_touches.clear();
    cancel();
}

void ZoomPanArea::wheelEvent(QWheelEvent *event)
{
    if (!m_transform) {
        event->ignore();
        return;
    }
    // Only trackpads report pixels; the mouse wheel reports notches.
    const QPoint pixels = event->pixelDelta();
    const bool zoom = pixels.isNull() || (event->modifiers() & Qt::ControlModifier);
    if (zoom) {
        // Forty trackpad pixels count as one notch. The factor is a power, so equal turns in and
        // out cancel: an angle of 120 gives 1.2, one of -240 gives 1.2 to the power -2, about
        // 0.69.
        const qreal notches = pixels.isNull() ? event->angleDelta().y() / 120.0 : pixels.y() / 40.0;
        // A turn that cannot zoom (out on the fitted page, in at the
        // limit) scrolls the screen around the page instead.
        event->setAccepted(m_transform->zoomAbout(event->position(), std::pow(wheelNotchZoom, notches)));
        return;
    }
    // A pan that moves nothing (the fitted page) leaves the scroll to the
    // screen around the page.
    event->setAccepted(m_transform->panBy(pixels));
}

void ZoomPanArea::hoverMoveEvent(QHoverEvent *event)
{
    HotspotTarget *under = m_hotspots ? m_hotspots->hoverAt(mapToItem(m_hotspots, event->position())) : nullptr;
    if (under)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void ZoomPanArea::hoverLeaveEvent(QHoverEvent *)
{
    if (m_hotspots)
        m_hotspots->hoverAt(std::nullopt);
    unsetCursor();
}

bool ZoomPanArea::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture && m_transform) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        // The gesture's value is a change relative to the current size: 0.05 means a factor of
        // 1.05. Other native gestures are accepted without effect while there is a transform.
        if (gesture->gestureType() == Qt::ZoomNativeGesture)
            m_transform->zoomAbout(mapFromScene(gesture->scenePosition()), 1 + gesture->value());
        event->accept();
        return true;
    }
    return QQuickItem::event(event);
}

void ZoomPanArea::keyPressEvent(QKeyEvent *event)
{
    if (!m_transform) {
        QQuickItem::keyPressEvent(event);
        return;
    }
    // Keys zoom about the focused hotspot, which so stays where it is; about
    // the middle when the page itself has the focus.
    QPointF about(width() / 2, height() / 2);
    if (QQuickItem *focused = window() ? window()->activeFocusItem() : nullptr;
        focused && focused != this && isAncestorOf(focused))
        about = focused->mapToItem(this, QPointF(focused->width() / 2, focused->height() / 2));
    // Zoom keys and 0 count as handled whatever they achieve; an arrow key counts only when the
    // page moved, so at an edge it can serve an outer item.
    bool handled = true;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        m_transform->zoomAbout(about, keyZoomStep);
        break;
    case Qt::Key_Minus:
        m_transform->zoomAbout(about, 1 / keyZoomStep);
        break;
    case Qt::Key_0:
        m_transform->reset();
        break;
    case Qt::Key_Left:
        // The page moves against the arrow: Left shifts it 48 pixels to the right, which uncovers
        // what lies on its left.
        handled = m_transform->panBy({keyPanStep, 0});
        break;
    case Qt::Key_Right:
        handled = m_transform->panBy({-keyPanStep, 0});
        break;
    case Qt::Key_Up:
        handled = m_transform->panBy({0, keyPanStep});
        break;
    case Qt::Key_Down:
        handled = m_transform->panBy({0, -keyPanStep});
        break;
    default:
        handled = false;
    }
    event->setAccepted(handled);
    if (!handled)
        QQuickItem::keyPressEvent(event);
}

void ZoomPanArea::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange) {
        // The watch belongs to one window. Dropping it first keeps focus changes in a window the
        // item has left from moving the page.
        disconnect(m_focusWatch);
        if (value.window)
            m_focusWatch = connect(value.window, &QQuickWindow::activeFocusItemChanged, this, &ZoomPanArea::revealFocus);
    }
    QQuickItem::itemChange(change, value);
}

void ZoomPanArea::revealFocus()
{
    QQuickItem *focused = window() ? window()->activeFocusItem() : nullptr;
    // Focus outside the content, also on this item itself, leaves the page where it is.
    if (!focused || !m_content || !m_transform || !m_content->isAncestorOf(focused))
        return;
    // The rectangle is given in the content's own unscaled coordinates, so it does not depend on
    // the current zoom.
    m_transform->reveal(focused->mapRectToItem(m_content, QRectF(0, 0, focused->width(), focused->height())));
}
