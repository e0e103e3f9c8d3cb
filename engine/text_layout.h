#pragma once
// Lays rich text out in lines: hard breaks at '\n', and, when wrapping, soft breaks that keep
// each line inside the width (at spaces, between Chinese characters, or inside an over-long word).

#include <cstdint>
#include <vector>

#include "engine/rich_text.h"
#include "engine/text_fonts.h"

namespace lv {

struct Glyph {
  uint32_t cp;
  Color color;
  Face face;
  int advance;
};

struct TextLine {
  std::vector<Glyph> glyphs;  // without the spaces a soft break swallowed
  int width = 0;              // sum of advances
};

// `wrap_width` <= 0 lays every hard line out whole.
std::vector<TextLine> layout_text(const std::vector<RichRun>& runs, FontSet& fonts, int px, bool bold, int wrap_width);

// Whether a soft break may fall between two characters.
bool may_break_between(uint32_t before, uint32_t after);

}  // namespace lv
