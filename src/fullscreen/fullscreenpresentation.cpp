/*
 * Tracks one fullscreen presentation through enter and exit requests that complete later:
 * m_running and m_ending hold its phase, and m_generation shows a late completion whether a newer
 * begin() has taken over.
 */
#include "fullscreen/fullscreenpresentation.h"

#include "fullscreen/windowfullscreen.h"

FullscreenPresentation::~FullscreenPresentation()
{
    *m_alive = false;
    if (m_running && !m_ending)
        exitLessonFullscreen(m_window);
}

bool FullscreenPresentation::begin(QWindow *window, std::function<void()> done)
{
    if (m_running && !m_ending)
        return false;
    ++m_generation;
    m_running = true;
    m_ending = false;
    m_window = window;
    enterLessonFullscreen(window, guarded(std::move(done)));
    return true;
}

void FullscreenPresentation::end(std::function<void()> done)
{
    if (!m_running || m_ending)
        return;
    m_ending = true;
    exitLessonFullscreen(m_window, guarded([this, generation = m_generation, done = std::move(done)] {
        // If begin() ran during the exit, m_generation went from, say, 1 to 2, and the new
        // presentation's state must stay; done is still called.
        if (generation == m_generation) {
            m_running = false;
            m_ending = false;
            m_window = nullptr;
        }
        if (done)
            done();
    }));
}

std::function<void()> FullscreenPresentation::guarded(std::function<void()> call)
{
    // A strong pointer here would keep m_alive from ever expiring while the call is pending.
    return [alive = std::weak_ptr<bool>(m_alive), call = std::move(call)] {
        if (!alive.expired() && call)
            call();
    };
}
