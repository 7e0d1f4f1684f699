#pragma once

#include <QObject>
#include <QSet>

// Tells taps of a gesture that ever held two or more pointers at once (a
// pinch) from plain taps. The flag is cleared only after the last pointer's
// release has been dispatched, so a tap recognised on that very release is
// still suppressed.
class PointerGestures : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool multiTouch READ isMultiTouch NOTIFY multiTouchChanged)
public:
    using QObject::QObject;

    Q_INVOKABLE void pointerDown(int pointerId);
    // Release or cancel.
    Q_INVOKABLE void pointerEnded(int pointerId);
    bool isMultiTouch() const { return m_multiTouch; }

signals:
    void multiTouchChanged();

private:
    void setMultiTouch(bool multiTouch);

    QSet<int> m_active;
    bool m_multiTouch = false;
};
