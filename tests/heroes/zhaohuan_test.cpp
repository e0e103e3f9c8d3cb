// Summoning ten, the summon level, the staggered reveal and buying a gallery hero.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adventure/adventure_rig.h"

namespace {

// The bands sit around a chance of 10 + level per cent, 10% at level 0 and 50% at level 40, with
// certainty at 90; the 500 checks that a level beyond that changes nothing. They leave room for
// luck: over 500 draws, a 50% share has a standard deviation of about 2.2 points.
TEST(Summon, FiveStarSharesFollowTheSummonLevel) {
  struct Case {
    int32_t level;
    double lo, hi;  // share of five-star heroes among 500 summoned
  } cases[] = {{0, 0.06, 0.14}, {40, 0.44, 0.56}, {90, 1.0, 1.0}, {500, 1.0, 1.0}};
  for (const Case& c : cases) {
    AdventureRig r;
    zhuye& z = *r.game;
    z.shangdian_data.zhaohuan_level = c.level;
    // Each call spends ten contracts, so 500 pay for exactly the 50 calls.
    z.add_wupin(wupin_id::contract, 500);
    for (int k = 0; k < 50; ++k) z.zhaohuan();
    int wu = 0;
    const auto& sz = z.juese_data->juese_sz;
    // The starter plus 500 summoned; the loop begins at 1 to leave the starter out of the share.
    ASSERT_EQ(sz.size(), 501u);
    for (size_t i = 1; i < sz.size(); ++i) {
      EXPECT_TRUE(sz[i].xingxing == 3 || sz[i].xingxing == 4);
      EXPECT_TRUE(sz[i].jid >= 0 && sz[i].jid <= 14);
      wu += sz[i].xingxing == 4;
    }
    EXPECT_GE(wu / 500.0, c.lo) << "level " << c.level;
    EXPECT_LE(wu / 500.0, c.hi) << "level " << c.level;
  }
}

TEST(Summon, TenHeroesWithConsecutiveIdsAreSavedBeforeTheCardsShowOneByOne) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.add_wupin(wupin_id::contract, 10);
  z.candai_dis(3);
  // max_id is the next id to hand out. In a new game it is 1, so the ten get 1 to 10 and the saved
  // value becomes 11.
  const int32_t first = z.juese_data->max_id;
  z.button(slot::but::summon_ten)->click();
  EXPECT_EQ(z.wupin_count(wupin_id::contract), 0);
  // Read before a single tick has run, so the heroes must already be on disk when the reveal
  // starts, and closing the game during it loses none of them.
  const auto saved = nlohmann::json::parse(r.read("juese.json"));
  ASSERT_EQ(saved["juese_sz"].size(), 11u);
  for (int i = 0; i < 10; ++i) {
    const auto& h = saved["juese_sz"][1 + i];
    EXPECT_EQ(h["id"], first + i);
    EXPECT_EQ(h["level"], 1);
    EXPECT_EQ(h["juexing"], 0);
  }
  EXPECT_EQ(saved["max_id"], first + 10);
  EXPECT_NE(r.read("wupin.json").find("\"count\": 0"), std::string::npos) << "the contracts' file too";

  const auto& cards = z.list_button_zhoahuan;
  // Card i appears i × 0.5 s after the first. After 4.4 s card 8, due at 4.0 s, is up while card
  // 9, due at 4.5 s, isn't; another 0.2 s brings it.
  r.ticks(1);
  EXPECT_TRUE(shown(cards[0])) << "the first card at once";
  EXPECT_FALSE(shown(cards[1]));
  r.seconds(4.4);
  EXPECT_TRUE(shown(cards[8]));
  EXPECT_FALSE(shown(cards[9]));
  r.seconds(0.2);
  EXPECT_TRUE(shown(cards[9])) << "the last 4.5 s after the first";
  z.candai_dis(2);  // the reveal ran on whatever the player did meanwhile
  const juese& last = z.juese_data->juese_sz.back();
  EXPECT_EQ(cards[9]->image_child(1)->picture, "juese/" + std::to_string(last.jid));
  // A summon brings star indices 2 to 4: gold stars in a blue, gold or red frame.
  const struct {
    const char* stars;
    lv::Color frame;
  } shown_as[] = {
      {"<color=#FFB700>★★★</color>", {.r = 0, .g = 15 / 255.0f, .b = 1, .a = 125 / 255.0f}},
      {"<color=#FFB700>★★★★</color>", {.r = 1, .g = 230 / 255.0f, .b = 0, .a = 125 / 255.0f}},
      {"<color=#FFB700>★★★★★</color>", {.r = 1, .g = 3 / 255.0f, .b = 0, .a = 125 / 255.0f}},
  };
  ASSERT_TRUE(last.xingxing >= 2 && last.xingxing <= 4) << last.xingxing;
  EXPECT_EQ(cards[9]->text_child(0)->text, shown_as[last.xingxing - 2].stars);
  EXPECT_EQ(cards[9]->text_child(1)->text, globe::juese_gouzao_sz[last.jid].name);
  EXPECT_EQ(cards[9]->image_child(2)->color, shown_as[last.xingxing - 2].frame);

  z.button(slot::but::summon_ten)->click();  // nothing left
  EXPECT_TRUE(r.notice("很抱歉,光之契约不够啊!"));
  EXPECT_EQ(z.juese_data->juese_sz.size(), 11u);
  for (lv::Control* c : cards) EXPECT_FALSE(shown(c)) << "the old results go at the tap";
}

TEST(Summon, TheLevelCostsTwoLPlusTwoFragments) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.candai_dis(3);
  EXPECT_EQ(z.text(slot::txt::summon_level)->text, "当前召唤等级:0");
  EXPECT_EQ(z.text(slot::txt::summon_level_cost)->text, "X2");
  z.add_wupin(wupin_id::summon_shard, 5);
  // At level L the price is 2L + 2: the first step takes 2 of the 5 and leaves 3, one short of the
  // 4 that level 1 asks for. The refusal then spends nothing.
  z.button(slot::but::summon_level_up)->click();
  EXPECT_EQ(z.wupin_count(wupin_id::summon_shard), 3);
  EXPECT_EQ(z.text(slot::txt::summon_level)->text, "当前召唤等级:1");
  EXPECT_EQ(z.text(slot::txt::summon_level_cost)->text, "X4");
  EXPECT_NE(r.read("shangdian.json").find("\"zhaohuan_level\": 1"), std::string::npos);
  z.zhaohuan_shengji();  // 3 fragments, 4 needed
  EXPECT_TRUE(r.notice("召唤碎片不够啊!"));
  EXPECT_EQ(z.shangdian_data.zhaohuan_level, 1);
  EXPECT_EQ(z.wupin_count(wupin_id::summon_shard), 3);
}

TEST(Summon, AGalleryHeroCostsFiveHundredSoulCrystals) {
  AdventureRig r;
  zhuye& z = *r.game;
  z.candai_dis(0);
  z.button(slot::but::hero_tab_gallery)->click();
  // The gallery marks what the player owns: the starter, heroine 0.
  const auto owned = [&](int jid) { return shown(z.list_button_juese[jid]->find("yongyou")); };
  EXPECT_TRUE(owned(0));
  EXPECT_FALSE(owned(9));
  z.list_button_juese[9]->click();
  // One crystal short first, then exactly 500, so both sides of the limit are checked and a
  // balance of 0 afterwards is allowed.
  z.add_wupin(wupin_id::soul_crystal, 499);
  z.button(slot::but::gallery_buy)->click();
  EXPECT_TRUE(r.notice("魂晶不够啊"));
  EXPECT_EQ(z.juese_data->juese_sz.size(), 1u);
  z.add_wupin(wupin_id::soul_crystal, 1);
  z.button(slot::but::gallery_buy)->click();
  EXPECT_TRUE(r.notice("购买成功"));
  EXPECT_EQ(z.wupin_count(wupin_id::soul_crystal), 0);
  ASSERT_EQ(z.juese_data->juese_sz.size(), 2u);
  // She joins at level 1 although the gallery previews at level 100; star index 4 means five
  // stars.
  EXPECT_EQ(z.juese_data->juese_sz[1], (juese{.level = 1, .xingxing = 4, .jid = 9, .id = 1, .juexing = 0}));
  EXPECT_EQ(z.juese_chakan_int, 1) << "the gallery stays";
  EXPECT_TRUE(owned(9)) << "and marks her at once";
  // Both tabs use the same buttons, so button 0 has to shed the mark it carried in the gallery.
  z.button(slot::but::hero_tab_owned)->click();
  EXPECT_FALSE(shown(z.list_button_juese[0]->find("yongyou"))) << "the owned list carries no mark";
  EXPECT_NE(r.read("juese.json").find("\"jid\": 9"), std::string::npos);
}

}  // namespace
