/*
 * Checks how text with colour tags is split into coloured runs, and how the same tags are stripped
 * for plain text. Both agree on what counts as markup: a tag without its partner or with bad
 * digits stays in the text as typed.
 */
#include <gtest/gtest.h>

#include "engine/rich_text.h"

namespace {

using lv::Color;
using lv::RichRun;

const Color W{1, 1, 1, 1};
const Color R{1, 0, 0, 1};
const Color G{0, 1, 0, 1};
// The two extra digits of an eight-digit colour are its opacity: hex 80 is 128, so the alpha is
// 128/255.
const Color Rh{1, 0, 0, 128 / 255.0f};

TEST(RichText, ColourTagsNestAndMalformedOnesShowAsTyped) {
  struct Case {
    const char* in;
    std::vector<RichRun> want;
  } cases[] = {
      {"plain", {{"plain", W}}},
      {"", {}},
      {"a<color=#FF0000>b</color>c", {{"a", W}, {"b", R}, {"c", W}}},
      {"<color=#ff0000>x<color=#00FF00>y</color>z</color>", {{"x", R}, {"y", G}, {"z", R}}},
      {"<color=#FF000080>半</color>", {{"半", Rh}}},
      {"行一\n<color=#00FF00>行二</color>", {{"行一\n", W}, {"行二", G}}},
      // Malformed: bad digits, wrong length, unterminated, stray close, never closed.
      {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", W}}},
      {"<color=#F00>x</color>", {{"<color=#F00>x</color>", W}}},
      {"<color=#FF0000", {{"<color=#FF0000", W}}},
      {"a</color>b", {{"a</color>b", W}}},
      {"<color=#FF0000>open", {{"<color=#FF0000>open", W}}},
      {"<color=#FF0000>a<color=#00FF00>b</color>", {{"<color=#FF0000>a", W}, {"b", G}}},
      {"<b>bold</b> <size=3>", {{"<b>bold</b> <size=3>", W}}},
      {"<color=#FF0000></color>", {}},
  };
  // In the case with two opening tags and one close, the close pairs with the inner tag, and the
  // outer one stays as text in the base colour.
  for (auto& c : cases) EXPECT_EQ(lv::parse_rich_text(c.in, W), c.want) << c.in;
}

TEST(RichText, PlainTextDropsOnlyRealMarkup) {
  EXPECT_EQ(lv::plain_text("<color=#FFB700>★★</color><color=#FF2A00>✪</color>"), "★★✪");
  EXPECT_EQ(lv::plain_text("<color=#FFB700>★"), "<color=#FFB700>★");
}

}  // namespace
