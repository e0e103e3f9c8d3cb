#pragma once
// Draws a text into a picture: laid-out lines in their run colours, aligned, with an optional
// outline below the letters and an optional vertical two-colour gradient multiplied over them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/control.h"
#include "engine/text_fonts.h"

struct SDL_Surface;

namespace lv {

// Everything that decides how a text looks, in output pixels.
struct TextStyle {
  std::string text;  // rich text
  int px = 36;
  bool bold = false;
  Align align = Align::Center;
  bool wrap = true;
  int box_w = 0, box_h = 0;  // the control's box; wrapping, shrinking and clipping fit the text inside it
  bool shrink_to_fit = false;
  Overflow overflow = Overflow::Visible;  // clip_top: a picture exactly box_h tall, last lines at its bottom
  float line_spacing = 1;
  Color color;
  std::optional<std::pair<Color, Color>> gradient;
  std::optional<Color> outline;

  // A string that differs whenever the picture would.
  std::string key() const;
};

// The lines of texts drawn before, laid out and drawn, for drawing the next texts: a battle log
// that gains an entry lays out and draws only its new lines and copies the others. Bounded; one
// per set of faces (cleared when they change).
class TextLines {
 public:
  TextLines();
  ~TextLines();
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;
  void clear();
  size_t bytes() const;  // pixels held
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// A 32-bit ARGB picture of the text as tight as its lines, or null for a text with nothing to
// draw. The caller frees it. With `lines`, a text of several lines reuses the lines it holds
// (the picture is the same, pixel for pixel, as one drawn without).
SDL_Surface* rasterize_text(FontSet& fonts, const TextStyle& style, TextLines* lines = nullptr);

// A straight-alpha ARGB pixel `sp` over `dp`, as texts are put together.
uint32_t over_pixel(uint32_t dp, uint32_t sp);

// Pixel size of the outline drawn around letters of `px` pixels.
int outline_px(int px);

}  // namespace lv
