#pragma once
// A translucent picture or text copied over ARGB8888 pixels, giving exactly the pixels SDL's
// software renderer gives, several pixels at a time: a fading card or banner (its opacity
// lowered, each pixel divided through SDL's pixel-at-a-time loop) and every see-through picture
// cost a fraction of the renderer's own blend.
//
// SDL picks its blend by what it was built for (a plain one per platform, another when the
// opacity or colour is lowered), so each of ours is used only once it has given, on a table of
// pixels, what the renderer gives on this machine (`blend_matches`).

#include <cstdint>

#include <SDL_pixels.h>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace lv {

// What the renderer multiplies a picture's pixels by: its colour and its opacity.
struct Tint {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool plain() const { return (r & g & b & a) == 255; }
};

// Blends `w` x `h` pixels of `src` over `dst` (rows `src_pitch`, `dst_pitch` bytes apart) as the
// software renderer blends a texture tinted `t`.
void blend_copy(const uint8_t* src, int src_pitch, uint8_t* dst, int dst_pitch, int w, int h, Tint t);

// Whether blend_copy gives the software renderer's pixels for tints like `t` here (checked once).
bool blend_matches(Tint t);

// A texture of `s` whose pixels the canvas can read when it draws into a surface (with the
// software renderer, a streaming texture is its own surface); else as SDL makes one.
SDL_Texture* readable_texture(SDL_Renderer* r, SDL_Surface* s);

}  // namespace lv
