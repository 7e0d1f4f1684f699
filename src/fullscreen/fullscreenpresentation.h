#pragma once

#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>

// One presentation that covers a window: the window goes fullscreen when it
// begins and returns to its earlier state when it ends, or when the
// presentation's owner goes away first. Completions come from the event
// loop and are dropped once the presentation is destroyed, so an owner may
// capture itself in them.
class FullscreenPresentation
{
public:
    FullscreenPresentation() = default;
    FullscreenPresentation(const FullscreenPresentation &) = delete;
    FullscreenPresentation &operator=(const FullscreenPresentation &) = delete;
    ~FullscreenPresentation(); // ends a running presentation

    // From begin() to the window's return after end().
    bool isRunning() const { return m_running; }
    // Between end() and the window's return.
    bool isEnding() const { return m_ending; }
    // The window of the running presentation.
    QWindow *window() const { return m_window; }

    // Switches the window to fullscreen, then calls done. False (and
    // nothing happens) while another presentation runs; one that is ending
    // gives way (its window still comes back first).
    bool begin(QWindow *window, std::function<void()> done = {});
    // Brings the window back, then marks the presentation over and calls
    // done. Does nothing unless one runs.
    void end(std::function<void()> done = {});

private:
    std::function<void()> guarded(std::function<void()> call);

    QPointer<QWindow> m_window;
    bool m_running = false;
    bool m_ending = false;
    unsigned m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
