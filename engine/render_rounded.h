#pragma once
// Rounded boxes, frames and panels drawn once per shape and colour into a picture, then copied.
// A box looks, pixel for pixel, as fill_rounded_rect draws it: the software renderer fills the
// fan's triangles at whole-pixel corners and blends each triangle on its own, so the picture
// holds the fan's pixels at the colour as given, and a pixel two triangles share is blended once
// more from it for each extra triangle. A pill (a radius of about half the box) is drawn as
// before: the renderer fills parts of it as rectangles, which blend otherwise.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL_render.h>

namespace lv {

// The two bands (across and down) of `box` with corners of `radius` pixels in which, drawn in an
// opaque colour, every pixel is that colour; empty when the box is too small to have them.
void opaque_bands(const SDL_Rect& box, float radius, SDL_Rect bands[2]);

class RoundedPictures {
 public:
  explicit RoundedPictures(SDL_Renderer* r) : r_(r) {}
  ~RoundedPictures();
  RoundedPictures(const RoundedPictures&) = delete;
  RoundedPictures& operator=(const RoundedPictures&) = delete;

  // `rect` with corners of `radius` pixels in `color`, as fill_rounded_rect would draw it.
  void draw(const SDL_Rect& rect, float radius, SDL_Color color);
  // Makes the shape (and, unless it is filled when drawn, the picture) of the box ahead of its
  // drawing, while the budget has room; true when that took any work.
  bool prepare(const SDL_Rect& rect, float radius, SDL_Color color);
  // Lets go of the least recently drawn pictures and shapes beyond the budget.
  void end_frame();
  size_t bytes() const { return bytes_; }
  int made() const { return made_; }  // pictures made so far

 private:
  // Which pixels the fan covers, and how often: one shape serves every colour. Only the parts
  // where that was counted (the edges, the corners, the centre) are kept; everywhere else a pixel
  // lies under one triangle, so a panel's shape costs its outline, not its area.
  struct Counted {
    SDL_Rect r{};
    std::vector<uint8_t> n;  // r.w x r.h; where an earlier part overlaps, that part's count holds
  };
  struct Shape {
    int w = 0, h = 0;
    std::vector<Counted> counted;
    std::vector<SDL_Point> again;  // a pixel blended once more for each extra triangle over it
    uint64_t used = 0;
    // Drawn opaque: the covered pixels outside the bands, in runs (shape pixels).
    bool rim_made = false;
    SDL_Rect rim_bands[2]{};
    std::vector<SDL_Rect> rim, placed;
    // How many triangles cover each pixel of row y, into `row` (w of them).
    void cover_row(int y, uint8_t* row) const;
    size_t bytes() const;
  };
  struct Picture {
    SDL_Texture* tex = nullptr;
    const Shape* shape = nullptr;
    uint64_t shape_key = 0;
    uint64_t used = 0;
  };
  bool fan(const SDL_Rect& rect, float& radius, SDL_Color color, uint64_t& shape_key);
  Picture* picture(uint64_t shape_key, float radius, SDL_Color color);
  Shape* shape(uint64_t key, float radius);
  SDL_Texture* paint(const Shape& s, SDL_Color color) const;
  void fill_solid(Shape& s, const SDL_Rect& rect, float radius, SDL_Color color, int ox, int oy);

  SDL_Renderer* r_;
  std::unordered_map<uint64_t, Shape> shapes_;
  std::unordered_map<uint64_t, Picture> pictures_;
  std::vector<SDL_Vertex> v_;
  std::vector<int> idx_;
  std::vector<uint8_t> row_;  // a shape's row of counts
  size_t bytes_ = 0;
  uint64_t frame_ = 1;
  int made_ = 0;
};

}  // namespace lv
