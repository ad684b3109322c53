// A popup takes the size and place its page asked for, on the screen, whatever the page asked.
#include <gtest/gtest.h>

#include "engine/qt/browser/popup_geometry.h"

namespace {

// Runs a table of popup requests through engine::PopupGeometry and compares each answer with the
// expected rectangle. Asked builds the request, the opener's size is the same throughout and fills
// in for a width or height that is unset, zero or negative, and each case brings its own screen
// area.
CefWindowInfo Asked(int x, int y, int width, int height) {
  CefWindowInfo info;
  info.SetAsPopup(nullptr);
  info.x = x;
  info.y = y;
  info.width = width;
  info.height = height;
  return info;
}

// Marks a coordinate or size the page left out. One missing coordinate discards the other: (100,
// kUnset) expects kUnset for both.
constexpr int kUnset = CW_USEDEFAULT;

TEST(PopupGeometry, TheWindowIsWhereThePageAskedWithinTheScreen) {
  const QRect screen(0, 0, 1280, 1024);
  const QSize opener(1000, 800);
  struct Case {
    const char* name;
    CefWindowInfo info;
    // The screen need not start at zero: from -1280 and 1280 wide it ends at 0, so a 600 wide
    // popup asked at -100 moves to -600. An empty rectangle stands for no known screen, and
    // nothing is moved.
    QRect screen, expected;
  } cases[] = {
      {"as asked", Asked(100, 80, 600, 400), screen, QRect(100, 80, 600, 400)},
      {"no size: the opener's", Asked(10, 20, kUnset, kUnset), screen, QRect(10, 20, 1000, 800)},
      {"a zero or negative size: the opener's", Asked(0, 0, 0, -5), screen, QRect(0, 0, 1000, 800)},
      {"larger than the screen", Asked(0, 0, 5000, 3000), screen, QRect(0, 0, 1280, 1024)},
      {"off the right and bottom", Asked(1200, 1000, 600, 400), screen, QRect(680, 624, 600, 400)},
      {"off the left and top", Asked(-4000, -30, 600, 400), screen, QRect(0, 0, 600, 400)},
      {"a second screen's area", Asked(-100, 10, 600, 400), QRect(-1280, 0, 1280, 1024), QRect(-600, 10, 600, 400)},
      {"no place: the window system's", Asked(kUnset, kUnset, 600, 400), screen,
       QRect(QPoint(kUnset, kUnset), QSize(600, 400))},
      {"half a place: the window system's", Asked(100, kUnset, 600, 400), screen,
       QRect(QPoint(kUnset, kUnset), QSize(600, 400))},
      {"no screen known: as asked", Asked(-50, 5000, 600, 400), QRect(), QRect(-50, 5000, 600, 400)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::PopupGeometry(c.info, opener, c.screen), c.expected);
  }
}

}  // namespace
