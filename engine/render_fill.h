#pragma once
// A colour at an opacity blended over a rectangle of ARGB8888 pixels, giving exactly the pixels
// SDL's software renderer gives, a row at a time the compiler can widen: the dimmed backdrop of
// a panel (two million pixels at each opening) costs a fraction of SDL's pixel-at-a-time loop.

#include <cstdint>

#include <SDL_pixels.h>
#include <SDL_rect.h>

namespace lv {

// Blends `c` (its alpha the opacity) over `r` of the pixels at `pixels`, `pitch` bytes a row.
void blend_fill(uint8_t* pixels, int pitch, const SDL_Rect& r, SDL_Color c);

}  // namespace lv
