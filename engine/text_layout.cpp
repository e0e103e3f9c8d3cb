#include "engine/text_layout.h"

#include "engine/text_utf8.h"

namespace lv {

namespace {

constexpr size_t kMaxGlyphs = 20000;  // more than any screen shows; bounds the work on hostile text

bool is_space(uint32_t cp) { return cp == ' ' || cp == 0x3000; }

// Characters written without spaces between words: a line may break on either side of them.
bool is_wide(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF) || (cp >= 0x2600 && cp <= 0x27BF);
}

// Punctuation that must not start a line, and that must not end one.
bool no_line_start(uint32_t cp) {
  switch (cp) {
    case ',': case '.': case '!': case '?': case ';': case ':': case ')': case ']': case '}': case '%':
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF01: case 0xFF1F: case 0xFF1B: case 0xFF1A:
    case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0x201D: case 0x2019:
      return true;
    default:
      return false;
  }
}
bool no_line_end(uint32_t cp) {
  switch (cp) {
    case '(': case '[': case '{': case 0xFF08: case 0x300C: case 0x300E: case 0x3010: case 0x201C: case 0x2018:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool may_break_between(uint32_t before, uint32_t after) {
  if (no_line_start(after) || no_line_end(before)) return false;
  return is_space(before) || is_wide(before) || is_wide(after);
}

std::vector<TextLine> layout_text(const std::vector<RichRun>& runs, FontSet& fonts, int px, bool bold, int wrap_width) {
  std::vector<TextLine> lines(1);
  size_t total = 0;
  // Index in the current line's glyphs just after the last place it may break, 0 when none.
  size_t last_break = 0;

  auto finish_width = [](TextLine& l) {
    while (!l.glyphs.empty() && is_space(l.glyphs.back().cp)) l.glyphs.pop_back();
    l.width = 0;
    for (auto& g : l.glyphs) l.width += g.advance;
  };

  for (auto& run : runs) {
    for (uint32_t cp : decode_utf8(run.text)) {
      if (++total > kMaxGlyphs) break;
      if (cp == '\r') continue;
      if (cp == '\n') {
        finish_width(lines.back());
        lines.emplace_back();
        last_break = 0;
        continue;
      }
      if (cp == '\t') cp = ' ';
      if (cp < 0x20) continue;
      const Face face = fonts.face_for(cp);
      Glyph g{cp, run.color, face, fonts.advance(face, px, bold, cp)};
      TextLine& line = lines.back();
      if (!line.glyphs.empty() && may_break_between(line.glyphs.back().cp, cp)) last_break = line.glyphs.size();
      line.glyphs.push_back(g);
      line.width += g.advance;
      if (wrap_width <= 0 || line.width <= wrap_width || is_space(cp) || line.glyphs.size() == 1) continue;

      // Over the width: move what follows the last break (or just this glyph) to a new line.
      const size_t cut = last_break > 0 ? last_break : line.glyphs.size() - 1;
      TextLine next;
      next.glyphs.assign(line.glyphs.begin() + static_cast<long>(cut), line.glyphs.end());
      line.glyphs.resize(cut);
      finish_width(line);
      while (!next.glyphs.empty() && is_space(next.glyphs.front().cp)) next.glyphs.erase(next.glyphs.begin());
      for (auto& n : next.glyphs) next.width += n.advance;
      lines.push_back(std::move(next));
      last_break = 0;
      TextLine& cur = lines.back();
      for (size_t k = 1; k < cur.glyphs.size(); ++k)
        if (may_break_between(cur.glyphs[k - 1].cp, cur.glyphs[k].cp)) last_break = k;
    }
  }
  finish_width(lines.back());
  return lines;
}

}  // namespace lv
