// A see-through picture or text copied straight into the frame's pixels gives SDL's software
// renderer's pixels exactly: every opacity of a pixel over every channel value under it, plain
// and tinted; and on the canvas, pictures and texts at any opacity and tint, cut by the screen's
// edge and by a scroll view, come out as the renderer draws them.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render_blend.h"
#include "drawn_canvas.h"
#include "engine_fixture.h"

namespace {

using lvtest::Drawn;
using lvtest::put;

constexpr int kSide = 256;

// Pixels whose opacity runs along x and whose colour runs down y; the ground's channels shifted
// by `shift`, so over 256 grounds each picture pixel meets every value under it.
uint32_t picture_pixel(int x, int y) {
  return static_cast<uint32_t>(x) << 24 | static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(255 - y) << 8 |
         static_cast<uint32_t>((x * 7 + y * 3) & 255);
}
uint32_t ground_pixel(int x, int y, int shift) {
  const auto v = [&](int k) { return static_cast<uint32_t>((x + y * k + shift) & 255); };
  return v(3) << 24 | v(1) << 16 | v(5) << 8 | v(11);
}

// The renderer's blend and ours over `grounds` grounds; the first wrong pixel, or "".
std::string compare(lv::Tint t, int grounds) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) static_cast<uint32_t*>(pic->pixels)[y * kSide + x] = picture_pixel(x, y);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r, pic);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, t.r, t.g, t.b);
  SDL_SetTextureAlphaMod(tex, t.a);
  std::vector<uint32_t> ground(kSide * kSide), ours;
  std::string wrong;
  for (int shift = 0; shift < grounds && wrong.empty(); ++shift) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) ground[y * kSide + x] = ground_pixel(x, y, shift);
    std::memcpy(out->pixels, ground.data(), ground.size() * 4);
    SDL_RenderCopy(r, tex, nullptr, nullptr);
    SDL_RenderFlush(r);
    ours = ground;
    lv::blend_copy(static_cast<const uint8_t*>(pic->pixels), pic->pitch, reinterpret_cast<uint8_t*>(ours.data()),
                   kSide * 4, kSide, kSide, t);
    const auto* sdl = static_cast<const uint32_t*>(out->pixels);
    for (int i = 0; i < kSide * kSide && wrong.empty(); ++i)
      if (ours[i] != sdl[i])
        wrong = "pixel " + std::to_string(i % kSide) + "," + std::to_string(i / kSide) + " over ground " +
                std::to_string(shift) + ": ours " + std::to_string(ours[i]) + ", the renderer's " + std::to_string(sdl[i]);
  }
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(pic);
  SDL_FreeSurface(out);
  return wrong;
}

TEST(BlendCopy, EveryOpacityOverEveryValueGivesTheSoftwareRenderersPixels) {
  ASSERT_TRUE(lv::blend_matches({})) << "this machine's renderer blends otherwise: the canvas leaves it to the renderer";
  EXPECT_EQ(compare({}, kSide), "");
}

TEST(BlendCopy, TintedAndFadedPicturesGiveTheSoftwareRenderersPixels) {
  ASSERT_TRUE(lv::blend_matches({255, 255, 255, 128}));
  const lv::Tint tints[] = {{255, 255, 255, 0},   {255, 255, 255, 1},   {255, 255, 255, 7},   {255, 255, 255, 127},
                            {255, 255, 255, 128}, {255, 255, 255, 191}, {255, 255, 255, 254}, {254, 255, 255, 255},
                            {0, 0, 0, 255},       {200, 90, 17, 255},   {90, 200, 255, 64},   {1, 128, 254, 250}};
  for (const lv::Tint& t : tints)
    EXPECT_EQ(compare(t, 32), "") << "tint " << int{t.r} << "," << int{t.g} << "," << int{t.b} << " at " << int{t.a};
}

TEST(BlendCopy, TheCanvasDrawsFadingAndTintedPicturesAndTextsAsTheRendererDoes) {
  lvtest::TempDir dir;
  dir.file("assets/pictures/glass.svg",
           R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40"><defs><linearGradient id="g"><stop offset="0" stop-color="#ff0" stop-opacity="0.1"/><stop offset="1" stop-color="#0af" stop-opacity="0.9"/></linearGradient></defs><rect width="60" height="40" rx="12" fill="url(#g)"/><circle cx="30" cy="20" r="9" fill="#c24"/></svg>)svg");
  dir.file("assets/pictures/back.svg",
           R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#336699"/><circle cx="20" cy="20" r="12" fill="#ffcc00"/></svg>)svg");
  lv::FontSet fonts;
  std::string err;
  ASSERT_TRUE(fonts.open(err)) << err;
  lv::PictureSource pictures((dir.path / "assets/pictures").string());
  lv::Control root(lv::Kind::Container, "root");
  root.w = lv::kCanvasW;
  root.h = lv::kCanvasH;
  put(root, lv::Kind::Image, "ground", 0, 0, 1080, 1920)->picture = "back";
  lv::Control* view = put(root, lv::Kind::Container, "view", 100, -300, 500, 400);
  view->scroll = true;
  std::vector<lv::Control*> faded;
  const float opacities[] = {1, 0.97f, 0.75f, 0.5f, 0.2f, 0.01f};
  for (int i = 0; i < 6; ++i) {
    lv::Control* p = put(root, lv::Kind::Image, "card", -560.0f + 210 * i, 700.0f - 260 * i, 330, 220);  // the first past the left edge
    p->picture = "glass";
    p->color = {1, 1 - 0.15f * i, 1 - 0.1f * i, opacities[i]};
    lv::Control* t = put(*p, lv::Kind::Text, "word", 0, 0, 300, 80);
    t->text = "第" + std::to_string(i + 1) + "回合";
    t->font_size = 48;
    lv::Control* clipped = put(*view, lv::Kind::Image, "clipped", -250.0f + 100 * i, 180.0f - 60 * i, 200, 140);
    clipped->picture = "glass";
    clipped->group.alpha = opacities[5 - i];
    faded.push_back(p);
  }
  Drawn ours(fonts, pictures, false), sdl(fonts, pictures, true);
  for (int step = 0; step < 3; ++step) {
    const std::vector<uint32_t> want = sdl.draw(root), got = ours.draw(root);
    size_t wrong = 0;
    for (size_t i = 0; i < want.size(); ++i) wrong += got[i] != want[i];
    EXPECT_EQ(wrong, 0u) << "step " << step;
    for (lv::Control* p : faded) p->color.a *= 0.6f;  // the next frame repaints them fainter
  }
}

}  // namespace
