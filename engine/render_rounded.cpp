#include "engine/render_rounded.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/control.h"
#include "engine/render_shapes.h"

namespace lv {

namespace {

constexpr size_t kBudgetBytes = 12u << 20;  // pictures and shapes together
// A panel-sized picture not drawn for this many frames is let go (its shape stays).
constexpr long kLargePixels = 1080L * 1920 / 4;
constexpr uint64_t kLargeIdleFrames = 120;
constexpr int kMargin = 1;                  // a corner cut towards zero may land a pixel outside
constexpr int kBand = 4;                    // the edge strips whose cover is counted, in pixels
constexpr long kSolidPixels = 128 * 128;    // an opaque box this large is filled, not copied

uint64_t mix(uint64_t h, uint64_t v) { return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)); }

}  // namespace

// The fan is cut at whole pixels within a pixel of the outline: past the corners' reach and two
// pixels in from the edges every pixel lies under a triangle.
void opaque_bands(const SDL_Rect& b, float radius, SDL_Rect bands[2]) {
  const int k = static_cast<int>(std::ceil(std::max(radius, 0.0f))) + 2;
  if (b.w <= 2 * k || b.h <= 2 * k) {
    bands[0] = bands[1] = {};
    return;
  }
  bands[0] = {b.x + 2, b.y + k, b.w - 4, b.h - 2 * k};
  bands[1] = {b.x + k, b.y + 2, b.w - 2 * k, b.h - 4};
}

RoundedPictures::~RoundedPictures() {
  for (auto& [key, p] : pictures_)
    if (p.tex) SDL_DestroyTexture(p.tex);
}

// The fan of `rect` with its corners at whole pixels, cut towards zero, moved onto the shape's own
// pixels (counted from the box's corner less the margin), and the shape's key; false when the box
// is drawn as geometry instead (a pill, or corners under half a pixel). `radius` comes back cut
// to the box.
bool RoundedPictures::fan(const SDL_Rect& rect, float& radius, SDL_Color color, uint64_t& shape_key) {
  const SDL_FRect box{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
                      static_cast<float>(rect.h)};
  radius = std::min({radius, box.w / 2, box.h / 2});
  if (radius < 0.5f || radius * 2 >= std::min(box.w, box.h) - 2) return false;
  rounded_fan(box, radius, color, v_, idx_);
  const int ox = rect.x - kMargin, oy = rect.y - kMargin;
  shape_key = mix(mix(1469598103934665603ull, static_cast<uint32_t>(rect.w)), static_cast<uint32_t>(rect.h));
  for (SDL_Vertex& p : v_) {
    const int x = static_cast<int>(p.position.x) - ox, y = static_cast<int>(p.position.y) - oy;
    p.position = {static_cast<float>(x), static_cast<float>(y)};
    shape_key = mix(shape_key, static_cast<uint32_t>(x) | static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32);
  }
  return true;
}

// The picture of a shape in `color`, made if it was not; null when it cannot be.
RoundedPictures::Picture* RoundedPictures::picture(uint64_t shape_key, float radius, SDL_Color color) {
  const uint64_t key = mix(shape_key, static_cast<uint64_t>(color.r) | color.g << 8 | color.b << 16 |
                                          static_cast<uint64_t>(color.a) << 24);
  Picture& p = pictures_[key];
  if (!p.tex) {
    const Shape* s = shape(shape_key, radius);
    p.tex = s ? paint(*s, color) : nullptr;
    if (!p.tex) {
      pictures_.erase(key);
      return nullptr;
    }
    p.shape = s;
    p.shape_key = shape_key;
    bytes_ += static_cast<size_t>(s->w) * s->h * 4;
    ++made_;
  }
  p.used = frame_;
  return &p;
}

bool RoundedPictures::prepare(const SDL_Rect& rect, float radius, SDL_Color color) {
  uint64_t shape_key = 0;
  if (rect.w <= 0 || rect.h <= 0 || color.a == 0 || bytes_ > kBudgetBytes / 4 * 3 || !fan(rect, radius, color, shape_key))
    return false;
  const size_t made = shapes_.size() + static_cast<size_t>(made_);
  if (color.a == 255 && static_cast<long>(rect.w) * rect.h >= kSolidPixels)
    shape(shape_key, radius);  // filled when drawn: only its shape is made
  else
    picture(shape_key, radius, color);
  return shapes_.size() + static_cast<size_t>(made_) != made;
}

void RoundedPictures::draw(const SDL_Rect& rect, float radius, SDL_Color color) {
  if (rect.w <= 0 || rect.h <= 0 || color.a == 0) return;
  const SDL_FRect box{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
                      static_cast<float>(rect.h)};
  uint64_t shape_key = 0;
  const bool fanned = fan(rect, radius, color, shape_key);
  const Color c{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
  if (!fanned) {
    fill_rounded_rect(r_, box, radius, c);
    return;
  }
  const int ox = rect.x - kMargin, oy = rect.y - kMargin;
  if (color.a == 255 && static_cast<long>(rect.w) * rect.h >= kSolidPixels) {
    if (Shape* s = shape(shape_key, radius)) {
      fill_solid(*s, rect, radius, color, ox, oy);
      return;
    }
  }
  Picture* made = picture(shape_key, radius, color);
  if (!made) {
    fill_rounded_rect(r_, box, radius, c);
    return;
  }
  Picture& p = *made;
  const Shape& s = *p.shape;
  const SDL_Rect dst{ox, oy, s.w, s.h};
  SDL_RenderCopy(r_, p.tex, nullptr, &dst);
  // An opaque pixel blended again is itself; and what the clip leaves out is not drawn at all.
  if (color.a == 255) return;
  SDL_Rect clip{};
  SDL_RenderGetClipRect(r_, &clip);
  const bool clipped = !SDL_RectEmpty(&clip);
  for (const SDL_Point& q : s.again) {
    const SDL_Point at{ox + q.x, oy + q.y};
    if (clipped && !SDL_PointInRect(&at, &clip)) continue;
    const SDL_Rect from{q.x, q.y, 1, 1}, to{at.x, at.y, 1, 1};
    SDL_RenderCopy(r_, p.tex, &from, &to);
  }
}

// An opaque box is its colour wherever the fan covers it: its bands are filled, and the rim
// outside them in runs of covered pixels, which the shape keeps (a panel's picture would be
// megabytes, made again at every opening once let go).
void RoundedPictures::fill_solid(Shape& s, const SDL_Rect& rect, float radius, SDL_Color color, int ox, int oy) {
  SDL_Rect bands[2];
  opaque_bands(rect, radius, bands);
  SDL_Rect rel[2];
  for (int i = 0; i < 2; ++i) rel[i] = {bands[i].x - ox, bands[i].y - oy, bands[i].w, bands[i].h};
  if (!s.rim_made || std::memcmp(rel, s.rim_bands, sizeof rel) != 0) {
    s.rim.clear();
    std::memcpy(s.rim_bands, rel, sizeof rel);
    s.rim_made = true;
    std::vector<SDL_Rect> open, next;
    row_.resize(static_cast<size_t>(s.w));
    const uint8_t* covers = row_.data();
    for (int y = 0; y < s.h; ++y) {
      s.cover_row(y, row_.data());
      next.clear();
      // The columns a band takes in this row hold no rim: only the rest is looked at.
      int skip0 = s.w, skip1 = s.w;
      for (const SDL_Rect& b : rel)
        if (b.w > 0 && y >= b.y && y < b.y + b.h && b.w > skip1 - skip0) skip0 = b.x, skip1 = b.x + b.w;
      for (int x = 0; x < s.w;) {
        if (x >= skip0 && x < skip1) {
          x = skip1;
          continue;
        }
        const SDL_Point at{x, y};
        if (!covers[x] || SDL_PointInRect(&at, &rel[0]) || SDL_PointInRect(&at, &rel[1])) {
          ++x;
          continue;
        }
        int end = x + 1;
        for (SDL_Point q{end, y}; end < s.w && covers[end] && !SDL_PointInRect(&q, &rel[0]) &&
                                  !SDL_PointInRect(&q, &rel[1]);
             q.x = ++end) {
        }
        auto same = std::find_if(open.begin(), open.end(), [&](const SDL_Rect& r) { return r.x == x && r.w == end - x; });
        if (same != open.end()) {
          next.push_back({same->x, same->y, same->w, same->h + 1});
          open.erase(same);
        } else {
          next.push_back({x, y, end - x, 1});
        }
        x = end;
      }
      s.rim.insert(s.rim.end(), open.begin(), open.end());
      open.swap(next);
    }
    s.rim.insert(s.rim.end(), open.begin(), open.end());
  }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, color.r, color.g, color.b, 255);
  SDL_RenderFillRects(r_, bands, 2);
  std::vector<SDL_Rect>& at = s.placed;
  at.resize(s.rim.size());
  for (size_t i = 0; i < s.rim.size(); ++i) at[i] = {s.rim[i].x + ox, s.rim[i].y + oy, s.rim[i].w, s.rim[i].h};
  if (!at.empty()) SDL_RenderFillRects(r_, at.data(), static_cast<int>(at.size()));
}

// The fan's cover counted by the renderer itself, one step of red for each triangle over a
// pixel, where the outline runs (the edges and the corners) and where the triangles meet (the
// centre); everywhere else a pixel lies under one triangle.
RoundedPictures::Shape* RoundedPictures::shape(uint64_t key, float radius) {
  auto found = shapes_.find(key);
  if (found != shapes_.end()) return &found->second;
  int right = 0, bottom = 0;
  for (const SDL_Vertex& p : v_) {
    right = std::max(right, static_cast<int>(p.position.x) + 1);
    bottom = std::max(bottom, static_cast<int>(p.position.y) + 1);
  }
  Shape s;
  s.w = right + kMargin;
  s.h = bottom + kMargin;
  std::vector<SDL_Vertex> one = v_;
  for (SDL_Vertex& p : one) p.color = {1, 0, 0, 255};
  const int k = static_cast<int>(std::ceil(radius)) + kMargin + 2;  // a corner's square
  const int cx = static_cast<int>(one[0].position.x), cy = static_cast<int>(one[0].position.y);
  const SDL_Rect counted[] = {{0, 0, s.w, kBand},         {0, s.h - kBand, s.w, kBand}, {0, 0, kBand, s.h},
                              {s.w - kBand, 0, kBand, s.h}, {0, 0, k, k},                 {s.w - k, 0, k, k},
                              {0, s.h - k, k, k},           {s.w - k, s.h - k, k, k},     {cx - 3, cy - 3, 7, 7}};
  const SDL_Rect all{0, 0, s.w, s.h};
  // Each counted part on a surface of its own size, the fan moved by whole pixels onto it, so a
  // panel's shape costs its outline, not its area.
  std::vector<SDL_Rect> done;
  std::vector<SDL_Vertex> moved(one.size());
  for (const SDL_Rect& want : counted) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&want, &all, &r)) continue;
    SDL_Surface* counts = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* rc = counts ? SDL_CreateSoftwareRenderer(counts) : nullptr;
    if (!rc) {
      if (counts) SDL_FreeSurface(counts);
      return nullptr;
    }
    SDL_SetRenderDrawBlendMode(rc, SDL_BLENDMODE_ADD);
    SDL_FillRect(counts, nullptr, 0);
    Counted part;
    part.r = r;
    part.n.assign(static_cast<size_t>(r.w) * r.h, 0);
    for (size_t i = 0; i < one.size(); ++i) {
      moved[i] = one[i];
      moved[i].position.x -= static_cast<float>(r.x);
      moved[i].position.y -= static_cast<float>(r.y);
    }
    const bool ok = SDL_RenderGeometry(rc, nullptr, moved.data(), static_cast<int>(moved.size()), idx_.data(),
                                       static_cast<int>(idx_.size())) == 0;
    SDL_RenderFlush(rc);
    for (int y = 0; ok && y < r.h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(counts->pixels) + y * counts->pitch);
      for (int x = 0; x < r.w; ++x) {
        const SDL_Point at{r.x + x, r.y + y};
        const auto n = static_cast<uint8_t>(row[x] >> 16);
        part.n[static_cast<size_t>(y) * r.w + x] = n;
        if (std::any_of(done.begin(), done.end(), [&](const SDL_Rect& d) { return SDL_PointInRect(&at, &d); })) continue;
        for (int extra = n; extra > 1; --extra) s.again.push_back(at);  // blended once more for each
      }
    }
    SDL_DestroyRenderer(rc);
    SDL_FreeSurface(counts);
    if (!ok) return nullptr;
    done.push_back(r);
    s.counted.push_back(std::move(part));
  }
  bytes_ += s.bytes();
  return &shapes_.emplace(key, std::move(s)).first->second;
}

void RoundedPictures::Shape::cover_row(int y, uint8_t* row) const {
  std::fill(row, row + w, uint8_t{1});
  // The first part that holds a pixel counted it: later parts are laid first, earlier ones over them.
  for (auto part = counted.rbegin(); part != counted.rend(); ++part) {
    const SDL_Rect& r = part->r;
    if (y < r.y || y >= r.y + r.h) continue;
    std::memcpy(row + r.x, part->n.data() + static_cast<size_t>(y - r.y) * r.w, static_cast<size_t>(r.w));
  }
}

size_t RoundedPictures::Shape::bytes() const {
  size_t n = again.size() * sizeof(SDL_Point);  // what is fixed once the shape is counted
  for (const Counted& c : counted) n += c.n.size();
  return n;
}

SDL_Texture* RoundedPictures::paint(const Shape& s, SDL_Color color) const {
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!pic) return nullptr;
  const uint32_t px = static_cast<uint32_t>(color.a) << 24 | static_cast<uint32_t>(color.r) << 16 |
                      static_cast<uint32_t>(color.g) << 8 | color.b;
  std::vector<uint8_t> cover(static_cast<size_t>(s.w));
  for (int y = 0; y < s.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pic->pixels) + y * pic->pitch);
    s.cover_row(y, cover.data());
    for (int x = 0; x < s.w; ++x) row[x] = cover[x] ? px : 0;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r_, pic);
  SDL_FreeSurface(pic);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

void RoundedPictures::end_frame() {
  ++frame_;
  if (frame_ % 30 == 0)
    for (auto it = pictures_.begin(); it != pictures_.end();) {
      const Picture& p = it->second;
      const long pixels = static_cast<long>(p.shape->w) * p.shape->h;
      if (pixels < kLargePixels || p.used + kLargeIdleFrames >= frame_) {
        ++it;
        continue;
      }
      SDL_DestroyTexture(p.tex);
      bytes_ -= static_cast<size_t>(pixels) * 4;
      it = pictures_.erase(it);
    }
  if (bytes_ <= kBudgetBytes) return;
  std::vector<std::pair<uint64_t, uint64_t>> order;  // (last drawn, key)
  for (auto& [key, p] : pictures_)
    if (p.used + 1 < frame_) order.emplace_back(p.used, key);
  std::sort(order.begin(), order.end());
  for (auto& [used, key] : order) {
    if (bytes_ <= kBudgetBytes) break;
    auto it = pictures_.find(key);
    bytes_ -= static_cast<size_t>(it->second.shape->w) * it->second.shape->h * 4;
    SDL_DestroyTexture(it->second.tex);
    pictures_.erase(it);
  }
  if (bytes_ <= kBudgetBytes) return;
  for (auto it = shapes_.begin(); it != shapes_.end() && bytes_ > kBudgetBytes;) {
    const bool in_use = std::any_of(pictures_.begin(), pictures_.end(), [&](auto& p) { return p.second.shape_key == it->first; });
    if (in_use) {
      ++it;
      continue;
    }
    bytes_ -= it->second.bytes();
    it = shapes_.erase(it);
  }
}

}  // namespace lv
