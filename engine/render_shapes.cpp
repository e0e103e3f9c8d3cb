/*
 * Turns a rounded box into one triangle fan and hands it to SDL in a single call. The fan builder
 * only fills the caller's vectors, so RoundedPictures counts cover from the same triangles that
 * are drawn here directly. The placeholder goes through the same fill with radius 0, then adds its
 * cross.
 */
#include "engine/render_shapes.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/control.h"

namespace lv {

namespace {
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

// Does not limit `radius`: callers cut it to half the box first, or the corner centres would cross
// over.
void rounded_fan(const SDL_FRect& rect, float radius, SDL_Color col, std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
  v.clear();
  idx.clear();
  // A fan around the centre through the four quarter circles.
  const int steps = std::clamp(static_cast<int>(radius / 2), 4, 16);
  const float cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
  const float corners[4][2] = {{rect.x + rect.w - radius, rect.y + radius},
                               {rect.x + radius, rect.y + radius},
                               {rect.x + radius, rect.y + rect.h - radius},
                               {rect.x + rect.w - radius, rect.y + rect.h - radius}};
  // The centre must stay vertex 0: the indices below and RoundedPictures::shape both count on it.
  v.push_back({{cx, cy}, col, {0, 0}});
  for (int q = 0; q < 4; ++q) {
    for (int i = 0; i <= steps; ++i) {
      // Angles run on from corner to corner, so joining neighbouring ring points also makes the
      // straight edges. Radius 20 gives 10 steps, 44 ring points and 44 triangles.
      const float a = static_cast<float>(M_PI) / 2 * (q + static_cast<float>(i) / steps);
      v.push_back({{corners[q][0] + radius * std::cos(a), corners[q][1] - radius * std::sin(a)}, col, {0, 0}});
    }
  }
  const int ring = static_cast<int>(v.size()) - 1;
  for (int i = 0; i < ring; ++i) {
    idx.push_back(0);
    idx.push_back(1 + i);
    // The modulo closes the ring: the last triangle ends at vertex 1.
    idx.push_back(1 + (i + 1) % ring);
  }
}

void fill_rounded_rect(SDL_Renderer* r, const SDL_FRect& rect, float radius, const Color& c) {
  if (rect.w <= 0 || rect.h <= 0 || c.a <= 0) return;
  const SDL_Color col{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  radius = std::min({radius, rect.w / 2, rect.h / 2});
  if (radius < 0.5f) {
    SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(r, &rect);
    return;
  }
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  rounded_fan(rect, radius, col, v, idx);
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void draw_placeholder(SDL_Renderer* r, const SDL_FRect& rect, float alpha) {
  if (rect.w <= 0 || rect.h <= 0 || alpha <= 0) return;
  fill_rounded_rect(r, rect, 0, {1, 0, 1, 0.85f * alpha});
  SDL_SetRenderDrawColor(r, 40, 0, 40, byte(alpha));
  // Three lines a pixel apart thicken each diagonal; they blend by the mode the fill above has
  // set.
  for (float d = -1; d <= 1; d += 1) {
    SDL_RenderDrawLineF(r, rect.x, rect.y + d, rect.x + rect.w, rect.y + rect.h + d);
    SDL_RenderDrawLineF(r, rect.x, rect.y + rect.h + d, rect.x + rect.w, rect.y + d);
  }
}

}  // namespace lv
