// Which drawn texts the cache lets go: a large text its control no longer shows (a log's older
// version) goes a few frames after its last drawing, unless something else still shows it; a
// small one (a card's name, shown again when a list scrolls back) stays.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/text_cache.h"
#include "engine/text_fonts.h"

namespace {

struct Drawn {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Drawn() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

lv::TextStyle style(const std::string& text) {
  lv::TextStyle st;
  st.text = text;
  st.px = 32;
  st.box_w = 660;
  st.align = lv::Align::Left;
  st.color = {1, 1, 1, 1};
  return st;
}

// A log of n entries: a line each, past the size at which a replaced text goes early and (up to
// eight) below the size of a page, which goes soon in any case.
std::string log_of(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "第" + std::to_string(i) + "回合 凯特发起了普攻,安妮收到了2144点伤害,攻击结束.\n";
  return s;
}

TEST(TextCache, ALargeTextItsControlNoLongerShowsGoesSoonASmallOneStays) {
  lv::FontSet fonts;
  std::string err;
  ASSERT_TRUE(fonts.open(err)) << err;
  Drawn d;
  ASSERT_NE(d.renderer, nullptr) << SDL_GetError();
  lv::TextCache texts(d.renderer, fonts);
  constexpr uint64_t kLog = 1, kCopy = 2, kName = 3;
  auto frames = [&](int n, int entries, const std::string& name) {
    for (int f = 0; f < n; ++f) {
      texts.get(style(log_of(entries)), nullptr, kLog);
      texts.get(style(log_of(3)), nullptr, kCopy);  // another control showing the log as it was
      texts.get(style(name), nullptr, kName);
      texts.end_frame(false);
    }
  };
  frames(20, 3, "凯特");
  for (int entries = 4; entries <= 8; ++entries) frames(20, entries, entries % 2 ? "安妮" : "艾薇");
  const int drawn = texts.renders();
  // Shown again: what another control still shows and the small names are there; the log's
  // older versions were let go and are drawn again.
  texts.get(style(log_of(3)), nullptr, 9);
  texts.get(style("凯特"), nullptr, 9);
  texts.get(style("安妮"), nullptr, 9);
  EXPECT_EQ(texts.renders(), drawn);
  for (int entries = 4; entries <= 7; ++entries) texts.get(style(log_of(entries)), nullptr, 9);
  EXPECT_EQ(texts.renders(), drawn + 4);
  // Held: the current log, the copy, the names, and the four drawn just now.
  EXPECT_EQ(texts.size(), 2u + 3u + 4u);
}

}  // namespace
