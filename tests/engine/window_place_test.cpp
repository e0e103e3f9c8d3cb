// Where the window opens: the saved place only while the player can reach its title bar and see
// a good part of it, else centred within the display.

#include <gtest/gtest.h>

#include "engine/window_place.h"

namespace {

using lv::Rect;

bool within(const Rect& r, const Rect& d) {
  return r.x >= d.x && r.y - lv::kTitleBar >= d.y && r.x + r.w <= d.x + d.w && r.y + r.h <= d.y + d.h;
}

TEST(WindowPlace, TheSavedPlaceIsKeptOnlyWhileItsTitleBarAndAQuarterAreOnADisplay) {
  const std::vector<Rect> two{{0, 0, 1920, 1040}, {1920, 0, 1366, 728}};
  struct Case {
    const char* what;
    Rect saved;
    bool kept;
  } cases[] = {
      {"whole on the first display", {100, 100, 540, 960}, true},
      {"whole on the second display", {2000, 40, 400, 600}, true},
      {"only a 10x10 corner on a display", {1910, 1030, 540, 960}, false},
      {"title bar above the top", {100, 10, 540, 960}, false},
      {"left half off the display", {-270, 100, 540, 960}, true},
      {"most of it below the bottom", {100, 900, 540, 960}, false},
      {"on no display at all", {5000, 5000, 540, 960}, false},
  };
  for (const Case& c : cases) {
    const lv::WindowPlace p{.valid = true, .x = c.saved.x, .y = c.saved.y, .w = c.saved.w, .h = c.saved.h};
    const Rect r = lv::place_window(p, two, 540, 960);
    if (c.kept) {
      EXPECT_TRUE(r.x == c.saved.x && r.y == c.saved.y && r.w == c.saved.w && r.h == c.saved.h) << c.what;
    } else {
      EXPECT_TRUE(within(r, two[0])) << c.what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
  }
}

TEST(WindowPlace, TheDefaultWindowFitsASmallDisplay) {
  const Rect small{0, 0, 1366, 728};  // a 768-pixel display less its panel
  const Rect r = lv::place_window({}, {small}, 540, 960);
  EXPECT_TRUE(within(r, small)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  EXPECT_NEAR(static_cast<double>(r.w) / r.h, 540.0 / 960, 0.01) << "shrunk, not squashed";
}

}  // namespace
