#pragma once

// The page viewer in a window of its own, on a bundle of generated media,
// for tests that drive it with real input events.

#include "catalog/coursemodel.h"

#include <QPoint>
#include <QQuickView>
#include <QTemporaryDir>

#include <memory>

class HotspotLayer;
class InteractiveLessonViewState;

// assets/pages/page.png (white, 600 × 300), large.png (white, 2400 × 1200),
// assets/pages/broken.png (not a picture),
// assets/sounds/tone.ogg and low.ogg (4 s tones), empty.ogg, corrupt.ogg
// (an Ogg page, then noise) and picture.ogg (a PNG), with the media engine
// started; every viewer window the harness makes is given this bundle.
class TestBundle
{
public:
    // An empty text when all went well.
    QString make();

private:
    QTemporaryDir m_dir;
};

class ViewerHarness
{
public:
    ~ViewerHarness() { dispose(); }

    // A new window showing the page in an InteractiveLessonView of that
    // width, in English. False (and the QML errors) on failure.
    bool show(const LessonPage &page, qreal width = 600);
    // Destroys the view (and its state and player), then the window.
    void dispose();

    QQuickView *window() const { return m_window.get(); }
    QQuickItem *view() const { return m_view; }
    InteractiveLessonViewState *state() const { return m_state; }
    HotspotLayer *layer() const { return m_layer; }
    QQuickItem *area() const { return m_area; }
    QQuickItem *child(const char *objectName) const;

    // Where a point of the page shows in the window, worked out from the
    // page transform rather than from the item tree under test.
    QPoint onScreen(QPointF pagePoint) const;
    // Clicks the page there: "sound:<id>", "nav:<page id>", "" or "several".
    QString tapResult(QPointF pagePoint);
    // Clicks the middle of an item.
    void click(QQuickItem *item);

private:
    std::unique_ptr<QQuickView> m_window;
    QQuickItem *m_view = nullptr;
    InteractiveLessonViewState *m_state = nullptr;
    HotspotLayer *m_layer = nullptr;
    QQuickItem *m_area = nullptr;
};
