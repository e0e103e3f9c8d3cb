#pragma once
// Draws a text into a picture: laid-out lines in their run colours, aligned, with an optional
// outline below the letters and an optional vertical two-colour gradient multiplied over them.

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

// A 32-bit ARGB picture of the text as tight as its lines, or null for a text with nothing to
// draw. The caller frees it.
SDL_Surface* rasterize_text(FontSet& fonts, const TextStyle& style);

// Pixel size of the outline drawn around letters of `px` pixels.
int outline_px(int px);

}  // namespace lv
