// Rounded boxes copied from pictures made once per shape and colour (or made ahead of drawing)
// look, pixel for pixel, as the fan of triangles drawn each time did, on any ground, at any place,
// clipped or not; and the bands the canvas takes for opaque are the colour throughout.

#include <gtest/gtest.h>

#include <SDL.h>

#include <random>

#include "engine/control.h"
#include "engine/render_rounded.h"
#include "engine/render_shapes.h"

namespace {

struct Ground {
  SDL_Surface* s = nullptr;
  SDL_Renderer* r = nullptr;
  Ground(int w, int h, uint32_t seed) {
    s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::mt19937 rng(seed);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int i = 0; i < w * h; ++i) px[i] = 0xFF000000u | (rng() & 0xFFFFFF);
    r = SDL_CreateSoftwareRenderer(s);
  }
  ~Ground() {
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
  }
  long differs(const Ground& o) const {
    long n = 0;
    const auto* a = static_cast<const uint32_t*>(s->pixels);
    const auto* b = static_cast<const uint32_t*>(o.s->pixels);
    for (int i = 0; i < s->w * s->h; ++i) n += a[i] != b[i];
    return n;
  }
};

TEST(RoundedPictures, CopiesLookAsTheDrawnFanDidPixelForPixel) {
  constexpr int kW = 1080, kH = 1000;
  std::mt19937 rng(11);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int cases = 0;
  for (int k = 0; k < 120; ++k) {
    Ground drawn(kW, kH, static_cast<uint32_t>(k)), copied(kW, kH, static_cast<uint32_t>(k));
    lv::RoundedPictures pictures(copied.r);
    // Boxes small and panel-sized, near the origin and far from it, pills and square corners too.
    const int w = k % 12 == 0 ? pick(600, 1000) : pick(4, 300), h = k % 12 == 0 ? pick(600, 900) : pick(4, 200);
    const SDL_Rect box{pick(-40, kW - w / 2), pick(-40, kH - h / 2), w, h};
    const float radius = k % 10 == 0 ? static_cast<float>(std::min(w, h)) / 2 : static_cast<float>(pick(0, 48));
    const SDL_Color c{static_cast<Uint8>(pick(0, 255)), static_cast<Uint8>(pick(0, 255)), static_cast<Uint8>(pick(0, 255)),
                      static_cast<Uint8>(k % 3 == 0 ? 255 : pick(1, 254))};
    const SDL_Rect clip{box.x + pick(-20, w / 2), box.y + pick(-20, h / 2), pick(20, w + 40), pick(20, h + 40)};
    // Some made ahead of their first drawing (as a screen not shown yet has them), which then
    // makes nothing more.
    const bool ahead = k % 4 == 1;
    if (ahead) pictures.prepare(box, radius, c);
    const int made_ahead = pictures.made();
    for (int round = 0; round < 2; ++round) {  // made, then copied from what was made
      for (auto* g : {&drawn, &copied}) SDL_RenderSetClipRect(g->r, k % 2 ? &clip : nullptr);
      lv::fill_rounded_rect(drawn.r, {static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(w),
                                      static_cast<float>(h)},
                            radius, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
      pictures.draw(box, radius, c);
      SDL_RenderFlush(drawn.r);
      SDL_RenderFlush(copied.r);
      ASSERT_EQ(drawn.differs(copied), 0) << "box " << box.x << "," << box.y << " " << w << "x" << h << " radius " << radius
                                          << " alpha " << int(c.a) << " round " << round;
      if (ahead) {
        ASSERT_EQ(pictures.made(), made_ahead) << "made ahead: drawing it makes nothing";
      }
    }
    // What the canvas takes for opaque in an opaque box (nothing under it is drawn) is the colour.
    if (c.a == 255 && k % 2 == 0) {
      SDL_Rect bands[2];
      lv::opaque_bands(box, radius, bands);
      const SDL_Rect all{0, 0, kW, kH};
      const uint32_t want = 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
      for (const SDL_Rect& b : bands) {
        SDL_Rect in;
        if (!SDL_IntersectRect(&b, &all, &in)) continue;
        for (int y = in.y; y < in.y + in.h; ++y)
          for (int x = in.x; x < in.x + in.w; ++x)
            ASSERT_EQ(static_cast<const uint32_t*>(copied.s->pixels)[y * kW + x], want)
                << "box " << box.x << "," << box.y << " " << w << "x" << h << " radius " << radius << " at " << x << "," << y;
      }
    }
    ++cases;
  }
  EXPECT_EQ(cases, 120);
}

TEST(RoundedPictures, OnePictureServesEveryPlaceOfAShapeAndStaysWithinItsBudget) {
  Ground g(1080, 1920, 1);
  lv::RoundedPictures pictures(g.r);
  for (int x = 0; x < 10; ++x) pictures.draw({100 + 40 * x, 300, 300, 120}, 20, {200, 100, 50, 255});
  EXPECT_LE(pictures.made(), 3) << "a shape at whole-pixel places is made once or nearly";
  // Fading panels: a picture per opacity, let go of as frames pass once over the budget.
  for (int a = 1; a < 256; ++a) {
    pictures.draw({0, 0, 1000, 1600}, 24, {30, 30, 60, static_cast<Uint8>(a)});
    pictures.end_frame();
  }
  EXPECT_LE(pictures.bytes(), size_t{32} << 20);
}

}  // namespace
