#include "engine/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/rich_text.h"
#include "engine/text_layout.h"
#include "engine/text_utf8.h"

namespace lv {

namespace {

constexpr int kMaxSide = 4096;  // larger pictures are cut: no text of the game comes near
constexpr int kMinShrinkPx = 6;

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

uint32_t over_pixel(uint32_t dp, uint32_t sp) {
  const float sa = (sp >> 24) / 255.0f;
  if (sa <= 0) return dp;
  const float da = (dp >> 24) / 255.0f;
  const float oa = sa + da * (1 - sa);
  auto mix = [&](int shift) {
    const float sc = ((sp >> shift) & 0xFF) / 255.0f, dc = ((dp >> shift) & 0xFF) / 255.0f;
    return static_cast<Uint32>(byte((sc * sa + dc * da * (1 - sa)) / oa)) << shift;
  };
  return (static_cast<Uint32>(byte(oa)) << 24) | mix(16) | mix(8) | mix(0);
}

namespace {

// Straight-alpha "over" of one ARGB8888 surface onto another at (x, y). Over nothing, or opaque,
// a pixel comes out as it was (over_pixel's arithmetic gives it back exactly): most of a text's
// pixels, whose pieces seldom meet, are copied.
void composite(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  for (int sy = 0; sy < src->h; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
    const int from = std::max(0, -x), to = std::min(src->w, dst->w - x);
    for (int sx = from; sx < to; ++sx) {
      const Uint32 sp = s[sx];
      if ((sp >> 24) == 0) continue;
      Uint32& dp = d[x + sx];
      dp = (dp >> 24) == 0 || (sp >> 24) == 255 ? sp : over_pixel(dp, sp);
    }
  }
}

// Over rows `from` to the bottom: the letters, not the room left above them.
void apply_gradient(SDL_Surface* s, Color top, Color bottom, int from) {
  const int rows = s->h - from;
  for (int y = from; y < s->h; ++y) {
    const float t = rows > 1 ? static_cast<float>(y - from) / (rows - 1) : 0;
    const float m[4] = {top.a + (bottom.a - top.a) * t, top.r + (bottom.r - top.r) * t,
                        top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t};
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = row[x];
      if (p == 0) continue;  // nothing there stays nothing
      Uint32 out = 0;
      for (int k = 0; k < 4; ++k) {
        const int shift = 24 - 8 * k;
        out |= static_cast<Uint32>(byte(((p >> shift) & 0xFF) / 255.0f * m[k])) << shift;
      }
      row[x] = out;
    }
  }
}

SDL_Surface* blank(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) std::memset(s->pixels, 0, static_cast<size_t>(s->pitch) * s->h);
  return s;
}

// Renders one stretch of glyphs of one face and colour, as ARGB8888.
SDL_Surface* render_piece(TTF_Font* font, const std::string& utf8, Color c) {
  if (!font || utf8.empty()) return nullptr;
  SDL_Surface* raw = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
  if (!raw) return nullptr;
  if (raw->format->format == SDL_PIXELFORMAT_ARGB8888) return raw;
  SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return out;
}

struct Piece {
  std::string utf8;
  Face face;
  Color color;
  int x = 0;  // from the line's left edge
};

struct Laid {
  std::vector<std::vector<Piece>> lines;
  std::vector<int> widths;
  int w = 0, h = 0, skip = 0, ascent = 0;
};

// One laid-out line as pieces of one face and colour each, placed along it.
void add_line(FontSet& fonts, const TextStyle& st, int px, const TextLine& line, Laid& out) {
  std::vector<Piece> pieces;
  for (auto& g : line.glyphs) {
    if (pieces.empty() || pieces.back().face != g.face || !(pieces.back().color == g.color))
      pieces.push_back({"", g.face, g.color});
    append_utf8(pieces.back().utf8, g.cp);
  }
  // Measured as drawn (kerning included) so neighbouring pieces meet exactly.
  int x = 0;
  for (auto& p : pieces) {
    p.x = x;
    int w = 0, h = 0;
    if (TTF_Font* f = fonts.font(p.face, px, st.bold)) TTF_SizeUTF8(f, p.utf8.c_str(), &w, &h);
    x += w;
  }
  out.widths.push_back(x);
  out.w = std::max(out.w, x);
  out.lines.push_back(std::move(pieces));
}

void add_bytes(std::string& k, const void* p, size_t n) { k.append(static_cast<const char*>(p), n); }
void add_color(std::string& k, const Color& c) {
  const float v[4] = {c.r, c.g, c.b, c.a};
  add_bytes(k, v, sizeof v);
}

}  // namespace

// Paragraphs laid out (by their runs, size and width) and lines drawn (by their pieces and
// style), each with the clock of the drawing that last used it.
struct TextLines::Impl {
  struct Para {
    Laid laid;  // its lines and widths only
    uint64_t used = 0;
  };
  struct Strip {
    SDL_Surface* s = nullptr;  // null: nothing to draw
    int x0 = 0, y0 = 0;        // its top-left from the line's own
    uint64_t used = 0;
  };
  static constexpr size_t kMaxParas = 512;
  static constexpr size_t kBudgetBytes = 4u << 20;
  std::unordered_map<std::string, Para> paras;
  std::unordered_map<std::string, Strip> strips;
  size_t bytes = 0;
  uint64_t clock = 0;

  ~Impl() { clear(); }
  void clear() {
    for (auto& [k, st] : strips) SDL_FreeSurface(st.s);
    strips.clear();
    paras.clear();
    bytes = 0;
  }
  // What the drawing just made used stays; the rest goes, least recently used first.
  void trim() {
    if (paras.size() > kMaxParas)
      std::erase_if(paras, [&](const auto& kv) { return kv.second.used != clock; });
    if (bytes <= kBudgetBytes) return;
    std::vector<std::pair<uint64_t, std::string>> order;
    for (auto& [k, st] : strips)
      if (st.used != clock) order.emplace_back(st.used, k);
    std::sort(order.begin(), order.end());
    for (auto& [used, k] : order) {
      if (bytes <= kBudgetBytes) break;
      auto it = strips.find(k);
      if (it->second.s) bytes -= static_cast<size_t>(it->second.s->pitch) * it->second.s->h;
      SDL_FreeSurface(it->second.s);
      strips.erase(it);
    }
  }
};

TextLines::TextLines() : impl(std::make_unique<Impl>()) {}
TextLines::~TextLines() = default;
void TextLines::clear() { impl->clear(); }
size_t TextLines::bytes() const { return impl->bytes; }

namespace {

constexpr size_t kMaxLaidBytes = 16000;  // within the layout's glyph bound, so paragraphs lay out as the whole

Laid lay(FontSet& fonts, const TextStyle& st, int px, TextLines::Impl* kept) {
  Laid out;
  TTF_Font* main = fonts.font(Face::Main, px, st.bold);
  if (!main) return out;
  out.skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(main) * st.line_spacing)));
  out.ascent = TTF_FontAscent(main);
  const int line_h = TTF_FontHeight(main);  // read now: the font may be set otherwise by the next ask
  const int wrap = st.wrap && st.box_w > 0 ? st.box_w : 0;
  const auto runs = parse_rich_text(st.text, st.color);
  if (!kept || st.text.size() > kMaxLaidBytes) {
    for (auto& line : layout_text(runs, fonts, px, st.bold, wrap)) add_line(fonts, st, px, line, out);
  } else {
    // Each paragraph (between hard breaks) lays out alone as it would within the whole text.
    std::vector<RichRun> para;
    auto finish = [&] {
      std::string key;
      const int head[3] = {px, st.bold ? 1 : 0, wrap};
      add_bytes(key, head, sizeof head);
      for (const RichRun& r : para) {
        add_color(key, r.color);
        const size_t n = r.text.size();
        add_bytes(key, &n, sizeof n);
        key += r.text;
      }
      auto [it, fresh] = kept->paras.try_emplace(std::move(key));
      if (fresh)
        for (auto& line : layout_text(para, fonts, px, st.bold, wrap)) add_line(fonts, st, px, line, it->second.laid);
      it->second.used = kept->clock;
      const Laid& p = it->second.laid;
      out.lines.insert(out.lines.end(), p.lines.begin(), p.lines.end());
      out.widths.insert(out.widths.end(), p.widths.begin(), p.widths.end());
      out.w = std::max(out.w, p.w);
      para.clear();
    };
    for (const RichRun& run : runs) {
      for (size_t from = 0;;) {
        const size_t nl = run.text.find('\n', from);
        if (nl != from && from < run.text.size()) para.push_back({run.text.substr(from, nl - from), run.color});
        if (nl == std::string::npos) break;
        finish();
        from = nl + 1;
      }
    }
    finish();
  }
  out.h = (static_cast<int>(out.lines.size()) - 1) * out.skip + line_h;
  return out;
}

// Keeps the last lines that fit in `room` pixels of height (one at the least); when it drops
// any, `pad_top` puts the rest at the bottom of the room. A final line break adds no blank line
// at the bottom, so a log whose entries end in one shows its newest entry there.
void clip_top(Laid& laid, int room, int& pad_top) {
  if (laid.lines.empty()) return;
  const int line_h = laid.h - (static_cast<int>(laid.lines.size()) - 1) * laid.skip;
  while (laid.lines.size() > 1 && laid.lines.back().empty()) {
    laid.lines.pop_back();
    laid.widths.pop_back();
  }
  const long fit = std::max(1, (room - line_h) / laid.skip + 1);
  const long drop = static_cast<long>(laid.lines.size()) - fit;
  if (room > 0 && drop > 0) {
    laid.lines.erase(laid.lines.begin(), laid.lines.begin() + drop);
    laid.widths.erase(laid.widths.begin(), laid.widths.begin() + drop);
  }
  laid.w = *std::max_element(laid.widths.begin(), laid.widths.end());
  laid.h = (static_cast<int>(laid.lines.size()) - 1) * laid.skip + line_h;
  if (room > 0 && drop > 0) pad_top = std::max(0, room - laid.h);
}

// A line drawn alone, its letters over its outline, as tight as its pieces: its pixels are the
// ones the whole text's drawing gives it wherever no other line's reach them.
TextLines::Impl::Strip draw_line(FontSet& fonts, const TextStyle& st, int px, int o, int ascent,
                                 const std::vector<Piece>& pieces) {
  struct Part {
    SDL_Surface* s;
    int x, y;
    bool under;
  };
  std::vector<Part> parts;
  for (auto& p : pieces) {
    TTF_Font* f = fonts.font(p.face, px, st.bold);
    if (!f) continue;
    const int y = ascent - TTF_FontAscent(f);
    if (SDL_Surface* s = render_piece(f, p.utf8, p.color)) parts.push_back({s, p.x, y, false});
    if (st.outline)
      if (SDL_Surface* s = render_piece(fonts.font(p.face, px, st.bold, o), p.utf8, *st.outline))
        parts.push_back({s, p.x - o, y - o, true});
  }
  TextLines::Impl::Strip out;
  if (parts.empty()) return out;
  int x1 = parts[0].x, y1 = parts[0].y;
  out.x0 = x1;
  out.y0 = y1;
  for (const Part& p : parts) {
    out.x0 = std::min(out.x0, p.x);
    out.y0 = std::min(out.y0, p.y);
    x1 = std::max(x1, p.x + p.s->w);
    y1 = std::max(y1, p.y + p.s->h);
  }
  SDL_Surface* fill = blank(x1 - out.x0, y1 - out.y0);
  SDL_Surface* under = st.outline && fill ? blank(fill->w, fill->h) : nullptr;
  for (const Part& p : parts) {
    if (fill && (!p.under || under)) composite(p.under ? under : fill, p.s, p.x - out.x0, p.y - out.y0);
    SDL_FreeSurface(p.s);
  }
  if (under) {
    composite(under, fill, 0, 0);
    SDL_FreeSurface(fill);
    fill = under;
  }
  out.s = fill;
  return out;
}

// The text from its lines' strips, drawn or kept; null when two lines' pixels would meet, where
// the order of drawing decides them.
SDL_Surface* from_lines(TextLines::Impl& kept, FontSet& fonts, const TextStyle& st, int px, int o, const Laid& laid,
                        int pad_top, int w, int h) {
  struct Placed {
    const TextLines::Impl::Strip* strip;
    int x, y;
  };
  std::vector<Placed> placed;
  int reached = std::numeric_limits<int>::min();
  for (size_t i = 0; i < laid.lines.size(); ++i) {
    const int top = pad_top + static_cast<int>(i) * laid.skip + o;
    if (top >= h) break;
    if (laid.lines[i].empty()) continue;
    std::string key;
    const int head[3] = {px, st.bold ? 1 : 0, o};
    add_bytes(key, head, sizeof head);
    if (st.outline) add_color(key, *st.outline);
    for (const Piece& p : laid.lines[i]) {
      const int pf[2] = {static_cast<int>(p.face), p.x};
      add_bytes(key, pf, sizeof pf);
      add_color(key, p.color);
      const size_t n = p.utf8.size();
      add_bytes(key, &n, sizeof n);
      key += p.utf8;
    }
    auto [it, fresh] = kept.strips.try_emplace(std::move(key));
    if (fresh) {
      it->second = draw_line(fonts, st, px, o, laid.ascent, laid.lines[i]);
      if (it->second.s) kept.bytes += static_cast<size_t>(it->second.s->pitch) * it->second.s->h;
    }
    it->second.used = kept.clock;
    const TextLines::Impl::Strip& strip = it->second;
    if (!strip.s) continue;
    const int slack = laid.w - laid.widths[i];
    const int left = o + (st.align == Align::Left ? 0 : st.align == Align::Center ? slack / 2 : slack);
    const int y = top + strip.y0;
    if (y < reached) return nullptr;
    reached = y + strip.s->h;
    placed.push_back({&strip, left + strip.x0, y});
  }
  SDL_Surface* out = blank(w, h);
  if (!out) return nullptr;
  for (const Placed& p : placed) {
    const SDL_Surface* s = p.strip->s;
    const int from_x = std::max(0, -p.x), to_x = std::min(s->w, w - p.x);
    if (to_x <= from_x) continue;
    for (int sy = std::max(0, -p.y); sy < s->h && p.y + sy < h; ++sy)
      std::memcpy(static_cast<Uint8*>(out->pixels) + (p.y + sy) * out->pitch + (p.x + from_x) * 4,
                  static_cast<const Uint8*>(s->pixels) + sy * s->pitch + from_x * 4, static_cast<size_t>(to_x - from_x) * 4);
  }
  return out;
}

}  // namespace

int outline_px(int px) { return std::max(1, static_cast<int>(std::lround(px * 0.06))); }

// Made for every text of every frame, so by hand: the same string as decimal and %02x formatting.
std::string TextStyle::key() const {
  std::string k;
  k.reserve(64 + text.size());
  auto num = [&](long v) {
    char b[24];
    int n = 0;
    const bool neg = v < 0;
    unsigned long u = neg ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do b[n++] = static_cast<char>('0' + u % 10); while (u /= 10);
    if (neg) k += '-';
    while (n) k += b[--n];
  };
  auto col = [&](const Color& c) {
    static const char hex[] = "0123456789abcdef";
    for (Uint8 v : {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}) k += hex[v >> 4], k += hex[v & 15];
  };
  num(px);
  k += bold ? 'b' : 'n';
  num(static_cast<int>(align));
  k += wrap ? 'w' : 'u';
  num(box_w);
  k += 'x';
  num(box_h);
  k += shrink_to_fit ? 's' : 'f';
  k += overflow == Overflow::ClipTop ? 'c' : 'v';
  num(std::lround(line_spacing * 100));
  col(color);
  if (gradient) k += 'g', col(gradient->first), col(gradient->second);
  if (outline) k += 'o', col(*outline);
  k += '|';
  k += text;
  return k;
}

SDL_Surface* rasterize_text(FontSet& fonts, const TextStyle& st, TextLines* lines) {
  if (st.text.empty() || !fonts.usable()) return nullptr;
  TextLines::Impl* kept = lines ? lines->impl.get() : nullptr;
  if (kept) ++kept->clock;
  struct Trim {
    TextLines::Impl* k;
    ~Trim() {
      if (k) k->trim();
    }
  } trim{kept};
  int px = std::clamp(st.px, 1, 512);
  Laid laid = lay(fonts, st, px, kept);
  while (st.shrink_to_fit && px > kMinShrinkPx && st.box_h > 0 &&
         (laid.h > st.box_h || (!st.wrap && st.box_w > 0 && laid.w > st.box_w))) {
    px = std::max(kMinShrinkPx, static_cast<int>(px * 0.92f));
    laid = lay(fonts, st, px, kept);
  }
  const int o = st.outline ? outline_px(px) : 0;
  int pad_top = 0;
  if (st.overflow == Overflow::ClipTop) clip_top(laid, st.box_h - 2 * o, pad_top);
  if (laid.w <= 0 || laid.h <= 0) return nullptr;

  const int w = std::min(kMaxSide, laid.w + 2 * o), h = std::min(kMaxSide, pad_top + laid.h + 2 * o);
  // A gradient runs over the whole text, so its lines are not each their own.
  if (kept && !st.gradient && laid.lines.size() > 1)
    if (SDL_Surface* s = from_lines(*kept, fonts, st, px, o, laid, pad_top, w, h)) return s;
  SDL_Surface* fill = blank(w, h);
  if (!fill) return nullptr;
  SDL_Surface* under = st.outline ? blank(w, h) : nullptr;

  for (size_t i = 0; i < laid.lines.size(); ++i) {
    const int top = pad_top + static_cast<int>(i) * laid.skip + o;
    if (top >= h) break;
    const int slack = laid.w - laid.widths[i];
    const int left = o + (st.align == Align::Left ? 0 : st.align == Align::Center ? slack / 2 : slack);
    for (auto& p : laid.lines[i]) {
      TTF_Font* f = fonts.font(p.face, px, st.bold);
      if (!f) continue;
      // Pieces of another face sit on the same baseline as the main face's letters.
      const int y = top + laid.ascent - TTF_FontAscent(f);
      if (SDL_Surface* s = render_piece(f, p.utf8, p.color)) {
        composite(fill, s, left + p.x, y);
        SDL_FreeSurface(s);
      }
      if (under) {
        if (SDL_Surface* s = render_piece(fonts.font(p.face, px, st.bold, o), p.utf8, *st.outline)) {
          composite(under, s, left + p.x - o, y - o);
          SDL_FreeSurface(s);
        }
      }
    }
  }
  if (st.gradient) apply_gradient(fill, st.gradient->first, st.gradient->second, std::min(pad_top, h - 1));
  if (!under) return fill;
  composite(under, fill, 0, 0);
  SDL_FreeSurface(fill);
  return under;
}

}  // namespace lv
