#include "engine/render_canvas.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>

#include "engine/host.h"
#include "engine/render_shapes.h"

namespace lv {

namespace {

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

const SDL_Color kBars{0, 0, 0, 255};
const SDL_Color kGround{20, 20, 26, 255};  // the canvas under every control
constexpr int kMaxCovers = 24;             // opaque rectangles looked at when culling
constexpr long kMinCover = 64 * 64;        // smaller opaque things hide too little to be worth it
constexpr size_t kMaxRegions = 16;
constexpr int kMaxSplits = 4;               // a region is split at most this deep
// Preparing ahead: a slice runs in a frame that repainted at most a sixteenth of the output,
// takes about this long, and reads a large picture this much at a time; after a round of the
// screens that found nothing to do, it rests (pictures let go meanwhile are made ready again).
constexpr auto kSliceTime = std::chrono::microseconds(250);
constexpr size_t kSliceBytes = 512u << 10;
constexpr uint64_t kRestFrames = 1500;

struct Hash {
  uint64_t h = 1469598103934665603ull;
  Hash& add(uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return *this;
  }
  Hash& add(const SDL_Rect& r) { return add(static_cast<uint32_t>(r.x)).add(static_cast<uint32_t>(r.y)).add(static_cast<uint32_t>(r.w)).add(static_cast<uint32_t>(r.h)); }
  Hash& add(SDL_Color c) { return add(static_cast<uint64_t>(c.r) | c.g << 8 | c.b << 16 | static_cast<uint64_t>(c.a) << 24); }
};

long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }
SDL_FRect floats(const SDL_Rect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}
bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
// The opaque bands of a picture drawn at `at` (its texture's size there, or the part shown),
// mirrored as it is.
SDL_Rect band_at(const Opacity::Band& b, const SDL_Rect& at, uint8_t flip) {
  SDL_Rect r{b.x, b.y, b.w, b.h};
  if (flip & SDL_FLIP_HORIZONTAL) r.x = at.w - b.x - b.w;
  if (flip & SDL_FLIP_VERTICAL) r.y = at.h - b.y - b.h;
  const SDL_Rect in{0, 0, at.w, at.h};
  SDL_Rect part;
  if (!SDL_IntersectRect(&r, &in, &part)) return {};
  return {at.x + part.x, at.y + part.y, part.w, part.h};
}

// a within b, as SDL_IntersectRect gives it (false when they do not meet), without its call.
bool meet(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// Joins overlapping or nearby regions while the join costs no more than the two apart.
void join_touching(std::vector<SDL_Rect>& rs) {
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < rs.size(); ++i)
      for (size_t j = i + 1; j < rs.size(); ++j) {
        const SDL_Rect u = unite(rs[i], rs[j]);
        if (SDL_HasIntersection(&rs[i], &rs[j]) || area(u) <= area(rs[i]) + area(rs[j])) {
          rs[i] = u;
          rs.erase(rs.begin() + static_cast<long>(j));
          j = i;  // the grown one is looked at against all after it again
          joined = true;
        }
      }
  }
}

// Few regions, none overlapping another: overlapping or nearby ones are joined while the join
// costs no more than the two apart; past kMaxRegions the cheapest joins are made, each region in
// at most one join a round, so a frame of hundreds of changes costs rounds, not one scan a join.
void merge_regions(std::vector<SDL_Rect>& rs) {
  rs.erase(std::remove_if(rs.begin(), rs.end(), [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }), rs.end());
  if (rs.size() > 256) {
    SDL_Rect all = rs[0];
    for (const SDL_Rect& r : rs) all = unite(all, r);
    rs.assign(1, all);
    return;
  }
  join_touching(rs);
  std::vector<std::pair<long, std::pair<size_t, size_t>>> pairs;
  std::vector<bool> gone;
  while (rs.size() > kMaxRegions) {
    pairs.clear();
    for (size_t i = 0; i < rs.size(); ++i)
      for (size_t j = i + 1; j < rs.size(); ++j)
        pairs.push_back({area(unite(rs[i], rs[j])) - area(rs[i]) - area(rs[j]), {i, j}});
    std::sort(pairs.begin(), pairs.end());
    gone.assign(rs.size(), false);
    std::vector<bool> used(rs.size(), false);
    size_t left = rs.size();
    for (const auto& [growth, ij] : pairs) {
      if (left <= kMaxRegions) break;
      const auto [i, j] = ij;
      if (used[i] || used[j]) continue;
      rs[i] = unite(rs[i], rs[j]);
      used[i] = used[j] = gone[j] = true;
      --left;
    }
    size_t k = 0;
    for (size_t i = 0; i < rs.size(); ++i)
      if (!gone[i]) rs[k++] = rs[i];
    rs.resize(k);
    join_touching(rs);  // a join may now overlap others
  }
}

}  // namespace

Canvas::Canvas(SDL_Renderer* renderer, FontSet& fonts, PictureSource& pictures)
    : r_(renderer),
      fonts_(fonts),
      pictures_(renderer, pictures),
      rounded_(renderer),
      store_(pictures.store()),
      texts_(renderer, fonts, &pictures.store()) {}

Canvas::~Canvas() {
  if (target_) SDL_DestroyTexture(target_);
  if (scratch_) SDL_DestroyTexture(scratch_);
}

void Canvas::set_output(int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (w == out_w_ && h == out_h_) return;
  out_w_ = w;
  out_h_ = h;
  scale_ = std::min(static_cast<float>(out_w_) / kCanvasW, static_cast<float>(out_h_) / kCanvasH);
  off_x_ = (out_w_ - kCanvasW * scale_) / 2;
  off_y_ = (out_h_ - kCanvasH * scale_) / 2;
  full_ = true;
}

void Canvas::to_canvas(float px, float py, float& x, float& y) const {
  x = (px - off_x_) / scale_;
  y = (py - off_y_) / scale_;
}

bool Canvas::ensure_target() {
  if (target_ && target_w_ == out_w_ && target_h_ == out_h_) return true;
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out_w_, out_h_);
  target_w_ = out_w_;
  target_h_ = out_h_;
  full_ = true;
  return target_ != nullptr;
}

bool Canvas::draw(Control& root, const Control* focused) {
  focused_ = focused;
  const bool kept = own_target_ && ensure_target();
  if (own_target_ && !kept) full_ = true;  // no texture to keep the frame in: draw it whole

  items_.clear();
  collect(root, root.pos.x, root.pos.y, root.scale, 1, 1);
  cull();
  if (drawn_ == 0 && full_) began_from_kept_ = begin_from_kept_frame();
  find_changes();
  // A frame in which nothing changed is neither copied nor presented: the screen shows it. Nor
  // does it touch the render target, whose every change costs a browser's WebGL a check of the
  // framebuffer.
  const bool shows = !redrawn_.empty() || !moves_.empty() || show_again_;
  show_again_ = false;
  const bool targeted = kept && (shows || drawn_ == 0);
  if (targeted) SDL_SetRenderTarget(r_, target_);
  for (const Move& m : moves_) move_pixels(m);
  if (!redrawn_.empty()) list_shown();
  for (const SDL_Rect& region : redrawn_) repaint(region, 0);
  if (shows || targeted) SDL_RenderSetClipRect(r_, nullptr);
  long painted = 0, widest = 0;
  for (const SDL_Rect& r : redrawn_) painted += area(r), widest = std::max(widest, area(r));
  const bool first = drawn_++ == 0;
  // Small differences (a clock, a count) are cheaper to repaint at each start than to keep.
  if (first && (!began_from_kept_ || painted > static_cast<long>(out_w_) * out_h_ / 16)) keep_first_frame();

  if (targeted) {
    SDL_SetRenderTarget(r_, nullptr);
    if (shows) {
      SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(r_, target_, nullptr, nullptr);
    }
  }
  last_.swap(items_);
  last_index_.clear();
  for (size_t i = 0; i < last_.size(); ++i) last_index_[last_[i].id] = i;
  // The texts of the first frame, and of a frame that opens a screen, are worth keeping for the
  // next start: it opens the same screens. A screen opens in one region over a quarter of the
  // canvas; a battle's busy frames add up many small ones, and their large texts (the log) change.
  const long quarter = static_cast<long>(out_w_) * out_h_ / 4;
  texts_.end_frame(first || painted > quarter, first || widest > quarter);
  pictures_.end_frame();
  rounded_.end_frame();
  if (!first && painted <= static_cast<long>(out_w_) * out_h_ / 16 && moves_.empty()) prepare_slice();
  return shows;
}

void Canvas::prepare(std::vector<Control*> screens) {
  screens_ = std::move(screens);
  pictures_.let_go_held();
  next_screen_ = quiet_screens_ = ahead_at_ = 0;
  ahead_pictures_.clear();
  ahead_texts_.clear();
  ahead_boxes_.clear();
  rest_until_ = 0;
}

// One slice of preparing: the next screen walked, or the next of what it draws made ready (its
// pictures, texts and rounded boxes).
void Canvas::prepare_slice() {
  if (screens_.empty() || drawn_ < rest_until_) return;
  const size_t listed = ahead_pictures_.size() + ahead_texts_.size() + ahead_boxes_.size();
  if (ahead_at_ >= listed) {
    quiet_screens_ = ahead_work_ ? 0 : quiet_screens_ + 1;
    ahead_work_ = false;
    if (quiet_screens_ > screens_.size()) {
      quiet_screens_ = 0;
      rest_until_ = drawn_ + kRestFrames;
      return;
    }
    walk_ahead(*screens_[next_screen_]);
    next_screen_ = (next_screen_ + 1) % screens_.size();
    return;  // the walk is this frame's slice
  }
  const auto until = std::chrono::steady_clock::now() + kSliceTime;
  while (ahead_at_ < listed && std::chrono::steady_clock::now() < until) {
    const size_t texts_at = ahead_pictures_.size(), boxes_at = texts_at + ahead_texts_.size();
    if (ahead_at_ >= boxes_at) {
      const AheadBox& a = ahead_boxes_[ahead_at_ - boxes_at];
      if (rounded_.prepare(a.rect, a.radius, a.color)) ahead_work_ = true;
    } else if (ahead_at_ < texts_at) {
      const AheadPicture& a = ahead_pictures_[ahead_at_];
      PictureCache::Picture& p = pictures_.at(a.name, a.w, a.h);
      if (p.loaded && p.tex) p.held = true;  // asked for again since the list changed
      if (!p.loaded) {
        ahead_work_ = true;
        if (!pictures_.prepare(p, kSliceBytes)) return;  // more of it in the next slice
      }
    } else {
      const AheadText& a = ahead_texts_[ahead_at_ - texts_at];
      if (texts_.prepare(a.style, a.key)) ahead_work_ = true;
    }
    ++ahead_at_;
  }
}

// What `screen` draws, shown at its place (its own opacity taken as whole, whatever it is now):
// the pictures at their sizes and the texts in their styles, listed for the slices to come.
void Canvas::walk_ahead(Control& screen) {
  ahead_pictures_.clear();
  ahead_texts_.clear();
  ahead_boxes_.clear();
  ahead_at_ = 0;
  std::vector<Control*> chain;
  for (Control* c = &screen; c; c = c->parent()) {
    if (c->is_template) return;
    chain.push_back(c);
  }
  const Control& root = *chain.back();
  float x = root.pos.x, y = root.pos.y;
  Vec3 ws = root.scale;
  for (size_t i = chain.size() - 1; i-- > 0;) {
    const Control& k = *chain[i];
    x += k.pos.x * ws.x;
    y += k.pos.y * ws.y;
    ws = {ws.x * k.scale.x, ws.y * k.scale.y, ws.z * k.scale.z};
  }
  std::vector<Item> items;
  items.swap(items_);
  const float alpha = screen.group.alpha;
  screen.group.alpha = 1;
  ahead_ = true;
  collect(screen, x, y, ws, 1, 0);
  ahead_ = false;
  screen.group.alpha = alpha;
  for (const Item& it : items_)
    if (it.type == Item::Type::Rounded) ahead_boxes_.push_back({it.rect, it.radius, it.color});
  items.swap(items_);
}

void Canvas::fonts_changed() {
  texts_.clear();
  full_ = true;
}

// ---- What the frame shows ------------------------------------------------------------------

void Canvas::collect(Control& c, float x, float y, Vec3 ws, float alpha, uint64_t id) {
  if (c.is_template) return;
  alpha *= std::clamp(c.group.alpha, 0.0f, 1.0f);
  if (alpha <= 0) return;

  // Centre in output pixels; canvas y runs up, output y runs down. Edges are rounded to whole
  // pixels, so pictures are drawn at the size they were rasterised at and neighbours still meet.
  const float sx = off_x_ + (x + kCanvasW / 2.0f) * scale_;
  const float sy = off_y_ + (kCanvasH / 2.0f - y) * scale_;
  const float w = c.w * std::fabs(ws.x) * scale_, h = c.h * std::fabs(ws.y) * scale_;
  const int x0 = static_cast<int>(std::lround(sx - w / 2)), y0 = static_cast<int>(std::lround(sy - h / 2));
  const SDL_Rect box{x0, y0, static_cast<int>(std::lround(sx + w / 2)) - x0, static_cast<int>(std::lround(sy + h / 2)) - y0};
  const uint8_t flip = (ws.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (ws.y < 0 ? SDL_FLIP_VERTICAL : 0);
  const SDL_Color tint{byte(c.color.r), byte(c.color.g), byte(c.color.b), byte(c.color.a * alpha)};

  const size_t first = items_.size();
  if (box.w > 0 && box.h > 0) {
    const bool plain = c.kind == Kind::Image || ((c.kind == Kind::Button || c.kind == Kind::Container) && c.draw_background);
    if (plain && !c.picture.empty()) {
      add_picture(c, c.picture, box, tint, c.kind == Kind::Image ? c.fill : 1, flip);
    } else if (plain && tint.a > 0) {
      Item it;
      it.control = &c;
      it.rect = box;
      if (c.kind == Kind::Image) it.rect.w = static_cast<int>(std::lround(box.w * std::clamp(c.fill, 0.0f, 1.0f)));
      it.color = tint;
      it.radius = std::min({c.corner * scale_, it.rect.w / 2.0f, it.rect.h / 2.0f});
      it.type = it.radius >= 0.5f ? Item::Type::Rounded : Item::Type::Fill;
      it.opaque = it.type == Item::Type::Fill && tint.a == 255;
      if (it.type == Item::Type::Rounded && tint.a == 255) opaque_bands(it.rect, it.radius, it.core);
      it.look = Hash().add(static_cast<uint64_t>(it.type)).add(it.rect).add(tint).add(static_cast<uint64_t>(it.radius * 64)).h;
      it.shape = Hash().add(static_cast<uint64_t>(it.type)).add(SDL_Rect{0, 0, it.rect.w, it.rect.h}).add(tint).add(static_cast<uint64_t>(it.radius * 64)).h;
      if (it.rect.w > 0) items_.push_back(it);
    } else if (c.kind == Kind::Text || c.kind == Kind::Input) {
      add_text(c, box, ws, alpha, id);
    }
  }
  for (size_t i = first; i < items_.size(); ++i) {
    Item& it = items_[i];
    it.id = id;
    it.clips = clipping_;
    it.clip = clip_;
    if (clipping_) it.look = Hash().add(it.look).add(clip_).h;
  }
  // A scroll view shows its children only within its box (and any scroll view around it).
  const bool was_clipping = clipping_;
  const SDL_Rect outer = clip_;
  if (c.scroll) {
    SDL_Rect inner = box;
    if (clipping_ && !SDL_IntersectRect(&box, &outer, &inner)) return;
    if (inner.w <= 0 || inner.h <= 0) return;
    clipping_ = true;
    clip_ = inner;
  }
  uint64_t n = 0;
  for (auto& child : c.children()) {
    const Control& k = *child;
    collect(*child, x + k.pos.x * ws.x, y + k.pos.y * ws.y, {ws.x * k.scale.x, ws.y * k.scale.y, ws.z * k.scale.z},
            alpha, Hash().add(id).add(++n).h);
  }
  clipping_ = was_clipping;
  clip_ = outer;
}

SDL_Rect Canvas::seen(const Item& it) const {
  if (!it.clips) return it.rect;
  SDL_Rect r;
  return SDL_IntersectRect(&it.rect, &it.clip, &r) ? r : SDL_Rect{it.rect.x, it.rect.y, 0, 0};
}

void Canvas::add_picture(const Control& c, const std::string& name, const SDL_Rect& box, SDL_Color tint, float fill,
                         uint8_t flip) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0 || tint.a == 0) return;
  if (ahead_) {
    ahead_pictures_.push_back({name, box.w, box.h});
    return;
  }
  Item it;
  it.control = &c;
  it.type = Item::Type::Picture;
  it.picture = &pictures_.at(name, box.w, box.h);
  it.rect = box;
  it.rect.w = std::max(1, static_cast<int>(std::lround(box.w * fill)));
  it.color = tint;
  it.flip = flip;
  it.fill = fill;
  auto look = [&](const SDL_Rect& at) {
    return Hash()
        .add(std::hash<std::string>()(name))
        .add(static_cast<uint64_t>(it.picture->want_w))
        .add(static_cast<uint64_t>(it.picture->want_h))
        .add(at)
        .add(static_cast<uint64_t>(box.w))
        .add(tint)
        .add(flip)
        .h;
  };
  it.look = look(it.rect);
  it.shape = look({0, 0, it.rect.w, it.rect.h});
  items_.push_back(it);
}

void Canvas::add_text(Control& c, const SDL_Rect& box, Vec3 ws, float alpha, uint64_t id) {
  TextStyle st;
  st.text = c.text;
  st.color = c.color;
  if (c.kind == Kind::Input) {
    if (st.text.empty()) {
      st.text = c.placeholder;
      st.color.a *= 0.5f;
    }
    if (focused_ == &c) st.text = c.text + "|";
  }
  if (st.text.empty()) return;
  st.px = std::max(1, static_cast<int>(std::lround(c.font_size * scale_)));
  st.bold = c.bold;
  st.align = c.align;
  st.wrap = c.wrap;
  st.box_w = static_cast<int>(std::lround(c.w * scale_));
  st.box_h = static_cast<int>(std::lround(c.h * scale_));
  st.shrink_to_fit = c.shrink_to_fit;
  st.overflow = c.overflow;
  st.line_spacing = c.line_spacing;
  st.gradient = c.gradient;
  st.outline = c.outline;
  std::string key = st.key();
  if (ahead_) {
    ahead_texts_.push_back({std::move(st), std::move(key)});
    return;
  }
  TextCache::Entry& e = texts_.get(st, &key, id);
  if (!e.tex && !e.pending) return;

  const int w = std::fabs(ws.x) == 1 ? e.w : static_cast<int>(std::lround(e.w * std::fabs(ws.x)));
  const int h = std::fabs(ws.y) == 1 ? e.h : static_cast<int>(std::lround(e.h * std::fabs(ws.y)));
  const int x = c.align == Align::Left ? box.x : c.align == Align::Center ? box.x + (box.w - w) / 2 : box.x + box.w - w;
  const int y = c.valign == VAlign::Top ? box.y : c.valign == VAlign::Middle ? box.y + (box.h - h) / 2 : box.y + box.h - h;
  Item it;
  it.control = &c;
  it.type = Item::Type::Text;
  it.text = &e;
  it.rect = {x, y, w, h};
  it.src = {0, 0, e.w, e.h};
  it.color = {255, 255, 255, byte(alpha)};
  it.flip = (ws.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (ws.y < 0 ? SDL_FLIP_VERTICAL : 0);
  it.look = Hash().add(std::hash<std::string>()(key)).add(it.rect).add(it.color).add(it.flip).h;
  it.shape = Hash().add(std::hash<std::string>()(key)).add(SDL_Rect{0, 0, w, h}).add(it.color).add(it.flip).h;
  items_.push_back(it);
}

// From the top down: whatever lies wholly under an opaque thing is culled, and only what is
// not is rasterised, which is also how its own opacity becomes known.
void Canvas::cull() {
  std::vector<SDL_Rect> covers;
  const SDL_Rect screen{0, 0, out_w_, out_h_};
  for (size_t n = items_.size(); n-- > 0;) {
    Item& it = items_[n];
    const SDL_Rect vis = this->seen(it);
    SDL_Rect seen;
    if (!SDL_IntersectRect(&vis, &screen, &seen)) {
      it.culled = true;
      continue;
    }
    it.culled = std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& c) { return contains(c, seen); });
    if (it.culled) continue;
    if (it.type == Item::Type::Picture) {
      PictureCache::Picture& p = *it.picture;
      if (!pictures_.known(p)) {
        it.type = Item::Type::Placeholder;
        continue;
      }
      it.look = Hash().add(it.look).add(p.content).h;
      it.shape = Hash().add(it.shape).add(p.content).h;
      it.sized = p.want_w > 0;
      it.src = it.sized ? SDL_Rect{0, 0, std::min(it.rect.w, p.w), std::min(it.rect.h, p.h)}
                        : SDL_Rect{0, 0, std::max(1, static_cast<int>(std::lround(p.w * it.fill))), p.h};
      it.opaque = p.opacity.all && it.color.a == 255 && it.sized && it.src.w == it.rect.w && it.src.h == it.rect.h;
      if (!p.opacity.all && it.color.a == 255 && it.sized) {
        const SDL_Rect at{it.rect.x, it.rect.y, it.src.w, it.src.h};
        it.core[0] = band_at(p.opacity.wide, at, it.flip);
        it.core[1] = band_at(p.opacity.tall, at, it.flip);
      }
    }
    auto cover = [&](const SDL_Rect& r) {
      SDL_Rect c;
      if (!SDL_IntersectRect(&r, &seen, &c) || area(c) < kMinCover) return;
      if (covers.size() < kMaxCovers) {
        covers.push_back(c);
      } else {
        auto smallest = std::min_element(covers.begin(), covers.end(), [](auto& a, auto& b) { return area(a) < area(b); });
        if (area(*smallest) < area(c)) *smallest = c;
      }
    };
    if (it.opaque) {
      cover(seen);
    } else {
      cover(it.core[0]);
      cover(it.core[1]);
    }
  }
}

// ---- What changed --------------------------------------------------------------------------

void Canvas::find_changes() {
  redrawn_.clear();
  moves_.clear();
  if (full_) {
    full_ = false;
    redrawn_.push_back({0, 0, out_w_, out_h_});
    return;
  }
  dirty_.clear();
  std::vector<bool> matched(last_.size(), false);
  std::vector<int32_t> was_of(items_.size(), -1);  // each item's place in the last frame
  std::vector<uint8_t> in_order(items_.size(), 0);
  size_t order = 0;  // the unchanged must keep their drawing order too
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    auto found = last_index_.find(it.id);
    if (found == last_index_.end()) {
      dirty_.push_back(seen(it));
      continue;
    }
    const Item& was = last_[found->second];
    matched[found->second] = true;
    const bool after = found->second >= order;
    was_of[i] = static_cast<int32_t>(found->second);
    in_order[i] = after;
    if (was.look != it.look || was.culled != it.culled || !after) {
      dirty_.push_back(seen(it));
      dirty_.push_back(seen(was));
    }
    if (after) order = found->second;
  }
  for (size_t i = 0; i < last_.size(); ++i)
    if (!matched[i]) dirty_.push_back(seen(last_[i]));
  const SDL_Rect screen{0, 0, out_w_, out_h_};
  for (SDL_Rect& r : dirty_) {
    SDL_Rect on;
    r = SDL_IntersectRect(&r, &screen, &on) ? on : SDL_Rect{0, 0, 0, 0};
  }
  std::vector<SDL_Rect> strips;
  if (plan_move(was_of, in_order)) strips.swap(moved_strips_);
  merge_regions(dirty_);
  redrawn_ = dirty_;
  redrawn_.insert(redrawn_.end(), strips.begin(), strips.end());
}

namespace {
// `from` less the rectangles `holes` (each within it), as rectangles: bands between the holes'
// edges, each band's gaps joined with the band below while they line up.
std::vector<SDL_Rect> subtract(const SDL_Rect& from, const std::vector<SDL_Rect>& holes) {
  std::vector<int> ys{from.y, from.y + from.h};
  for (const SDL_Rect& h : holes) ys.push_back(h.y), ys.push_back(h.y + h.h);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<SDL_Rect> out, open;  // open: the gaps of the band above, still growing
  std::vector<std::pair<int, int>> spans, gaps;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    const int y0 = ys[k], y1 = ys[k + 1];
    spans.clear();
    for (const SDL_Rect& h : holes)
      if (h.y <= y0 && h.y + h.h >= y1) spans.emplace_back(h.x, h.x + h.w);
    std::sort(spans.begin(), spans.end());
    gaps.clear();
    int x = from.x;
    for (const auto& [a, b] : spans) {
      if (a > x) gaps.emplace_back(x, a);
      x = std::max(x, b);
    }
    if (x < from.x + from.w) gaps.emplace_back(x, from.x + from.w);
    std::vector<SDL_Rect> next;
    for (const auto& gap : gaps) {
      const int a = gap.first, b = gap.second;
      auto same = std::find_if(open.begin(), open.end(), [&](const SDL_Rect& r) { return r.x == a && r.w == b - a; });
      if (same != open.end()) {
        SDL_Rect r = *same;
        r.h += y1 - y0;
        open.erase(same);
        next.push_back(r);
      } else {
        next.push_back({a, y0, b - a, y1 - y0});
      }
    }
    out.insert(out.end(), open.begin(), open.end());
    open.swap(next);
  }
  out.insert(out.end(), open.begin(), open.end());
  return out;
}

SDL_Rect shifted(SDL_Rect r, int dy) {
  r.y += dy;
  return r;
}
}  // namespace

// Which scroll view moved its content, and by how much: the move most of the moved area agrees
// on. A pixel the move brings is right where an item that moved with it covers it (its opaque
// part) and nothing that did not move lies over that item there, in this frame or, moved along,
// in the last one; everything else in the view is repainted.
bool Canvas::plan_move(const std::vector<int32_t>& was_of, const std::vector<uint8_t>& in_order) {
  if (!surface_pixels() && !(own_target_ && target_)) return false;
  auto moved_by = [&](size_t i) -> std::optional<int> {
    const Item& it = items_[i];
    if (was_of[i] < 0 || !in_order[i] || !it.clips || it.type == Item::Type::Placeholder) return std::nullopt;
    const Item& was = last_[static_cast<size_t>(was_of[i])];
    if (!was.clips || was.shape != it.shape || was.culled != it.culled || was.type != it.type ||
        was.rect.x != it.rect.x || was.rect.w != it.rect.w || was.rect.h != it.rect.h ||
        std::memcmp(&was.clip, &it.clip, sizeof it.clip) != 0 || was.rect.y == it.rect.y)
      return std::nullopt;
    // A rounded box's corners are cut towards zero: off the top or left edge they fall otherwise.
    if (it.type == Item::Type::Rounded && (std::min(was.rect.y, it.rect.y) < 0 || it.rect.x < 0)) return std::nullopt;
    return it.rect.y - was.rect.y;
  };
  // The move most moved area agrees on.
  std::vector<std::pair<std::pair<int, SDL_Rect>, long>> votes;
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto dy = moved_by(i);
    if (!dy) continue;
    const SDL_Rect& c = items_[i].clip;
    auto v = std::find_if(votes.begin(), votes.end(), [&](auto& e) {
      return e.first.first == *dy && std::memcmp(&e.first.second, &c, sizeof c) == 0;
    });
    if (v == votes.end()) v = votes.insert(votes.end(), {{*dy, c}, 0});
    v->second += area(seen(items_[i]));
  }
  if (votes.empty()) return false;
  const auto best = std::max_element(votes.begin(), votes.end(), [](auto& a, auto& b) { return a.second < b.second; });
  const int dy = best->first.first;
  const SDL_Rect view = best->first.second;
  const SDL_Rect screen{0, 0, out_w_, out_h_};
  SDL_Rect on, to;
  const SDL_Rect both = dy < 0 ? SDL_Rect{view.x, view.y, view.w, view.h + dy} : SDL_Rect{view.x, view.y + dy, view.w, view.h - dy};
  if (std::abs(dy) >= view.h || !SDL_IntersectRect(&view, &screen, &on) || !SDL_IntersectRect(&both, &on, &to)) return false;
  // ... and from where it comes, on the screen too.
  const SDL_Rect from = shifted(to, -dy);
  if (!contains(on, from)) return false;

  std::vector<bool> moved(items_.size(), false), was_moved(last_.size(), false);
  size_t lowest = items_.size(), lowest_was = last_.size();
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto d = moved_by(i);
    if (!d || *d != dy || std::memcmp(&items_[i].clip, &view, sizeof view) != 0) continue;
    moved[i] = true;
    was_moved[static_cast<size_t>(was_of[i])] = true;
    lowest = std::min(lowest, i);
    lowest_was = std::min(lowest_was, static_cast<size_t>(was_of[i]));
  }
  // Where the moved pixels are right: the opaque parts of what moved.
  std::vector<SDL_Rect> right;
  long right_area = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!moved[i] || items_[i].culled) continue;
    const Item& it = items_[i];
    const SDL_Rect parts[3] = {it.opaque ? it.rect : SDL_Rect{}, it.core[0], it.core[1]};
    for (const SDL_Rect& p : parts) {
      SDL_Rect in;
      if (p.w > 0 && SDL_IntersectRect(&p, &to, &in)) right.push_back(in), right_area += area(in);
    }
  }
  if (right_area < area(to) / 4) return false;  // too little to be worth moving
  // What did not move, over what did: repainted where it lies now, and where the move takes
  // what it left in the last frame.
  std::vector<SDL_Rect> over;
  auto add_over = [&](const SDL_Rect& r) {
    SDL_Rect in;
    if (SDL_IntersectRect(&r, &to, &in)) over.push_back(in);
  };
  for (size_t i = lowest + 1; i < items_.size(); ++i)
    if (!moved[i] && !items_[i].culled) add_over(seen(items_[i]));
  for (size_t i = lowest_was + 1; i < last_.size(); ++i)
    if (!was_moved[i] && !last_[i].culled) add_over(shifted(seen(last_[i]), dy));

  // The repaints outside the moved pixels stay; inside them only what the move cannot give.
  std::vector<SDL_Rect> outside;
  for (const SDL_Rect& r : dirty_) {
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &to, &in)) {
      outside.push_back(r);
      continue;
    }
    const int x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
    const SDL_Rect rest[4] = {{x0, y0, r.w, in.y - y0}, {x0, in.y + in.h, r.w, y1 - in.y - in.h},
                              {x0, in.y, in.x - x0, in.h}, {in.x + in.w, in.y, x1 - in.x - in.w, in.h}};
    for (const SDL_Rect& q : rest)
      if (q.w > 0 && q.h > 0) outside.push_back(q);
  }
  dirty_ = std::move(outside);
  dirty_.insert(dirty_.end(), over.begin(), over.end());
  moved_strips_ = subtract(to, right);
  moves_.push_back({to, dy});
  return true;
}

void Canvas::move_pixels(const Move& m) {
  const SDL_Rect from = shifted(m.to, -m.dy);
  if (uint8_t* px = surface_pixels()) {
    SDL_RenderFlush(r_);  // queued drawing reaches the pixels first
    const int pitch = frame_surface_->pitch;
    const size_t row = static_cast<size_t>(m.to.w) * 4;
    auto line = [&](int y) { return px + static_cast<size_t>(y) * pitch + static_cast<size_t>(m.to.x) * 4; };
    if (m.dy < 0)
      for (int y = 0; y < m.to.h; ++y) std::memmove(line(m.to.y + y), line(from.y + y), row);
    else
      for (int y = m.to.h; y-- > 0;) std::memmove(line(m.to.y + y), line(from.y + y), row);
    return;
  }
  // A texture cannot be drawn onto itself: through a scratch texture.
  if (!scratch_ || scratch_w_ < m.to.w || scratch_h_ < m.to.h) {
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_w_ = std::max(scratch_w_, m.to.w);
    scratch_h_ = std::max(scratch_h_, m.to.h);
    scratch_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, scratch_w_, scratch_h_);
  }
  const SDL_Rect at{0, 0, m.to.w, m.to.h};
  if (!scratch_) {  // no room: what was to move is repainted instead
    redrawn_.push_back(m.to);
    return;
  }
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
  SDL_SetRenderTarget(r_, scratch_);
  SDL_RenderCopy(r_, target_, &from, &at);
  SDL_SetRenderTarget(r_, target_);
  SDL_RenderCopy(r_, scratch_, &at, &m.to);
}

// ---- The first frame, kept for the next start -----------------------------------------------

namespace {
// One drawn thing of a kept frame: what find_changes compares.
struct Kept {
  uint64_t id, look;
  int32_t x, y, w, h;
  uint32_t culled, spare;
};
static_assert(sizeof(Kept) == 40);
}  // namespace

uint8_t* Canvas::surface_pixels() const {
  const SDL_Surface* s = frame_surface_;
  const bool usable = s && s->w == out_w_ && s->h == out_h_ && s->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                      !SDL_MUSTLOCK(s);
  return usable ? static_cast<uint8_t*>(s->pixels) : nullptr;
}

// The build, the fonts and the renderer: another renderer may blend a pixel differently.
uint64_t Canvas::frame_identity() const {
  SDL_RendererInfo info{};
  const std::string renderer = SDL_GetRendererInfo(r_, &info) == 0 && info.name ? info.name : "";
  return picture_key("frame\n" + renderer + "\n" + fonts_.identity(), out_w_, out_h_);
}

bool Canvas::begin_from_kept_frame() {
  std::string list;
  bool ok = false;
  if (uint8_t* px = surface_pixels()) {
    ok = store_.find_frame(out_w_, out_h_, frame_identity(), px, frame_surface_->pitch, list);
  } else if (own_target_ && target_) {
    std::vector<uint8_t> px(static_cast<size_t>(out_w_) * out_h_ * 4);
    ok = store_.find_frame(out_w_, out_h_, frame_identity(), px.data(), out_w_ * 4, list) &&
         SDL_UpdateTexture(target_, nullptr, px.data(), out_w_ * 4) == 0;
  }
  if (!ok || list.empty() || list.size() % sizeof(Kept) != 0) return false;
  last_.assign(list.size() / sizeof(Kept), Item{});
  last_index_.clear();
  for (size_t i = 0; i < last_.size(); ++i) {
    Kept k;
    std::memcpy(&k, list.data() + i * sizeof(Kept), sizeof k);
    last_[i].id = k.id;
    last_[i].look = k.look;
    last_[i].rect = {k.x, k.y, k.w, k.h};
    last_[i].culled = k.culled != 0;
    last_index_[k.id] = i;
  }
  full_ = false;
  return true;
}

std::string Canvas::kept_list(const std::vector<Item>& items) const {
  std::string list(items.size() * sizeof(Kept), '\0');
  for (size_t i = 0; i < items.size(); ++i) {
    const SDL_Rect r = seen(items[i]);
    const Kept k{.id = items[i].id, .look = items[i].look, .x = r.x, .y = r.y, .w = r.w, .h = r.h,
                 .culled = items[i].culled ? 1u : 0u, .spare = 0};
    std::memcpy(list.data() + i * sizeof(Kept), &k, sizeof k);
  }
  return list;
}

void Canvas::keep_first_frame() {
  if (store_.dir().empty()) return;
  if (!surface_pixels() && store_.writes_later()) {
    frame_to_keep_ = own_target_ && target_;
    return;
  }
  const std::string list = kept_list(items_);
  SDL_RenderFlush(r_);  // queued drawing reaches the pixels first
  if (uint8_t* px = surface_pixels()) {
    store_.keep_frame(out_w_, out_h_, frame_identity(), px, frame_surface_->pitch, list);
  } else if (own_target_ && target_) {
    std::vector<uint8_t> px(static_cast<size_t>(out_w_) * out_h_ * 4);
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), out_w_ * 4) == 0)
      store_.keep_frame(out_w_, out_h_, frame_identity(), px.data(), out_w_ * 4, list);
  }
}

bool Canvas::keep_frame_now() {
  if (!frame_to_keep_) return false;
  frame_to_keep_ = false;
  if (!target_ || target_w_ != out_w_ || target_h_ != out_h_) return false;  // none drawn at this size yet
  const size_t n = static_cast<size_t>(out_w_) * out_h_ * 4;
  const std::unique_ptr<uint8_t[]> px(new (std::nothrow) uint8_t[n]);  // every byte is read into
  if (!px) return false;
  SDL_SetRenderTarget(r_, target_);
  const bool read = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.get(), out_w_ * 4) == 0;
  SDL_SetRenderTarget(r_, nullptr);
  if (read) store_.keep_frame(out_w_, out_h_, frame_identity(), px.get(), out_w_ * 4, kept_list(last_));
  return true;
}

// ---- Painting ------------------------------------------------------------------------------

// What the repaints of a frame look at, once: where each item not culled shows and its opaque
// parts there, in drawing order, so that a region scans only what meets it.
void Canvas::list_shown() {
  shown_.clear();
  edges_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (it.culled) continue;
    Shown s;
    s.vis = seen(it);
    if (s.vis.w <= 0 || s.vis.h <= 0) continue;
    s.index = static_cast<uint32_t>(i);
    if (it.opaque) s.solid[0] = s.vis;
    meet(it.core[0], s.vis, s.solid[1]);
    meet(it.core[1], s.vis, s.solid[2]);
    shown_.push_back(s);
    edges_.push_back({s.vis.x, s.vis.y, s.vis.x + s.vis.w, s.vis.y + s.vis.h});
  }
  near_.resize(kMaxSplits + 1);
  near_count_.resize(kMaxSplits + 1);
  for (auto& n : near_) n.resize(std::max(n.size(), shown_.size()));
  across_.resize(std::max(across_.size(), shown_.size()));
  across_y0_ = across_y1_ = -1;
}

// A region is repainted in parts: where an opaque thing (or the opaque band of one) covers a
// large part of it, that part starts there and only the rest is painted from further down.
// Every part is painted whole, so any split gives the same pixels.
void Canvas::repaint(const SDL_Rect& region, int depth) {
  // What meets the region, from what met the region it was split from: each entry written and
  // kept as far as it meets, with no branch to guess wrong.
  const int x0 = region.x, x1 = region.x + region.w, y0 = region.y, y1 = region.y + region.h;
  auto meets = [&](uint32_t k) {
    const Edges& e = edges_[k];
    return static_cast<size_t>((e.x0 < x1) & (e.x1 > x0) & (e.y0 < y1) & (e.y1 > y0));
  };
  uint32_t* out = near_[static_cast<size_t>(depth)].data();
  size_t count = 0;
  if (depth == 0) {
    // Regions side by side (the gaps of a row of cards) share the scan across.
    if (y0 != across_y0_ || y1 != across_y1_) {
      across_y0_ = y0, across_y1_ = y1, across_n_ = 0;
      for (uint32_t k = 0; k < edges_.size(); ++k)
        across_[across_n_] = k, across_n_ += static_cast<size_t>((edges_[k].y0 < y1) & (edges_[k].y1 > y0));
    }
    for (size_t n = 0; n < across_n_; ++n) {
      const Edges& e = edges_[across_[n]];
      out[count] = across_[n], count += static_cast<size_t>((e.x0 < x1) & (e.x1 > x0));
    }
  } else {
    const uint32_t* from = near_[static_cast<size_t>(depth) - 1].data();
    for (size_t n = 0, m = near_count_[static_cast<size_t>(depth) - 1]; n < m; ++n) out[count] = from[n], count += meets(from[n]);
  }
  near_count_[static_cast<size_t>(depth)] = count;
  const std::span<const uint32_t> near(out, count);
  SDL_Rect part;
  // The topmost opaque thing covering the whole region: nothing under it shows.
  size_t start = near.size();
  for (size_t n = near.size(); n-- > 0;) {
    const Shown& sh = shown_[near[n]];
    if (contains(sh.solid[0], region) || contains(sh.solid[1], region) || contains(sh.solid[2], region)) {
      start = n;
      break;
    }
  }
  if (depth < kMaxSplits && area(region) >= kMinCover) {
    // The largest cover above the start, if it takes enough of the region to be worth a split.
    SDL_Rect best{};
    for (size_t n = start == near.size() ? 0 : start + 1; n < near.size(); ++n)
      for (const SDL_Rect& c : shown_[near[n]].solid)
        if (meet(c, region, part) && area(part) > area(best)) best = part;
    if (area(best) >= std::max(kMinCover, area(region) / 8)) {
      repaint(best, depth + 1);
      // The rest of the region: the bands above and below the cover, and beside it.
      const SDL_Rect rest[4] = {{x0, y0, region.w, best.y - y0},
                                {x0, best.y + best.h, region.w, y1 - best.y - best.h},
                                {x0, best.y, best.x - x0, best.h},
                                {best.x + best.w, best.y, x1 - best.x - best.w, best.h}};
      for (const SDL_Rect& r : rest)
        if (r.w > 0 && r.h > 0) repaint(r, depth + 1);
      return;
    }
  }
  SDL_RenderSetClipRect(r_, &region);
  // Drawn within its opaque band.
  const bool solid = start < near.size() && !items_[shown_[near[start]].index].opaque;
  if (start == near.size()) {
    start = 0;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, kBars.r, kBars.g, kBars.b, 255);
    SDL_RenderFillRect(r_, &region);
    const SDL_Rect ground{static_cast<int>(std::lround(off_x_)), static_cast<int>(std::lround(off_y_)),
                          static_cast<int>(std::lround(kCanvasW * scale_)), static_cast<int>(std::lround(kCanvasH * scale_))};
    if (SDL_IntersectRect(&ground, &region, &part)) {
      SDL_SetRenderDrawColor(r_, kGround.r, kGround.g, kGround.b, 255);
      SDL_RenderFillRect(r_, &part);
    }
  }
  for (size_t n = start; n < near.size(); ++n) {
    const Shown& sh = shown_[near[n]];
    const Item& it = items_[sh.index];
    meet(sh.vis, region, part);
    if (it.clips) SDL_RenderSetClipRect(r_, &part);
    paint(it, solid && n == start);
    if (it.clips) SDL_RenderSetClipRect(r_, &region);
  }
}

// `solid`: what the clip shows of it is opaque, so it is copied rather than blended (an opaque
// pixel blended is the pixel itself).
void Canvas::paint(const Item& it, bool solid) {
  switch (it.type) {
    case Item::Type::Fill:
      if (!it.opaque && fill_in_surface(it)) break;
      SDL_SetRenderDrawBlendMode(r_, it.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r_, it.color.r, it.color.g, it.color.b, it.color.a);
      SDL_RenderFillRect(r_, &it.rect);
      break;
    case Item::Type::Rounded:
      if (solid) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, it.color.r, it.color.g, it.color.b, it.color.a);
        SDL_RenderFillRect(r_, &it.rect);
      } else {
        rounded_.draw(it.rect, it.radius, it.color);
      }
      break;
    case Item::Type::Placeholder:
      draw_placeholder(r_, floats(it.rect), it.color.a / 255.0f);
      break;
    case Item::Type::Picture:
    case Item::Type::Text: {
      if (it.type == Item::Type::Picture && !pictures_.ready(*it.picture)) {
        draw_placeholder(r_, floats(it.rect), it.color.a / 255.0f);
        break;
      }
      if (it.type == Item::Type::Text && !texts_.ready(*it.text)) break;
      SDL_Texture* t = it.type == Item::Type::Text ? it.text->tex : it.picture->tex;
      if (!t) break;
      SDL_SetTextureBlendMode(t, it.opaque || solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      if (it.type == Item::Type::Picture) SDL_SetTextureColorMod(t, it.color.r, it.color.g, it.color.b);
      SDL_SetTextureAlphaMod(t, it.color.a);
      const bool native = it.type == Item::Type::Text ? (it.rect.w == it.src.w && it.rect.h == it.src.h) : it.sized;
      const SDL_Rect dst = native ? SDL_Rect{it.rect.x, it.rect.y, it.src.w, it.src.h} : it.rect;
      // Into the frame's pixels where it can be: an opaque one copied, a see-through one blended
      // by our own blend.
      const bool tinted = it.type == Item::Type::Picture;
      const Tint tint{tinted ? it.color.r : Uint8{255}, tinted ? it.color.g : Uint8{255}, tinted ? it.color.b : Uint8{255}, it.color.a};
      if (native && !it.flip && copy_in_surface(t, it.src, dst, tint, it.opaque || solid)) break;
      if (it.flip)
        SDL_RenderCopyEx(r_, t, &it.src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(it.flip));
      else
        SDL_RenderCopy(r_, t, &it.src, &dst);
      break;
    }
  }
}

}  // namespace lv
