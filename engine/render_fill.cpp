#include "engine/render_fill.h"

#include <SDL.h>

#include "engine/render_canvas.h"

namespace lv {

namespace {

// x / 255 for x up to 255 * 255, as SDL divides, without a division.
inline uint32_t div255(uint32_t x) { return (x * 0x8081u) >> 23; }

}  // namespace

void blend_fill(uint8_t* pixels, int pitch, const SDL_Rect& r, SDL_Color c) {
  // SDL premultiplies the colour, then keeps (255 - a) / 255 of each channel under it.
  const uint32_t a = c.a, inva = 255 - a;
  const uint32_t pr = div255(c.r * a), pg = div255(c.g * a), pb = div255(c.b * a);
  for (int y = r.y; y < r.y + r.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * pitch) + r.x;
    for (int x = 0; x < r.w; ++x) {
      const uint32_t d = row[x];
      const uint32_t da = div255(inva * (d >> 24)) + a, dr = div255(inva * ((d >> 16) & 255)) + pr,
                     dg = div255(inva * ((d >> 8) & 255)) + pg, db = div255(inva * (d & 255)) + pb;
      row[x] = da << 24 | dr << 16 | dg << 8 | db;
    }
  }
}

// A translucent fill drawn straight into the frame's pixels, when the canvas draws into a surface
// it can reach (queued drawing reaches them first); false: the renderer draws it.
bool Canvas::fill_in_surface(const Item& it) {
  uint8_t* px = surface_pixels();
  if (!px) return false;
  SDL_Rect part = it.rect;
  const SDL_Rect screen{0, 0, out_w_, out_h_};
  if (!SDL_IntersectRect(&part, &screen, &part)) return true;
  if (SDL_RenderIsClipEnabled(r_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(r_, &clip);
    if (!SDL_IntersectRect(&part, &clip, &part)) return true;
  }
  SDL_RenderFlush(r_);
  blend_fill(px, frame_surface_->pitch, part, it.color);
  return true;
}

}  // namespace lv
