// The pictures held stay within their budget, and what makes way is what is least likely to be
// drawn again soon: a portrait pulsing at a hit, drawn at every size of the pulse, is still held
// at the next hit while large pictures in use fill the budget; left alone long enough, it goes.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render_pictures.h"
#include "engine_fixture.h"

namespace {

const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40"><rect width="40" height="40" fill="#336699"/><circle cx="20" cy="20" r="12" fill="#ffcc00"/></svg>)";

struct PictureBudget : ::testing::Test {
  lvtest::TempDir dir;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  void SetUp() override {
    dir.file("pictures/back.svg", kSvg);
    dir.file("pictures/face.svg", kSvg);
    target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
};

TEST_F(PictureBudget, APulsingPortraitIsStillHeldAtTheNextHitWhileLargePicturesFillTheBudget) {
  lv::PictureSource source(dir / "pictures");
  lv::PictureCache cache(renderer, source);
  // Backdrops drawn in every frame, 8 MB each: 33 MB, over the budget by themselves; and between
  // hits, a small picture new in each frame (a number, an icon), drawn after the pulse.
  int fresh = 0;
  auto frame = [&](int pulse_px) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(cache.ready(cache.at("back", 1080, 1920 + i)));
    if (pulse_px > 0) {
      ASSERT_TRUE(cache.ready(cache.at("face", pulse_px, pulse_px)));
    } else {
      ASSERT_TRUE(cache.ready(cache.at("face", 8 + fresh % 50, 8 + fresh / 50)));
      ++fresh;
    }
    cache.end_frame();
  };
  auto pulse = [&] {
    for (int px = 230; px >= 190; px -= 2) frame(px);  // 21 sizes, 3.7 MB
  };
  auto loads_of_a_pulse = [&] {
    const int before = cache.loaded();
    pulse();
    return cache.loaded() - before;
  };
  frame(0);
  EXPECT_EQ(loads_of_a_pulse(), 21);
  for (int i = 0; i < 120; ++i) frame(0);  // two seconds to the next hit
  EXPECT_EQ(loads_of_a_pulse(), 0) << "every size of the pulse was still held";
  for (int i = 0; i < 900; ++i) frame(0);  // fifteen seconds without a hit
  EXPECT_EQ(loads_of_a_pulse(), 21) << "a pulse not drawn for long made way";
}

}  // namespace
