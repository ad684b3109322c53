// Where a popup's window goes: the size and place its page asked for, kept on the screen.
#pragma once

#include <QRect>
#include <QSize>

#include "engine/cef_types.h"

namespace engine {

// The popup's client area from the window information; |fallbackSize| where the page gave no size, and
// the window system's choice of place where it gave none. |screen| empty: nothing to keep it on.
QRect PopupGeometry(const CefWindowInfo& info, QSize fallbackSize, const QRect& screen);

}  // namespace engine
