#pragma once
// Plain shapes for controls without pictures: rounded rectangles and the missing-picture mark.

#include <vector>

#include <SDL_render.h>

namespace lv {

struct Color;

// A rectangle of `c` (alpha as given) with corners of `radius` pixels (0: square).
void fill_rounded_rect(SDL_Renderer* r, const SDL_FRect& rect, float radius, const Color& c);
// The triangles fill_rounded_rect draws for a radius of at least half a pixel (and no more than
// half the rectangle's width or height), all of `col`.
void rounded_fan(const SDL_FRect& rect, float radius, SDL_Color col, std::vector<SDL_Vertex>& v, std::vector<int>& idx);

// The stand-in for a picture that could not be found: magenta with a dark cross, at `alpha`.
void draw_placeholder(SDL_Renderer* r, const SDL_FRect& rect, float alpha);

}  // namespace lv
