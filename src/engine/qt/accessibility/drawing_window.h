// The engine's drawing window, out of screen readers' way.
#pragma once

class QWidget;

namespace engine {

// The engine draws a page into a window that is never shown; screen readers list every top-level window
// but pop-ups, and would find it beside the program's own as a stray frame named "Offscreen". |proxy| is
// the view's focus proxy, the widget that owns that window; the page reaches readers through its view.
void HideDrawingWindowFromScreenReaders(QWidget* proxy);

}  // namespace engine
