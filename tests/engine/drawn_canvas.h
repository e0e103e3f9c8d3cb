#pragma once
// A canvas of its own for the drawing tests, on a software renderer of its own.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/host.h"
#include "engine/render_canvas.h"

namespace lvtest {

// One canvas on its own software renderer: its kept frame in a texture (as a window's, drawn
// through the renderer) or in the renderer's surface (as headless, some of it drawn straight
// into the pixels).
struct Drawn {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, lv::kCanvasW, lv::kCanvasH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  std::unique_ptr<lv::Canvas> canvas;
  Drawn(lv::FontSet& fonts, lv::PictureSource& pictures, bool in_texture) {
    canvas = std::make_unique<lv::Canvas>(r, fonts, pictures);
    if (in_texture) canvas->keep_frame_in_texture();
    else canvas->frame_in_surface(s);
  }
  ~Drawn() {
    canvas.reset();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
  }
  Drawn(const Drawn&) = delete;
  Drawn& operator=(const Drawn&) = delete;
  std::vector<uint32_t> draw(lv::Control& root, bool whole = false) {
    if (whole) canvas->redraw_all();
    canvas->draw(root);
    SDL_RenderFlush(r);
    const auto* px = static_cast<const uint32_t*>(s->pixels);
    return {px, px + lv::kCanvasW * lv::kCanvasH};
  }
  long painted() const {
    long n = 0;
    for (const SDL_Rect& q : canvas->redrawn()) n += static_cast<long>(q.w) * q.h;
    return n;
  }
};

}  // namespace lvtest
