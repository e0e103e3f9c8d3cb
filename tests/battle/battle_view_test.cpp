/*
 * Checks what the battle writes on the screen: the log text and the floating words and numbers.
 * Most tests call text_pp or rizhi_shuaxin directly and read the controls; one lets a real attack
 * produce the texts. The last test draws the texts with the real fonts and compares the visible
 * pixels, since positions alone do not show whether two texts touch.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "battle/battle_fixture.h"
#include "battle/zhandou.h"
#include "engine/host.h"
#include "engine/text_fonts.h"
#include "engine/text_raster.h"

namespace {

// With the opening entry there are 21 in all, so six go: the round line and line0 to line4. The
// refresh also has to empty rizhi_str, or the next entry would repeat the old one.
TEST(BattleLog, KeepsTheLastFifteenEntries) {
  BattleScreen f;
  dangqian_zhandou().bat_rizhi_sz = {"[第1回合]\n"};
  for (int i = 0; i < 20; ++i) {
    f.b.rizhi_str = "line" + std::to_string(i) + "\n";
    f.b.rizhi_shuaxin();
  }
  ASSERT_EQ(dangqian_zhandou().bat_rizhi_sz.size(), 15u);
  EXPECT_EQ(dangqian_zhandou().bat_rizhi_sz.front(), "line5\n");
  std::string all;
  for (int i = 5; i < 20; ++i) all += "line" + std::to_string(i) + "\n";
  EXPECT_EQ(zhandou_kongjian().rizhi_txt->text, all);
  EXPECT_TRUE(f.b.rizhi_str.empty());
}

TEST(FloatingText, Styles) {
  struct Row {
    int sty;
    std::string sh, shown;
    float lift;
    lv::Color top;
  };
  // The odd fractions are 50/255 and 20/255. The colours are compared exactly, so they need full
  // float precision.
  const lv::Color red{1, 0.19607843f, 0, 1}, black{0, 0, 0, 1}, green{0.078431375f, 1, 0, 1};
  // Style 0 puts a minus before the number, 1 shows the word as it is, and 2 and 3 put a plus and
  // cut the fraction, so 12.9 shows as +12. The lift comes on top of a base of 30 above the unit.
  const Row rows[] = {
      {0, "0", "-0", 0, red},        {0, "37", "-37", 0, red},      {1, "睡眠", "睡眠", 50, black},
      {2, "12.9", "+12", 25, green}, {3, "7.99", "+7", 50, green},
  };
  for (const Row& r : rows) {
    BattleScreen f;
    f.b.text_pp(0, r.sh, 7, r.sty);
    lv::Control* t = zhandou_kongjian().list_battle_text[0];
    EXPECT_EQ(t->text, r.shown);
    EXPECT_FLOAT_EQ(t->pos.x, globe::zxxx[7]);
    EXPECT_FLOAT_EQ(t->pos.y, globe::zyyy[7] + 30 + r.lift) << r.shown;
    ASSERT_TRUE(t->gradient.has_value());
    EXPECT_EQ(t->gradient->first, r.top);
    EXPECT_EQ(t->group.alpha, 1);
    EXPECT_EQ(t->behaviour<jianyin>()->js, 1);
  }
}

// pps is the index of the next text to use and wraps after 23. The call with 24 therefore
// overwrites text 0, while text 1 still shows the second call.
TEST(FloatingText, TheTwentyFifthReusesTheFirst) {
  BattleScreen f;
  for (int i = 0; i < 25; ++i) f.b.text_pp(0, std::to_string(i), 0, 0);
  EXPECT_EQ(f.b.pps, 1);
  EXPECT_EQ(zhandou_kongjian().list_battle_text[0]->text, "-24");
  EXPECT_EQ(zhandou_kongjian().list_battle_text[1]->text, "-1");
  EXPECT_EQ(zhandou_kongjian().list_battle_text[23]->text, "-23");
}

TEST(FloatingText, AWordSitsFiftyAboveTheDamageOnTheSameUnit) {
  BattleScreen f(seed_rolling(true));  // hero 9's freeze lands
  f.start({danwei_of(9, 100, 10, 1000, 10)}, {danwei_of(7, 100, 10, 1000, 5)});
  f.acting(0);
  // The freeze word is floated before the damage, so it takes text 0 and the damage text 1.
  f.b.akt_pg(0, f.foes(), 0);
  lv::Control* word = zhandou_kongjian().list_battle_text[0];
  lv::Control* damage = zhandou_kongjian().list_battle_text[1];
  EXPECT_EQ(word->text, "冰冻");
  EXPECT_EQ(damage->text, "-50");
  EXPECT_FLOAT_EQ(word->pos.y - damage->pos.y, 50);
}

// A number and a word shown on one unit in one action never overlap, whichever number it is
// (damage, heal, lifesteal sit 50, 25 and 0 below the word), and the longest word the battle floats,
// over a unit of the rightmost column, stays on the canvas.
TEST(FloatingText, WordsAndNumbersOnOneUnitStayApartAndOnScreen) {
  lv::FontSet fonts;
  std::string err;
  ASSERT_TRUE(fonts.open(err)) << err;
  // The inked rows of a floating text, bottom and top, and its width, in canvas units.
  auto ink = [&](const lv::Control* t) {
    lv::TextStyle st;
    st.text = t->text;
    st.px = static_cast<int>(t->font_size);
    st.bold = t->bold;
    st.wrap = false;
    st.outline = t->outline;
    SDL_Surface* s = lv::rasterize_text(fonts, st);
    if (!s) return std::tuple{0.f, 0.f, 0.f};
    // Start values for an empty picture; the first inked pixel replaces both.
    int first = s->h, last = -1;  // rows from the top
    for (int y = 0; y < s->h; ++y) {
      // Rows are pitch bytes apart, which can be more than the width times four, so the step is
      // made on bytes before the cast to pixels.
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x)
        if (row[x] >> 24) {
          first = std::min(first, y);
          last = std::max(last, y);
        }
    }
    // Copied before the surface is freed, because the result below still needs them.
    const float h = static_cast<float>(s->h), w = static_cast<float>(s->w);
    SDL_FreeSurface(s);
    const float box_bottom = t->valign == lv::VAlign::Bottom ? t->pos.y - t->h / 2
                             : t->valign == lv::VAlign::Top  ? t->pos.y + t->h / 2 - h
                                                             : t->pos.y - h / 2;
    // Surface rows count down from the top while the canvas counts up. With h 40 and ink in rows 5
    // to 30, the ink runs from 9 to 35 above the box's bottom.
    return std::tuple{box_bottom + (h - 1 - last), box_bottom + (h - first), w};
  };

  BattleScreen f;
  int right = 0;
  for (int s = 0; s < 12; ++s)
    if (globe::zxxx[s] > globe::zxxx[right]) right = s;
  for (const int number : {0, 2, 3}) {
    SCOPED_TRACE(number);
    // Makes each pass use texts 0 and 1 again, the word first. Number style 3 has the same lift as
    // the word, so there the inked rows must differ although the positions do not.
    f.b.pps = 0;
    f.b.text_pp(0, "疫病&中毒", right, 1);
    f.b.text_pp(0, "1234", right, number);
    const lv::Control* word = zhandou_kongjian().list_battle_text[0];
    const auto [word_bottom, word_top, word_w] = ink(word);
    const auto [number_bottom, number_top, number_w] = ink(zhandou_kongjian().list_battle_text[1]);
    EXPECT_LE(number_top, word_bottom);
    EXPECT_LE(word->pos.x + word_w / 2, lv::kCanvasW / 2.f) << "not cut at the right edge";
    EXPECT_GE(word->font_size, 30);
  }
}

}  // namespace
