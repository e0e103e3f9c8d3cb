/*
 * Checks what happens to a text before it is drawn: bytes become code points, a face is chosen for
 * each character, and lines are broken to a width. The fixture opens the fonts for each test and
 * can measure a string, so a wrap width is given as the text that should just fit. Decoding needs
 * no fonts and is tested outside the fixture.
 */
#include <gtest/gtest.h>

#include "engine/text_fonts.h"
#include "engine/text_layout.h"
#include "engine/text_utf8.h"

namespace {

using lv::Face;

struct Fonts : ::testing::Test {
  lv::FontSet fonts;
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(fonts.open(err)) << err;
    ASSERT_TRUE(err.empty()) << err;
  }
  // The glyphs of each laid-out line are encoded back to UTF-8, so tags are gone from the result.
  // A width of 0 means no wrapping.
  std::vector<std::string> lines(const std::string& rich, int width, int px = 30) {
    std::vector<std::string> out;
    for (auto& l : lv::layout_text(lv::parse_rich_text(rich, {}), fonts, px, false, width)) {
      std::string s;
      for (auto& g : l.glyphs) lv::append_utf8(s, g.cp);
      out.push_back(s);
    }
    return out;
  }
  // Measures at the default size and weight that lines() lays out with; a tag in the string would
  // be counted as characters.
  int width_of(const std::string& s, int px = 30) {
    int w = 0;
    for (uint32_t cp : lv::decode_utf8(s)) w += fonts.advance(fonts.face_for(cp), px, false, cp);
    return w;
  }
};

TEST_F(Fonts, EveryCharacterTheGameShowsHasAGlyphInTheFaceChosenForIt) {
  const std::string shown = "世界时间金币经验扫荡铭文召唤，。！？：Lv.123 +-%★✪✿";
  for (uint32_t cp : lv::decode_utf8(shown))
    EXPECT_TRUE(fonts.has_glyph(fonts.face_for(cp), cp)) << "U+" << std::hex << cp;
  EXPECT_EQ(fonts.face_for(U'中'), Face::Main);
  EXPECT_EQ(fonts.face_for(U'✪'), Face::Fallback) << "the main face lacks it, so the fallback draws it";
  EXPECT_EQ(fonts.face_for(U'✿'), Face::Fallback);
}

TEST_F(Fonts, LinesBreakAtNewlinesAndWrapInsideTheWidth) {
  using V = std::vector<std::string>;
  EXPECT_EQ(lines("一\n二\n\n三", 0), (V{"一", "二", "", "三"}));
  EXPECT_EQ(lines("<color=#FF0000>甲乙</color>丙丁", width_of("甲乙丙")), (V{"甲乙丙", "丁"}));
  // The space at the break belongs to neither line.
  EXPECT_EQ(lines("alpha beta gamma", width_of("alpha beta ")), (V{"alpha beta", "gamma"}));
  EXPECT_EQ(lines("abcdefgh", width_of("abc")), (V{"abc", "def", "gh"})) << "a word wider than the line is cut";
  // Three characters fit, but the comma would then open the second line, so 丙 moves down with it.
  EXPECT_EQ(lines("甲乙丙，丁", width_of("甲乙丙")), (V{"甲乙", "丙，丁"})) << "a comma never starts a line";
  EXPECT_EQ(lines("ab", 1), (V{"a", "b"})) << "one glyph a line at the least";
  EXPECT_EQ(lines("abc def", 0), (V{"abc def"})) << "no wrapping without a width";
}

TEST(Utf8, BrokenBytesBecomeReplacementCharacters) {
  EXPECT_EQ(lv::decode_utf8("a\xE4\xB8\xAD"), (std::vector<uint32_t>{'a', 0x4E2D}));
  // A sequence cut short gives one replacement for each of its bytes, not one for the whole.
  EXPECT_EQ(lv::decode_utf8("\xE4\xB8"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
  EXPECT_EQ(lv::decode_utf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD})) << "overlong";
  EXPECT_EQ(lv::decode_utf8("\xED\xA0\x80"), (std::vector<uint32_t>(3, 0xFFFD))) << "surrogate";
}

}  // namespace
