/*
 * Draws small scenes through the host into a pixel buffer and checks single pixels, the warning
 * count and the number of text renders. A test builds controls under the root, calls draw, and
 * only then reads pixels, because the buffer is empty before the first snapshot. Controls are
 * placed from the canvas centre with y pointing up, while pixels count from the top left, so a
 * control of the root at (x, y) has its centre at pixel (540 + x, 960 - y).
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine_fixture.h"

namespace {

using lv::Control;
using lv::Kind;
using lvtest::put;

struct Canvas : ::testing::Test {
  lvtest::TempDir dir;
  std::unique_ptr<lv::Host> host = lvtest::make_host(dir);
  // Taken from host, so it must be declared after it: members are initialised in the order of
  // their declaration.
  Control& root = host->scene().root();
  std::vector<uint32_t> px;

  void draw() {
    std::string err;
    ASSERT_TRUE(host->snapshot(px, err)) << err;
  }
  // The pixel at canvas point (x, y), top-left origin, as 0xRRGGBB.
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * lv::kCanvasW + x] & 0xFFFFFF; }
  Control* block(Control& parent, float x, float y, float w, float h, lv::Color c) {
    Control* i = put(parent, Kind::Image, "block", x, y, w, h);
    i->color = c;
    return i;
  }
};

TEST_F(Canvas, ControlsAreDrawnWhereTheyAreWithOpacityScaleAndFill) {
  block(root, -300, 600, 200, 200, {1, 0, 0, 1});            // red, left top area: canvas (140..340, 260..460)
  block(root, -300, 600, 100, 100, {0, 0, 1, 1});            // blue on top of it, later sibling
  // Its centre is canvas pixel (840, 360), the point probed below.
  Control* hidden = block(root, 300, 600, 200, 200, {0, 1, 0, 1});
  hidden->group.alpha = 0;
  Control* box = put(root, Kind::Container, "box", 0, 0, 10, 10);
  box->scale = {2, 2, 1};
  block(*box, 100, 0, 50, 50, {1, 1, 1, 1});                 // white, at x 200 (740 on canvas), 100 wide
  // The bar spans canvas x 340..740. At fill 0.5 only 340..540 is drawn, so pixel 360 is yellow
  // and pixel 720 is not.
  Control* bar = block(root, 0, -600, 400, 40, {1, 1, 0, 1});  // yellow, half filled from the left
  bar->fill = 0.5f;
  Control* tmpl = block(root, 0, 300, 100, 100, {1, 0, 1, 1});
  tmpl->is_template = true;
  draw();
  EXPECT_EQ(at(150, 270), 0xFF0000u);
  EXPECT_EQ(at(240, 360), 0x0000FFu);
  EXPECT_NE(at(840, 360), 0x00FF00u) << "opacity 0 is not drawn";
  EXPECT_EQ(at(785, 960), 0xFFFFFFu);
  EXPECT_NE(at(800, 960), 0xFFFFFFu) << "the white block is 100 wide after its parent's scale";
  EXPECT_EQ(at(360, 1560), 0xFFFF00u);
  EXPECT_NE(at(720, 1560), 0xFFFF00u) << "fill crops from the left";
  EXPECT_NE(at(540, 660), 0xFF00FFu) << "templates are not drawn";
}

TEST_F(Canvas, PicturesAreFoundByNameAndMissingOnesGetAPlaceholderAndOneWarning) {
  dir.file("assets/pictures/juese/3.svg",
           R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#00ff00"/></svg>)");
  put(root, Kind::Image, "svg", -300, 0, 200, 200)->picture = "juese/3";
  put(root, Kind::Image, "missing", 0, 0, 200, 200)->picture = "juese/99";
  put(root, Kind::Image, "again", 0, -300, 200, 200)->picture = "juese/99";
  put(root, Kind::Image, "escape", 300, 0, 200, 200)->picture = "../../etc/passwd";
  // The PNG signature is right but no image data follows, so the file is found and fails only when
  // it is decoded.
  dir.file("assets/pictures/broken.png", "\x89PNG\r\n\x1a\n not really");
  put(root, Kind::Image, "broken", -300, -300, 200, 200)->picture = "broken";
  // Other code may have warned already, so the test compares the difference. The three are
  // "juese/99", the name leading out of the picture folder, and "broken"; the second control and
  // the second draw add none.
  const int before = lv::log::warning_count();
  draw();
  draw();
  EXPECT_EQ(at(240, 960), 0x00FF00u);
  auto magenta = [](uint32_t p) { return (p >> 16) > 0xC0 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) > 0xC0; };
  EXPECT_TRUE(magenta(at(500, 930))) << "placeholder";
  EXPECT_TRUE(magenta(at(800, 930))) << "an unsafe name is a missing picture";
  EXPECT_TRUE(magenta(at(200, 1230))) << "so is an unreadable file";
  EXPECT_EQ(lv::log::warning_count() - before, 3) << "one warning per name, however often it is drawn";
}

TEST_F(Canvas, ATextIsRenderedOnceAndAgainOnlyWhenItChanges) {
  Control* t = put(root, Kind::Text, "t", 0, 0, 600, 100);
  t->text = "世界时间:0年0天10时";
  // Same text, size and default looks as t, at another place, so one render serves both.
  put(root, Kind::Text, "same", 0, 200, 600, 100)->text = t->text;
  draw();
  const int first = host->text_renders();
  EXPECT_EQ(first, 1) << "two texts that look the same share one picture";
  t->pos.x = 50;
  t->scale = {1.2f, 1.2f, 1};
  draw();
  EXPECT_EQ(host->text_renders(), first) << "moving or scaling does not redraw the text";
  t->text = "世界时间:0年0天11时";
  draw();
  // Only t's new text is rendered, while the other control keeps using the first picture.
  EXPECT_EQ(host->text_renders(), first + 1);
  t->color = {1, 0, 0, 1};
  draw();
  EXPECT_EQ(host->text_renders(), first + 2);
}

}  // namespace
