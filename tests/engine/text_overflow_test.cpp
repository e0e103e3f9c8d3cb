/*
 * Draws the same closing lines with and without clipping at the top and compares the pixels. A
 * two-line and a three-line text give a box height with room for two lines, then a five-line text
 * is drawn at that height in both overflow modes. The clipped picture must be the two-line picture
 * under a blank strip. The overflow mode must also change the style's key and survive loading from
 * a scene file and cloning.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/scene.h"
#include "engine/text_raster.h"
#include "engine_fixture.h"

namespace {

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Surface raster(lv::FontSet& fonts, const lv::TextStyle& st) { return {lv::rasterize_text(fonts, st), SDL_FreeSurface}; }

const uint32_t* row(const SDL_Surface& s, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + y * s.pitch);
}

TEST(TextOverflow, ClipTopDrawsOnlyTheLastLinesThatFitAtTheBottomOfTheBox) {
  lv::FontSet fonts;
  std::string err;
  ASSERT_TRUE(fonts.open(err)) << err;
  lv::TextStyle st;
  st.px = 30;
  st.align = lv::Align::Left;
  st.box_w = 400;
  st.outline = lv::Color{0, 0, 0, 1};
  st.text = "四\n五六";
  const Surface two = raster(fonts, st);
  st.text = "三\n四\n五六";
  const Surface three = raster(fonts, st);
  ASSERT_TRUE(two && three);
  // Halfway between the two heights: pictures 80 and 120 high would give a box of 100.
  st.box_h = (two->h + three->h) / 2;  // room for two lines, not three

  st.text = "一\n二\n三\n四\n五六\n";  // a final break, as log entries end
  const Surface spilled = raster(fonts, st);
  st.overflow = lv::Overflow::ClipTop;
  const Surface clipped = raster(fonts, st);
  ASSERT_TRUE(spilled && clipped);
  EXPECT_GT(spilled->h, st.box_h) << "by default a text runs out of its box";
  ASSERT_EQ(clipped->h, st.box_h);
  ASSERT_EQ(clipped->w, two->w);
  // The rows left over lie above the text, so row y of the clipped picture answers to row y - pad
  // of the two-line one.
  const int pad = clipped->h - two->h;
  for (int y = 0; y < clipped->h; ++y) {
    if (y < pad) {
      for (int x = 0; x < clipped->w; ++x) ASSERT_EQ(row(*clipped, y)[x] >> 24, 0u) << "blank above, row " << y;
    } else {
      // Rows are compared one at a time because the surfaces may pad them differently. The equal
      // widths asserted above keep the read inside both.
      ASSERT_EQ(std::memcmp(row(*clipped, y), row(*two, y - pad), 4u * clipped->w), 0)
          << "the last two lines, drawn as they would be alone, row " << y;
    }
  }
  lv::TextStyle visible = st;
  visible.overflow = lv::Overflow::Visible;
  EXPECT_NE(st.key(), visible.key()) << "the cache tells the two pictures apart";

  // Scene files set it and copies keep it.
  lvtest::TempDir dir;
  const std::string file = dir.file("log.json", R"({"controls": [{"kind": "text", "name": "log", "slot": {"text": 0},
      "template": true, "overflow": "clip_top"}]})");
  lv::BehaviourRegistry registry;
  lv::Scene scene;
  ASSERT_TRUE(scene.load(file, registry, err)) << err;
  EXPECT_EQ(scene.text(0)->clone()->overflow, lv::Overflow::ClipTop);
}

}  // namespace
