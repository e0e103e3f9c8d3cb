#pragma once
// Draws the scene onto one renderer: the 1080 x 1920 canvas scaled to fit its output and
// centred with black bars. Controls are drawn in document order, parents before children;
// hidden controls (effective opacity 0) and templates are skipped with their subtrees.

#include <memory>

#include "engine/control.h"
#include "engine/render_pictures.h"
#include "engine/text_cache.h"

struct SDL_Renderer;
struct SDL_FRect;

namespace lv {

class Canvas {
 public:
  Canvas(SDL_Renderer* renderer, FontSet& fonts, PictureSource& pictures);

  // The output's size in pixels; sets the scale and the bars.
  void set_output(int w, int h);
  float scale() const { return scale_; }
  // Output pixel to canvas point (origin top-left, y down, canvas units).
  void to_canvas(float px, float py, float& x, float& y) const;

  // Draws a whole frame (without presenting it). `focused` input fields show a caret.
  void draw(Control& root, const Control* focused = nullptr);

  int text_renders() const { return texts_.renders(); }

 private:
  void draw_tree(Control& c, float x, float y, Vec3 ws, float alpha);
  void draw_picture(const std::string& name, const SDL_FRect& dst, const Color& tint, float alpha, float fill,
                    bool flip_x, bool flip_y);
  void draw_text(Control& c, const SDL_FRect& box, Vec3 ws, float alpha);

  SDL_Renderer* r_;
  FontSet& fonts_;
  PictureCache pictures_;
  TextCache texts_;
  int out_w_ = 1080, out_h_ = 1920;
  float scale_ = 1, off_x_ = 0, off_y_ = 0;
  const Control* focused_ = nullptr;
};

}  // namespace lv
