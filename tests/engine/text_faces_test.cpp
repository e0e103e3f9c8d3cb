// The faces are opened a few times and each opening is set to the size, weight and outline a
// text asks for: a text comes out the same, pixel for pixel, as from a face opened at its size,
// whatever was drawn before it.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text_raster.h"

namespace {

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// Empty when the two pictures are the same size and pixels; else where they first differ.
std::string differs(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b) return a == b ? "" : "one of the two is empty";
  const Surface ca{SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface};
  const Surface cb{SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface};
  if (ca->w != cb->w || ca->h != cb->h)
    return std::to_string(ca->w) + "x" + std::to_string(ca->h) + " against " + std::to_string(cb->w) + "x" +
           std::to_string(cb->h);
  for (int y = 0; y < ca->h; ++y)
    for (int x = 0; x < ca->w; ++x) {
      const auto pa = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(ca->pixels) + y * ca->pitch)[x];
      const auto pb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(cb->pixels) + y * cb->pitch)[x];
      if (pa != pb) return "pixel " + std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

struct Setting {
  int px;
  bool bold;
  int outline;
};
// Sizes in the order a battle asks for them, each again after others: a log, numbers and their
// outlines, a banner, small and large.
const Setting kSettings[] = {{32, false, 0}, {56, true, 0}, {56, true, 3}, {60, true, 4}, {30, true, 2},
                             {32, false, 0}, {8, false, 0},  {48, true, 3}, {56, true, 3}, {120, false, 7},
                             {30, false, 0}, {60, true, 0},  {56, true, 0}, {32, true, 0}, {30, true, 2}};
const char kText[] = "战斗胜利！暴击 -2144 Lv.30 金币×30 AVWa";

TEST(TextFaces, AFontSetToASizeDrawsWhatAFaceOpenedAtThatSizeDraws) {
  lv::FontSet fonts;
  std::string err;
  ASSERT_TRUE(fonts.open(err)) << err;
  const SDL_Color white{255, 255, 255, 255};
  for (int round = 0; round < 2; ++round)  // the first while the spare openings are being made
    for (const Setting& s : kSettings) {
      TTF_Font* own = TTF_OpenFontIndex(fonts.main_path().c_str(), s.px, 0);
      ASSERT_NE(own, nullptr);
      if (s.bold) TTF_SetFontStyle(own, TTF_STYLE_BOLD);
      if (s.outline > 0) TTF_SetFontOutline(own, s.outline);
      TTF_SetFontHinting(own, TTF_HINTING_LIGHT);
      TTF_Font* set = fonts.font(lv::Face::Main, s.px, s.bold, s.outline);
      ASSERT_NE(set, nullptr);
      EXPECT_EQ(TTF_FontAscent(set), TTF_FontAscent(own));
      EXPECT_EQ(TTF_FontLineSkip(set), TTF_FontLineSkip(own));
      int w_set = 0, w_own = 0, h = 0;
      TTF_SizeUTF8(set, kText, &w_set, &h);
      TTF_SizeUTF8(own, kText, &w_own, &h);
      EXPECT_EQ(w_set, w_own);
      const Surface a{TTF_RenderUTF8_Blended(set, kText, white), SDL_FreeSurface};
      const Surface b{TTF_RenderUTF8_Blended(own, kText, white), SDL_FreeSurface};
      EXPECT_EQ(differs(a.get(), b.get()), "") << "round " << round << ", " << s.px << " px, bold " << s.bold
                                               << ", outline " << s.outline;
      TTF_CloseFont(own);
    }
}

TEST(TextFaces, ATextComesOutTheSameWhateverWasDrawnBeforeIt) {
  std::vector<lv::TextStyle> styles;
  for (const Setting& s : kSettings) {
    lv::TextStyle st;
    st.px = s.px;
    st.bold = s.bold;
    st.box_w = 600;
    st.text = "<color=#E03685>凯特</color>发起了普攻 ✪★ 2144\n攻击结束";
    st.color = {0.96f, 0.93f, 0.86f, 1};
    if (s.outline > 0) st.outline = lv::Color{0.2f, 0.1f, 0, 1};
    if (s.bold) st.gradient = std::make_pair(lv::Color{1, 0.2f, 0, 1}, lv::Color{1, 0.72f, 0, 1});
    styles.push_back(st);
  }
  // Each drawn first by fonts that drew nothing before.
  std::vector<Surface> alone;
  for (const lv::TextStyle& st : styles) {
    lv::FontSet fresh;
    std::string err;
    ASSERT_TRUE(fresh.open(err)) << err;
    alone.emplace_back(lv::rasterize_text(fresh, st), SDL_FreeSurface);
    ASSERT_NE(alone.back(), nullptr);
  }
  lv::FontSet fonts;
  std::string err;
  ASSERT_TRUE(fonts.open(err)) << err;
  for (int round = 0; round < 3; ++round)
    for (size_t k = 0; k < styles.size(); ++k) {
      const size_t i = round == 1 ? styles.size() - 1 - k : k;
      const Surface s{lv::rasterize_text(fonts, styles[i]), SDL_FreeSurface};
      EXPECT_EQ(differs(s.get(), alone[i].get()), "") << "round " << round << ", style " << i;
    }
}

}  // namespace
