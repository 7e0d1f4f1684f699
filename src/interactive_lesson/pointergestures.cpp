/*
 * Keeps the set of pointers now down and, from it, a flag raised when a second pointer joins.
 */
#include "interactive_lesson/pointergestures.h"

#include <QMetaObject>

void PointerGestures::pointerDown(int pointerId)
{
    // The queued clearing may not have run yet, so a new gesture clears the flag itself.
    if (m_active.isEmpty())
        setMultiTouch(false);
    m_active.insert(pointerId);
    if (m_active.size() > 1)
        setMultiTouch(true);
}

void PointerGestures::pointerEnded(int pointerId)
{
    m_active.remove(pointerId);
    if (!m_active.isEmpty())
        return;
    // After the release has reached every handler.
    QMetaObject::invokeMethod(this, [this] {
        // Another pointer may have gone down since.
        if (m_active.isEmpty())
            setMultiTouch(false);
    }, Qt::QueuedConnection);
}

void PointerGestures::setMultiTouch(bool multiTouch)
{
    if (multiTouch == m_multiTouch)
        return;
    m_multiTouch = multiTouch;
    emit multiTouchChanged();
}
