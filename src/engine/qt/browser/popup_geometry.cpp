/*
 * Settles the size first, then the place, since the place's limits depend on the final size.
 */
#include "engine/qt/browser/popup_geometry.h"

#include <algorithm>

namespace engine {

QRect PopupGeometry(const CefWindowInfo& info, QSize fallbackSize, const QRect& screen) {
  const auto given = [](int value) { return value != CW_USEDEFAULT; };
  QSize size(given(info.width) && info.width > 0 ? info.width : fallbackSize.width(),
             given(info.height) && info.height > 0 ? info.height : fallbackSize.height());
  if (!screen.isEmpty()) size = size.boundedTo(screen.size());
  QRect geometry(QPoint(), size);
  if (given(info.x) && given(info.y)) {
    geometry.moveTopLeft(QPoint(info.x, info.y));
    if (!screen.isEmpty()) {
      // The size was bounded above, so the upper limit never falls below the lower, as std::clamp
      // requires. QRect's right() is left + width - 1, hence the + 1: on a 1920 wide screen at 0,
      // an 800 wide popup asked for at 1500 lands at 1120.
      geometry.moveLeft(std::clamp(geometry.left(), screen.left(), screen.right() + 1 - geometry.width()));
      geometry.moveTop(std::clamp(geometry.top(), screen.top(), screen.bottom() + 1 - geometry.height()));
    }
  } else {
    geometry.moveTopLeft(QPoint(CW_USEDEFAULT, CW_USEDEFAULT));
  }
  return geometry;
}

}  // namespace engine
