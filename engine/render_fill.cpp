#include "engine/render_fill.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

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

// `part` cut to the screen and the renderer's clip; false when nothing is left.
bool Canvas::in_clip(SDL_Rect& part) const {
  const SDL_Rect screen{0, 0, out_w_, out_h_};
  if (!SDL_IntersectRect(&part, &screen, &part)) return false;
  if (!SDL_RenderIsClipEnabled(r_)) return true;
  SDL_Rect clip;
  SDL_RenderGetClipRect(r_, &clip);
  return SDL_IntersectRect(&part, &clip, &part);
}

// A translucent fill drawn straight into the frame's pixels, when the canvas draws into a surface
// it can reach (queued drawing reaches them first); false: the renderer draws it.
bool Canvas::fill_in_surface(const Item& it) {
  uint8_t* px = surface_pixels();
  if (!px) return false;
  SDL_Rect part = it.rect;
  if (!in_clip(part)) return true;
  SDL_RenderFlush(r_);
  blend_fill(px, frame_surface_->pitch, part, it.color);
  return true;
}

// A picture or text copied straight into the frame's pixels where the texture's pixels can be
// read: an opaque one (or the opaque band of one) untinted, row by row as the renderer copies it;
// a see-through one where our blend gives the renderer's pixels here. False: the renderer draws it.
bool Canvas::copy_in_surface(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst, Tint tint, bool opaque) {
  uint8_t* px = surface_pixels();
  if (!px || (opaque ? !tint.plain() : !blend_matches(tint))) return false;
  Uint32 format = 0;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(t, &format, nullptr, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888) return false;
  SDL_Rect part{dst.x, dst.y, std::min(src.w, tw - src.x), std::min(src.h, th - src.y)};
  if (!in_clip(part)) return true;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
  SDL_RenderFlush(r_);
  const auto* from = static_cast<const uint8_t*>(pixels) + static_cast<size_t>(src.y + part.y - dst.y) * pitch +
                     static_cast<size_t>(src.x + part.x - dst.x) * 4;
  const int fp = frame_surface_->pitch;
  uint8_t* to = px + static_cast<size_t>(part.y) * fp + static_cast<size_t>(part.x) * 4;
  if (opaque) {  // what the renderer does unblended and untinted: the rows copied
    for (int y = 0; y < part.h; ++y)
      std::memcpy(to + static_cast<size_t>(y) * fp, from + static_cast<size_t>(y) * pitch, static_cast<size_t>(part.w) * 4);
  } else {
    blend_copy(from, pitch, to, fp, part.w, part.h, tint);
  }
  SDL_UnlockTexture(t);
  return true;
}

}  // namespace lv
