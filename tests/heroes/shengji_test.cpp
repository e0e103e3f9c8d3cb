// Levelling: the cost of a level, the cap by stars, and the order of the three refusals.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adventure/adventure_rig.h"

namespace {

constexpr int32_t kJinyan = 0, kJinbi = 4;

TEST(Levelling, CostsCapsAndRefusalsInOrder) {
  struct Case {
    const char* what;
    int32_t level, xingxing;
    int64_t jinyan, jinbi;
    const char* notice;  // "" when the level goes up
    int32_t after;
  } cases[] = {
      {"level 1 costs 100 of each, exactly enough", 1, 3, 100, 100, "", 2},
      {"level 10 costs 10000 of each", 10, 3, 10000, 10000, "", 11},
      {"experience is asked for first", 10, 3, 9999, 0, "经验不够啊", 10},
      {"then gold", 10, 3, 10000, 9999, "金币不够啊", 10},
      {"star index 4 at 99 may still reach 100", 99, 4, 980100, 980100, "", 100},
      {"at its cap the stars are asked for, however poor", 100, 4, 0, 0, "请先升星,才能继续升级.", 100},
      {"star index 3 shares the cap of 100", 100, 3, 1 << 30, 1 << 30, "请先升星,才能继续升级.", 100},
      {"a sixth star lifts it to 145", 144, 5, 1 << 30, 1 << 30, "", 145},
      {"the top star caps at 600", 600, 12, 1 << 30, 1 << 30, "请先升星,才能继续升级.", 600},
  };
  for (const Case& c : cases) {
    AdventureRig r;
    zhuye& z = *r.game;
    juese& h = z.juese_data->juese_sz[0];
    h.level = c.level;
    h.xingxing = c.xingxing;
    z.add_wupin(kJinyan, c.jinyan);
    z.add_wupin(kJinbi, c.jinbi);
    z.candai_dis(0);
    z.juese_click(0);
    const int64_t cost = int64_t{c.level} * c.level * 100;
    EXPECT_EQ(zhuye::shengji_need_jy(c.level), cost) << c.what;
    EXPECT_EQ(zhuye::shengji_need_jb(c.level), cost) << c.what;
    z.button(slot::but::level_up)->click();
    EXPECT_EQ(h.level, c.after) << c.what;
    const bool up = c.after > c.level;
    if (!up) EXPECT_TRUE(r.notice(c.notice)) << c.what;
    EXPECT_EQ(z.wupin_count(kJinyan), up ? c.jinyan - cost : c.jinyan) << c.what;
    EXPECT_EQ(z.wupin_count(kJinbi), up ? c.jinbi - cost : c.jinbi) << c.what;
    EXPECT_EQ(z.juese_data->max_level, std::max(1, up ? c.after : 1)) << c.what;
    const auto saved = nlohmann::json::parse(r.read("juese.json"))["juese_sz"][0]["level"].get<int32_t>();
    EXPECT_EQ(saved, up ? c.after : 2) << c.what << ": the hero file is written only by a level-up";
    if (up) EXPECT_EQ(z.text(slot::txt::detail_level)->text, "Lv " + std::to_string(c.after)) << c.what;
  }
}

TEST(Levelling, TheHighestLevelOnlyGrows) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.juese_data->juese_sz[0].level = 1;
  z.juese_data->max_level = 50;
  z.add_wupin(kJinyan, 100);
  z.add_wupin(kJinbi, 100);
  z.candai_dis(0);
  z.juese_click(0);
  z.shengji();
  EXPECT_EQ(z.juese_data->juese_sz[0].level, 2);
  EXPECT_EQ(z.juese_data->max_level, 50);
}

}  // namespace
