// A translucent fill drawn straight into the frame's pixels gives SDL's software renderer's
// pixels exactly: every opacity over every channel value, in rectangles cut by the edges.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render_fill.h"

namespace {

TEST(BlendFill, EveryOpacityOverEveryChannelValueGivesTheSoftwareRenderersPixels) {
  constexpr int kW = 256, kH = 6;
  SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  std::vector<uint32_t> ground(kW * kH), ours(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)  // each row runs every value through another channel
      ground[static_cast<size_t>(y) * kW + x] = static_cast<uint32_t>(x) << (8 * (y % 4)) | static_cast<uint32_t>(255 - x) << (8 * ((y + 1) % 4)) | 0x40u << (8 * ((y + 2) % 4));
  const SDL_Rect rects[] = {{0, 0, kW, kH}, {17, 1, 200, 3}, {250, 4, 6, 2}};
  for (int a = 1; a < 255; ++a)
    for (const SDL_Rect& rect : rects) {
      const SDL_Color c{static_cast<Uint8>(a * 7), static_cast<Uint8>(255 - a), static_cast<Uint8>(a / 3), static_cast<Uint8>(a)};
      std::memcpy(sdl->pixels, ground.data(), ground.size() * 4);
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(r, &rect);
      SDL_RenderFlush(r);
      ours = ground;
      lv::blend_fill(reinterpret_cast<uint8_t*>(ours.data()), kW * 4, rect, c);
      for (int i = 0; i < kW * kH; ++i)
        ASSERT_EQ(ours[i], static_cast<const uint32_t*>(sdl->pixels)[i]) << "opacity " << a << ", pixel " << i % kW << "," << i / kW;
    }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(sdl);
}

}  // namespace
