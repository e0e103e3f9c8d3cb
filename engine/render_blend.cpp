/*
 * Blends rows of ARGB8888 pixels with integer arithmetic that has to match SDL's software renderer
 * byte for byte. blend_copy picks the plain or the tinted row; with SSE2 a row goes four pixels at
 * a time and its last few one by one, so the scalar and vector forms must give equal results.
 * check draws a table of pixels through SDL and through blend_copy and compares them, and
 * blend_matches keeps the answer for callers to ask before relying on blend_copy.
 */
#include "engine/render_blend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lv {

namespace {

// x / 255 for x up to 255 * 255, as SDL divides.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// SDL's blend of a pixel with its own opacity on x86, where it blends with MMX: each channel
// weighted by the opacity and what lies under by its rest, each product shifted down by 8; an
// opaque pixel is copied and a clear one leaves the pixel under it.
inline uint32_t plain_pixel(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // The opacity channel is weighted by 255, not by itself. With opacity 128, red 200 over 100
    // gives 100 + 49 = 149, and over an opaque pixel the opacity becomes 127 + 126 = 253.
    const uint32_t weight = shift == 24 ? 255 : a;
    const uint32_t c = (((s >> shift) & 255) * weight >> 8) + (((d >> shift) & 255) * (255 - a) >> 8);
    out |= std::min<uint32_t>(c, 255) << shift;
  }
  return out;
}

// SDL's blend of a tinted pixel (its generic blitter): the tint divides each channel, the colour
// is premultiplied by the opacity, and what lies under keeps (255 - opacity) / 255 of itself.
inline uint32_t tinted_pixel(uint32_t s, uint32_t d, Tint t) {
  // Each product is rounded down by itself, and that order matters. Red 200 at opacity 131 over
  // red 100 gives 102 + 48 = 150, while dividing the sum 38600 once would give 151.
  const uint32_t sa = div255((s >> 24) * t.a);
  const uint32_t sr = div255(div255(((s >> 16) & 255) * t.r) * sa), sg = div255(div255(((s >> 8) & 255) * t.g) * sa),
                 sb = div255(div255((s & 255) * t.b) * sa);
  const uint32_t inv = 255 - sa;
  // A premultiplied channel is at most sa and the part under it at most 255 - sa, so no sum passes
  // 255 and carries into the next channel.
  return (sa + div255(inv * (d >> 24))) << 24 | (sr + div255(inv * ((d >> 16) & 255))) << 16 |
         (sg + div255(inv * ((d >> 8) & 255))) << 8 | (sb + div255(inv * (d & 255)));
}

#if defined(__SSE2__)
inline __m128i div255x8(__m128i x) {
  // Fits 16 unsigned bits even for 255 * 255: 65025 + 1 + 254 = 65280.
  const __m128i one = _mm_set1_epi16(1);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}
// Each pixel's opacity (lane 3 of its four) in all four of its lanes.
inline __m128i spread_alpha(__m128i px) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xFF), 0xFF); }

// Two pixels, unpacked to 16 bits a channel (B G R A B G R A).
inline __m128i plain_two(__m128i s, __m128i d) {
  const __m128i a = spread_alpha(s);
  const __m128i alpha_lanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i weight = _mm_or_si128(a, alpha_lanes);
  // Flipping the low eight bits of a value up to 255 gives 255 minus it: 128 becomes 127.
  const __m128i rest = _mm_xor_si128(a, _mm_set1_epi16(255));
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, weight), 8), _mm_srli_epi16(_mm_mullo_epi16(d, rest), 8));
}
inline __m128i tinted_two(__m128i s, __m128i d, __m128i tint) {
  const __m128i t = div255x8(_mm_mullo_epi16(s, tint));
  const __m128i a = spread_alpha(t);
  const __m128i alpha_lanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i keep_alpha = _mm_set_epi16(0, 255, 255, 255, 0, 255, 255, 255);
  // The opacity lane is multiplied by 255 and divided back, so it passes unchanged while the
  // colours are premultiplied.
  const __m128i pre = div255x8(_mm_mullo_epi16(t, _mm_or_si128(_mm_and_si128(a, keep_alpha), alpha_lanes)));
  const __m128i rest = _mm_xor_si128(a, _mm_set1_epi16(255));
  return _mm_add_epi16(pre, div255x8(_mm_mullo_epi16(d, rest)));
}
#endif

void plain_row(const uint32_t* s, uint32_t* d, int w) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= w; x += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i alpha = _mm_and_si128(sp, opaque);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero), full = _mm_cmpeq_epi32(alpha, opaque);
    const int clear_mask = _mm_movemask_epi8(clear), full_mask = _mm_movemask_epi8(full);
    // Four clear pixels leave the destination untouched; four opaque ones are stored below without
    // reading it.
    if (clear_mask == 0xFFFF) continue;
    if (full_mask == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sp);
      continue;
    }
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    const __m128i lo = plain_two(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
    const __m128i hi = plain_two(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
    __m128i out = _mm_packus_epi16(lo, hi);
    // The masks put back d where the source is clear and s where it is opaque, because plain_two
    // is not exact there: 255 * 255 >> 8 is 254.
    out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, full), out),
                       _mm_or_si128(_mm_and_si128(clear, dp), _mm_and_si128(full, sp)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
  }
#endif
  for (; x < w; ++x) d[x] = plain_pixel(s[x], d[x]);
}

void tinted_row(const uint32_t* s, uint32_t* d, int w, Tint t) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // _mm_set_epi16 lists the highest lane first, so blue lands in lane 0, as in the unpacked
  // pixels.
  const __m128i tint = _mm_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
  // Needs no masks, unlike plain_row: at opacity 0, div255(255 * d) is d again.
  for (; x + 4 <= w; x += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    const __m128i lo = tinted_two(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), tint);
    const __m128i hi = tinted_two(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), tint);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < w; ++x) d[x] = tinted_pixel(s[x], d[x], t);
}

// The renderer's blend of a table of pixels (every opacity over a spread of channels and grounds)
// against ours.
bool check(Tint t) {
  // 256 columns, so x runs through each opacity once; the last row is fully opaque. The upper half
  // lies over opaque ground, the lower over varying opacities.
  constexpr int kW = 256, kH = 48;
  SDL_Surface* ground = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = ground && pic ? SDL_CreateSoftwareRenderer(ground) : nullptr;
  // Stays false if a surface, the renderer or the texture cannot be made, so a failed check counts
  // as a mismatch.
  bool same = false;
  if (r) {
    std::vector<uint32_t> under(static_cast<size_t>(kW) * kH), ours;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t v = static_cast<uint32_t>(x * 37 + y * 101), u = static_cast<uint32_t>(x * 11 + y * 73 + 5);
        static_cast<uint32_t*>(pic->pixels)[y * kW + x] =
            static_cast<uint32_t>(y == kH - 1 ? 255 : x) << 24 | (v & 255) << 16 | ((v >> 3) & 255) << 8 | ((v * 7) & 255);
        under[static_cast<size_t>(y) * kW + x] = (y < kH / 2 ? 0xFF000000u : (u * 13 & 255) << 24) | (u & 255) << 16 |
                                                 ((255 - u) & 255) << 8 | ((u >> 2) & 255);
      }
    std::memcpy(ground->pixels, under.data(), under.size() * 4);
    SDL_Texture* tex = readable_texture(r, pic);
    if (tex) {
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(tex, t.r, t.g, t.b);
      SDL_SetTextureAlphaMod(tex, t.a);
      SDL_RenderCopy(r, tex, nullptr, nullptr);
      // SDL may queue drawing; the flush brings it into the ground's pixels before they are
      // compared.
      SDL_RenderFlush(r);
      ours = under;
      blend_copy(static_cast<const uint8_t*>(pic->pixels), pic->pitch, reinterpret_cast<uint8_t*>(ours.data()), kW * 4,
                 kW, kH, t);
      same = std::memcmp(ours.data(), ground->pixels, ours.size() * 4) == 0;
      SDL_DestroyTexture(tex);
    }
    // The renderer draws into ground, so it goes before that surface is freed.
    SDL_DestroyRenderer(r);
  }
  SDL_FreeSurface(pic);
  SDL_FreeSurface(ground);
  return same;
}

}  // namespace

// Pitches are in bytes and may exceed w * 4; whatever lies beyond w in a row is left alone.
void blend_copy(const uint8_t* src, int src_pitch, uint8_t* dst, int dst_pitch, int w, int h, Tint t) {
  for (int y = 0; y < h; ++y) {
    const auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * src_pitch);
    auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * dst_pitch);
    if (t.plain())
      plain_row(s, d, w);
    else
      tinted_row(s, d, w, t);
  }
}

bool blend_matches(Tint t) {
  if (t.plain()) {
    static const bool plain = check({});
    return plain;
  }
  // Run on the first call and kept for the life of the program. Three samples stand for all
  // lowered tints: opacity alone, colour alone, and both.
  static const bool tinted = check({255, 255, 255, 131}) && check({200, 90, 17, 255}) && check({3, 255, 128, 250});
  return tinted;
}

SDL_Texture* readable_texture(SDL_Renderer* r, SDL_Surface* s) {
  SDL_RendererInfo info{};
  if (s && s->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_GetRendererInfo(r, &info) == 0 && info.name &&
      std::strcmp(info.name, "software") == 0) {
    if (SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h)) {
      if (SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) == 0) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
      }
      // If the pixels cannot be uploaded, this texture is dropped and SDL's own route below is
      // tried; the caller owns whichever texture comes back.
      SDL_DestroyTexture(t);
    }
  }
  return SDL_CreateTextureFromSurface(r, s);
}

}  // namespace lv
