// Whether the window system can be reached before the toolkit tries (and aborts).
#pragma once

#include <string>

// Empty when a display can be opened, or when only the toolkit itself can
// tell; otherwise a one-line reason.
std::string DisplayProblem();
