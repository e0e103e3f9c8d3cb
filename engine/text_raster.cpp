#include "engine/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/rich_text.h"
#include "engine/text_layout.h"
#include "engine/text_utf8.h"

namespace lv {

namespace {

constexpr int kMaxSide = 4096;  // larger pictures are cut: no text of the game comes near
constexpr int kMinShrinkPx = 6;

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Straight-alpha "over" of one ARGB8888 surface onto another at (x, y).
void composite(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  for (int sy = 0; sy < src->h; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
    for (int sx = 0; sx < src->w; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= dst->w) continue;
      const Uint32 sp = s[sx];
      const float sa = (sp >> 24) / 255.0f;
      if (sa <= 0) continue;
      const Uint32 dp = d[dx];
      const float da = (dp >> 24) / 255.0f;
      const float oa = sa + da * (1 - sa);
      auto mix = [&](int shift) {
        const float sc = ((sp >> shift) & 0xFF) / 255.0f, dc = ((dp >> shift) & 0xFF) / 255.0f;
        return static_cast<Uint32>(byte((sc * sa + dc * da * (1 - sa)) / oa)) << shift;
      };
      d[dx] = (static_cast<Uint32>(byte(oa)) << 24) | mix(16) | mix(8) | mix(0);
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

Laid lay(FontSet& fonts, const TextStyle& st, int px) {
  Laid out;
  TTF_Font* main = fonts.font(Face::Main, px, st.bold);
  if (!main) return out;
  out.skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(main) * st.line_spacing)));
  out.ascent = TTF_FontAscent(main);
  const int wrap = st.wrap && st.box_w > 0 ? st.box_w : 0;
  const auto lines = layout_text(parse_rich_text(st.text, st.color), fonts, px, st.bold, wrap);
  for (auto& line : lines) {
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
  out.h = (static_cast<int>(out.lines.size()) - 1) * out.skip + TTF_FontHeight(main);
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

}  // namespace

int outline_px(int px) { return std::max(1, static_cast<int>(std::lround(px * 0.06))); }

std::string TextStyle::key() const {
  auto col = [](const Color& c) {
    char b[40];
    std::snprintf(b, sizeof b, "%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return std::string(b);
  };
  std::string k = std::to_string(px) + (bold ? "b" : "n") + std::to_string(static_cast<int>(align)) +
                  (wrap ? "w" : "u") + std::to_string(box_w) + "x" + std::to_string(box_h) +
                  (shrink_to_fit ? "s" : "f") + (overflow == Overflow::ClipTop ? "c" : "v") +
                  std::to_string(std::lround(line_spacing * 100)) + col(color);
  if (gradient) k += "g" + col(gradient->first) + col(gradient->second);
  if (outline) k += "o" + col(*outline);
  return k + "|" + text;
}

SDL_Surface* rasterize_text(FontSet& fonts, const TextStyle& st) {
  if (st.text.empty() || !fonts.usable()) return nullptr;
  int px = std::clamp(st.px, 1, 512);
  Laid laid = lay(fonts, st, px);
  while (st.shrink_to_fit && px > kMinShrinkPx && st.box_h > 0 &&
         (laid.h > st.box_h || (!st.wrap && st.box_w > 0 && laid.w > st.box_w))) {
    px = std::max(kMinShrinkPx, static_cast<int>(px * 0.92f));
    laid = lay(fonts, st, px);
  }
  const int o = st.outline ? outline_px(px) : 0;
  int pad_top = 0;
  if (st.overflow == Overflow::ClipTop) clip_top(laid, st.box_h - 2 * o, pad_top);
  if (laid.w <= 0 || laid.h <= 0) return nullptr;

  const int w = std::min(kMaxSide, laid.w + 2 * o), h = std::min(kMaxSide, pad_top + laid.h + 2 * o);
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
