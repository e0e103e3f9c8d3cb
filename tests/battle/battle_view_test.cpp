#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace {

TEST(BattleLog, KeepsTheLastFifteenEntries) {
  BattleScreen f;
  globe::bat_rizhi_sz = {"[第1回合]\n"};
  for (int i = 0; i < 20; ++i) {
    f.b.rizhi_str = "line" + std::to_string(i) + "\n";
    f.b.rizhi_shuaxin();
  }
  ASSERT_EQ(globe::bat_rizhi_sz.size(), 15u);
  EXPECT_EQ(globe::bat_rizhi_sz.front(), "line5\n");
  std::string all;
  for (int i = 5; i < 20; ++i) all += "line" + std::to_string(i) + "\n";
  EXPECT_EQ(globe::rizhi_txt->text, all);
  EXPECT_TRUE(f.b.rizhi_str.empty());
}

TEST(FloatingText, Styles) {
  struct Row {
    int sty;
    std::string sh, shown;
    float lift;
    lv::Color top;
  };
  const lv::Color red{1, 0.19607843f, 0, 1}, black{0, 0, 0, 1}, green{0.078431375f, 1, 0, 1};
  const Row rows[] = {
      {0, "0", "-0", 0, red},        {0, "37", "-37", 0, red},      {1, "睡眠", "睡眠", 50, black},
      {2, "12.9", "+12", 25, green}, {3, "7.99", "+7", 50, green},
  };
  for (const Row& r : rows) {
    BattleScreen f;
    f.b.text_pp(0, r.sh, 7, r.sty);
    lv::Control* t = globe::list_battle_text[0];
    EXPECT_EQ(t->text, r.shown);
    EXPECT_FLOAT_EQ(t->pos.x, globe::zxxx[7]);
    EXPECT_FLOAT_EQ(t->pos.y, globe::zyyy[7] + 30 + r.lift) << r.shown;
    ASSERT_TRUE(t->gradient.has_value());
    EXPECT_EQ(t->gradient->first, r.top);
    EXPECT_EQ(t->group.alpha, 1);
    EXPECT_EQ(t->behaviour<jianyin>()->js, 1);
  }
}

TEST(FloatingText, TheTwentyFifthReusesTheFirst) {
  BattleScreen f;
  for (int i = 0; i < 25; ++i) f.b.text_pp(0, std::to_string(i), 0, 0);
  EXPECT_EQ(f.b.pps, 1);
  EXPECT_EQ(globe::list_battle_text[0]->text, "-24");
  EXPECT_EQ(globe::list_battle_text[1]->text, "-1");
  EXPECT_EQ(globe::list_battle_text[23]->text, "-23");
}

TEST(FloatingText, AWordSitsFiftyAboveTheDamageOnTheSameUnit) {
  BattleScreen f(seed_rolling(true));  // hero 9's freeze lands
  f.start({danwei_of(9, 100, 10, 1000, 10)}, {danwei_of(7, 100, 10, 1000, 5)});
  f.acting(0);
  f.b.akt_pg(0, f.foes(), 0);
  lv::Control* word = globe::list_battle_text[0];
  lv::Control* damage = globe::list_battle_text[1];
  EXPECT_EQ(word->text, "冰冻");
  EXPECT_EQ(damage->text, "-50");
  EXPECT_FLOAT_EQ(word->pos.y - damage->pos.y, 50);
}

}  // namespace
