#pragma once
// Rich text: plain UTF-8 with nested <color=#RRGGBB> and <color=#RRGGBBAA> ... </color> tags.
// A tag that is malformed or never matched is not markup: it shows as the characters it is.

#include <string>
#include <vector>

#include "engine/control.h"

namespace lv {

struct RichRun {
  std::string text;  // UTF-8, may hold '\n'
  Color color;
  bool operator==(const RichRun&) const = default;
};

// Splits `rich` into runs of one colour each, in order; `base` colours text outside any tag.
// Adjacent runs of the same colour are merged; empty runs are dropped.
std::vector<RichRun> parse_rich_text(const std::string& rich, Color base);

// The text as shown, without its markup.
std::string plain_text(const std::string& rich);

// "#RRGGBB" or "#RRGGBBAA" (either case); false when malformed.
bool parse_hex_color(const std::string& s, Color& out);

}  // namespace lv
