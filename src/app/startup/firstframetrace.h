#pragma once

class QQuickWindow;

// For measuring start-up from outside: when TARVELA_TRACE_FIRST_FRAME is
// set, writes one line to stderr once the window has shown its first frame
// with the home screen (its "ready" property true):
//   tarvela-first-frame monotonic_ns=<steady clock> rss_kb=<resident memory>
namespace FirstFrameTrace {
void watch(QQuickWindow *window);
} // namespace FirstFrameTrace
