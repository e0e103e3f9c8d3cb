// A text drawn from kept lines is the text drawn whole, pixel for pixel: for each style, drawn
// cold, drawn again warm, and drawn after a neighbouring text that shares some of its lines.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/text_cache.h"
#include "engine/text_raster.h"

namespace {

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// An empty answer means the two pictures are the same, otherwise the text names the first
// difference found, so a failed expectation prints it. Two null pictures count as equal, because
// an empty text may give none on either path.
std::string differs(const SDL_Surface* a, const SDL_Surface* b) {
  if (!a || !b) return a == b ? "" : "one of the two is empty";
  // Sizes are compared first since the loops below take their bounds from a alone and would read
  // past b if it were smaller.
  if (a->w != b->w || a->h != b->h)
    return std::to_string(a->w) + "x" + std::to_string(a->h) + " against " + std::to_string(b->w) + "x" + std::to_string(b->h);
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      // The pitch counts bytes and may exceed four times the width, so the row is reached through
      // a byte pointer before the cast to 32-bit pixels.
      const auto pa = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch)[x];
      const auto pb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + y * b->pitch)[x];
      if (pa != pb) return "pixel " + std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

TEST(TextLines, TextsDrawnFromKeptLinesAreTheTextsDrawnWhole) {
  lv::FontSet fonts;
  std::string err;
  ASSERT_TRUE(fonts.open(err)) << err;
  const std::string log =
      "[第1回合]\n<color=#E03685>凯特</color>发起了普攻,凯特收到了,<color=#E03685>2144</color>点伤害,攻击结束.\n"
      "安妮发起了普攻,凯特收到了,2144点伤害,安妮收到了,<color=#E03685>2680</color>点伤害,艾薇收到了,2680点伤害,"
      "莉娅收到了,2680点伤害,攻击结束.\n";
  // This text begins with the whole of the log, so when it is drawn after the log its opening
  // lines can come from the kept ones.
  const std::string more = log + "<color=#E03685>艾薇</color>发起了普攻,凯特收到了,<color=#E03685>1609</color>点伤害.\n";
  // The colour opens on one line and closes on the next: the second line's look depends on a tag
  // outside it, so its characters alone do not identify it. The double break adds an empty line.
  const std::string unclosed = "一行<color=#40FF40>跨过\n两行</color>与 mixed ASCII ✓ ★\n\n三";
  struct Case {
    const char* name;
    lv::Align align;
    bool wrap;
    lv::Overflow overflow;
    int box_h;
    float spacing;
    bool outline, shrink;
  };
  // A spacing of 0.6 makes neighbouring lines overlap, so the order and blending of their pieces
  // show in the pixels. The clipped cases have lines cut away above, and the shrunk one may be
  // drawn at another size than the 32 asked for.
  const Case cases[] = {
      {"a log, clipped at its top", lv::Align::Left, true, lv::Overflow::ClipTop, 200, 1, false, false},
      {"a log with room", lv::Align::Left, true, lv::Overflow::Visible, 0, 1, false, false},
      {"centred, outlined", lv::Align::Center, true, lv::Overflow::Visible, 0, 1, true, false},
      {"right, outlined and clipped", lv::Align::Right, true, lv::Overflow::ClipTop, 160, 1, true, false},
      {"lines closer than their letters", lv::Align::Left, true, lv::Overflow::Visible, 0, 0.6f, true, false},
      {"spaced lines", lv::Align::Center, false, lv::Overflow::Visible, 0, 1.5f, false, false},
      {"shrunk to fit", lv::Align::Left, true, lv::Overflow::Visible, 120, 1, true, true},
  };
  for (const Case& c : cases) {
    lv::TextStyle st;
    st.px = 32;
    st.align = c.align;
    st.wrap = c.wrap;
    st.box_w = 700;
    st.box_h = c.box_h;
    st.overflow = c.overflow;
    st.line_spacing = c.spacing;
    st.shrink_to_fit = c.shrink;
    st.color = {0.96f, 0.93f, 0.86f, 1};
    if (c.outline) st.outline = lv::Color{0.2f, 0.1f, 0, 1};
    // One store serves the four texts of a style. Declared inside the text loop it would start
    // empty for each of them, and lines shared between neighbouring texts would go untested.
    lv::TextLines kept;
    for (const std::string& text : {log, more, unclosed, log}) {
      st.text = text;
      // Drawn without a store, this is the reference that both passes are measured against.
      const Surface whole{lv::rasterize_text(fonts, st), SDL_FreeSurface};
      // The first pass may have to draw lines the store lacks; the second repeats the same text
      // with whatever the first left there.
      for (int pass = 0; pass < 2; ++pass) {
        const Surface lined{lv::rasterize_text(fonts, st, &kept), SDL_FreeSurface};
        EXPECT_EQ(differs(whole.get(), lined.get()), "") << c.name << ", pass " << pass << ": " << text;
      }
    }
    // If nothing had been kept, the comparisons above could pass without a kept line being used.
    EXPECT_GT(kept.bytes(), 0u) << c.name;
  }
}

}  // namespace

namespace {

// Kept texts are found by their key across versions of the game: it stays the same string.
TEST(TextLines, TheKeyOfAStyleStaysTheStringKeptTextsWereFiledUnder) {
  lv::TextStyle number;
  number.px = 56;
  number.bold = true;
  number.wrap = false;
  number.box_w = 420;
  number.box_h = 130;
  number.color = {1, 1, 1, 1};
  number.gradient = std::make_pair(lv::Color{1, 0.19607843f, 0, 1}, lv::Color{1, 0.72156864f, 0, 1});
  number.outline = lv::Color{0, 0, 0, 1};
  number.text = "-2144";
  lv::TextStyle log;
  log.px = 32;
  log.align = lv::Align::Left;
  log.box_w = 944;
  log.box_h = 446;
  log.overflow = lv::Overflow::ClipTop;
  log.line_spacing = 1.25f;
  log.color = {0.956f, 0.933f, 0.862f, 0.5f};
  log.text = "日志";
  lv::TextStyle odd;
  odd.px = 7;
  odd.align = lv::Align::Right;
  odd.box_w = -3;
  odd.shrink_to_fit = true;
  odd.line_spacing = 0.6f;
  odd.color = {0, 0, 0, 0};
  odd.text = "";
  // Reading the first key against its style: 56 is the size, b bold, 1 the alignment, u unwrapped,
  // then the box, f for not shrunk, v visible, 100 the spacing in hundredths. Colours follow as
  // hex bytes, with g before the gradient's pair and o before the outline. Channels are rounded:
  // in the second key 0.956 * 255 = 243.78 gives f4, and an alpha of 0.5 gives 80.
  const std::pair<lv::TextStyle, std::string> cases[] = {
      {number, "56b1u420x130fv100ffffffffgff3200ffffb800ffo000000ff|-2144"},
      {log, "32n0w944x446fc125f4eedc80|日志"},
      {odd, "7n2w-3x0sv6000000000|"},
  };
  for (const auto& [style, key] : cases) EXPECT_EQ(style.key(), key);
}

}  // namespace

namespace {

// A large text (a battle log that has grown an entry) goes soon after its last drawing; small
// ones stay for the next opening of their screen.
TEST(TextLines, ALargeTextNoLongerDrawnIsLetGoAndSmallOnesStay) {
  lv::FontSet fonts;
  std::string err;
  ASSERT_TRUE(fonts.open(err)) << err;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  {
    // The inner scope ends the cache's life while the renderer it was built on still exists.
    lv::TextCache texts(r, fonts);
    lv::TextStyle small;
    small.px = 32;
    small.text = "攻击结束";
    // The copy takes the small text and its style, so the larger size, the width and twelve more
    // lines are what set the two apart.
    lv::TextStyle large = small;
    large.px = 120;
    large.box_w = 1000;
    for (int i = 0; i < 12; ++i) large.text += "凯特发起了普攻,凯特收到了,2144点伤害\n";
    texts.get(small);
    texts.get(large);
    texts.end_frame(false);
    EXPECT_EQ(texts.size(), 2u);
    // Asking for the small text in each frame keeps it in use while the large one sits idle. The
    // large one may go at whichever of these twenty frames the cache chooses.
    for (int frame = 0; frame < 20; ++frame) {
      texts.get(small);
      texts.end_frame(false);
    }
    EXPECT_EQ(texts.size(), 1u) << "the large text went, the small one drawn in every frame stayed";
    // Now neither text is asked for, so the small one outlasts the same idle stretch that cost the
    // large one its place.
    for (int frame = 0; frame < 20; ++frame) texts.end_frame(false);
    EXPECT_EQ(texts.size(), 1u) << "a small text idle for a while stays";
  }
  // The software renderer draws into the target surface, so it goes first.
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

}  // namespace

namespace {

// A text's pieces are copied where they fall on nothing or are opaque: the blend gives such a
// pixel back unchanged, for every opacity and value.
TEST(TextLines, APixelOverNothingOrOpaqueComesOutAsItWas) {
  // These have zero alpha but different colour bits, so a blend that let the colour of an
  // invisible pixel through would be caught.
  const uint32_t unders[] = {0x00000000u, 0x00FFFFFFu, 0x00123456u, 0x00FF0080u};
  for (uint32_t a = 1; a < 256; ++a)
    for (uint32_t c = 0; c < 256; ++c) {
      // The three colour channels run differently, so a swapped or shared channel shows: c = 100
      // gives 0x64, 0x9B and 0xBC.
      const uint32_t px = a << 24 | c << 16 | (255 - c) << 8 | (c * 7 & 0xFF);
      for (uint32_t under : unders) {
        ASSERT_EQ(lv::over_pixel(under, px), px) << std::hex << px << " over " << under;
      }
      // Over a pixel with some alpha, a translucent one may rightly change, so the sweep of alphas
      // beneath is for opaque pixels.
      if (a != 255) continue;
      for (uint32_t ua = 0; ua < 256; ++ua) {
        ASSERT_EQ(lv::over_pixel(ua << 24 | 0x3C6E9Au, px), px) << std::hex << px << " over alpha " << ua;
      }
    }
}

}  // namespace
