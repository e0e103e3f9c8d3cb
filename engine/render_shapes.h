#pragma once
// Plain shapes for controls without pictures: rounded rectangles and the missing-picture mark.

struct SDL_Renderer;
struct SDL_FRect;

namespace lv {

struct Color;

// A rectangle of `c` (alpha as given) with corners of `radius` pixels (0: square).
void fill_rounded_rect(SDL_Renderer* r, const SDL_FRect& rect, float radius, const Color& c);

// The stand-in for a picture that could not be found: magenta with a dark cross, at `alpha`.
void draw_placeholder(SDL_Renderer* r, const SDL_FRect& rect, float alpha);

}  // namespace lv
