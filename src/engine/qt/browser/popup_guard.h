// Chromium's popup blocker, for frames of another origin than the page's own: such a frame opens a window
// only while a click or key of the person's in that frame is fresh. The engine tells whether a popup came
// with a gesture but not from which frame, so the rule runs in the frames themselves.
#pragma once

#include <QWebEnginePage>

namespace engine {

// Gives every frame |page| loads the guard, run before the frame's own scripts; it acts only in a frame
// whose origin is not the top page's.
void GuardPopups(QWebEnginePage& page);

}  // namespace engine
